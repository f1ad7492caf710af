// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>

namespace dorun::ui {

// The settings file of the user: DORUN.INI in the folder dorun of the XDG configuration
// folder, $XDG_CONFIG_HOME/dorun/DORUN.INI, by default ~/.config/dorun/DORUN.INI. Without an
// absolute HOME the home folder is the user database's.
std::filesystem::path UserSettingsFile();

// The settings file the program reads and writes: set once at start-up; tests give a
// temporary one.
void SetSettingsFile(std::filesystem::path file);
const std::filesystem::path &SettingsFile();

// The calendar file the program keeps current: set once at start-up; tests give a temporary
// one or none (empty: no calendar file is kept).
void SetCalendarFile(std::filesystem::path file);
const std::filesystem::path &CalendarFile();

} // namespace dorun::ui
