// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/HouseholdDays.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dorun {

// The household's days as an iCalendar (RFC 5545) that calendar programs subscribe to, built
// and written out by libical: each birthday and the wedding anniversary as a yearly all-day
// event, the round days as single all-day events, with a display alarm `lead` days ahead
// while the reminder is on. Every event keeps its UID from one calendar to the next (it names
// the person's place and the day, not the date), so that a calendar that reads the file again
// updates its events instead of doubling them. `stamp` (seconds since 1970, UTC) is the
// DTSTAMP of every event: the same household and stamp give the same bytes.
std::string HouseholdCalendar(const HouseholdDates &dates, std::int64_t stamp);

// Replaces the file with the calendar text, whole or not at all, through the settings save's
// way (a link followed to its file, the attributes of the file it replaces kept, as the
// folder's user when run as root). Throws EWriteError "Kann nicht nach <path> schreiben:
// <the system's reason>"; nothing is then left behind.
void WriteCalendar(const std::filesystem::path &target, const std::string &calendar);

// $XDG_DATA_HOME/dorun/dorun.ics, by default ~/.local/share/dorun/dorun.ics: the calendar
// file the program keeps current. Empty when no home folder is known.
std::filesystem::path KeptCalendarFile();

// Makes the calendar file equal to the calendar of the settings file, creating its folder;
// writes nothing when it is equal already, and nothing when there is no settings file or no
// calendar file (empty). The problem that kept it from doing so, if any, as a message.
std::optional<std::string> KeepCalendarCurrent(const std::filesystem::path &settingsFile,
                                               const std::filesystem::path &calendarFile);

} // namespace dorun
