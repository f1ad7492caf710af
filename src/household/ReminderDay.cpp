// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/ReminderDay.h"

#include "household/Errors.h"
#include "household/SettingsStorage.h"
#include "household/UserFolders.h"

#include <string>

namespace dorun {

namespace {

namespace fs = std::filesystem;

// A day is one line, "dd.mm.yyyy"; anything longer is not ours.
constexpr std::size_t MaxFileBytes = 64;

} // namespace

fs::path ReminderDayFile() {
    const fs::path folder = XdgFolder("XDG_STATE_HOME", ".local/state");
    return folder.empty() ? fs::path() : folder / "dorun" / "letzte-erinnerung";
}

std::optional<TDateTime> ReadReminderDay(const fs::path &file) {
    const RawFile raw = ReadUserFile(file, MaxFileBytes);
    if (raw.status != ReadStatus::Ok || !raw.complete)
        return std::nullopt;
    std::string text = raw.bytes;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    try {
        return StrToDate(text);
    } catch (const EConvertError &) {
        // A damaged file only means the reminder may come once more today.
        return std::nullopt;
    }
}

bool WriteReminderDay(const fs::path &file, TDateTime day) {
    return WriteUserFile(file, FormatDateTime("dd.mm.yyyy", day) + "\n");
}

} // namespace dorun
