// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/ReminderDay.h"

#include "household/Errors.h"
#include "household/SettingsStorage.h"

#include <cstdlib>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace dorun {

namespace {

namespace fs = std::filesystem;

// A day is one line, "dd.mm.yyyy"; anything longer is not ours.
constexpr std::size_t MaxFileBytes = 64;

fs::path homeFolder() {
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    passwd entry{};
    passwd *found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

fs::path stateFolder() {
    // The XDG rule: a relative XDG_STATE_HOME is ignored.
    if (const char *state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return state;
    const fs::path home = homeFolder();
    return home.empty() ? fs::path() : home / ".local" / "state";
}

} // namespace

fs::path ReminderDayFile() {
    const fs::path folder = stateFolder();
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
