// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace dorun {

// The settings file's name: in its folder, and in every message that names the file.
inline constexpr const char *SettingsFileName = "DORUN.INI";

} // namespace dorun
