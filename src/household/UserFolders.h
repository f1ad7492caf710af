// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>

namespace dorun {

// The user's home folder: $HOME when it is an absolute path, otherwise the one the user
// database gives; empty when neither is known.
std::filesystem::path HomeFolder();

// A folder of the XDG base directories: the variable's value when it is an absolute path (the
// XDG rule ignores a relative one), otherwise the folder under the home folder; empty when no
// home folder is known.
std::filesystem::path XdgFolder(const char *variable, const std::filesystem::path &underHome);

// The user's settings file: DORUN.INI in the folder dorun of $XDG_CONFIG_HOME, by default
// ~/.config/dorun/DORUN.INI; below the root folder when no home folder is known at all.
std::filesystem::path UserSettingsFile();

} // namespace dorun
