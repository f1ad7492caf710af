// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>

namespace dorun::ui {

// The settings file of the user: DORUN.INI in the folder dorun of the XDG configuration
// folder, $XDG_CONFIG_HOME/dorun/DORUN.INI, by default ~/.config/dorun/DORUN.INI. Without an
// absolute HOME the home folder is the user database's.
std::filesystem::path UserSettingsFile();

} // namespace dorun::ui
