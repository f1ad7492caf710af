// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/DateModel.h"

#include <filesystem>
#include <optional>

namespace dorun {

// The day of the last reminder delivered at login, so that the login reminder comes at most
// once a day. It is the program's state, not a setting: it lives in the XDG state folder,
// readable by its user alone, and never in DORUN.INI.

// $XDG_STATE_HOME/dorun/letzte-erinnerung, by default ~/.local/state/dorun/letzte-erinnerung;
// empty when no home folder is known.
std::filesystem::path ReminderDayFile();

// The stored day; nothing when the file is missing or holds no date. Root reads it as the user
// whose folder it lies in (see UserFileIdentity).
std::optional<TDateTime> ReadReminderDay(const std::filesystem::path &file);

// Replaces the file atomically with the day, creating its folders private to the user; root
// writes it as that user (see WriteUserFile). False when that fails.
bool WriteReminderDay(const std::filesystem::path &file, TDateTime day);

} // namespace dorun
