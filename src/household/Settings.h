// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/MessageBoxes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace dorun {

// Fills Haushalt from the settings file; warns through boxes when no wedding date is stored;
// throws EConvertError on a stored date that is not a date (later fields keep their values).
void ReadHaushalt(const std::filesystem::path &file, MessageBoxes &boxes);

// What the settings window hands over on "Speichern".
struct SettingsValues {
    std::array<std::string, 4> names;
    std::array<std::string, 4> birthDates; // as the date fields give them
    std::string weddingDate;
    bool remind = false;
    std::string leadDays; // the spin field's text, converted with StrToInt
    int calculatorLeft = 0, calculatorTop = 0;
    int settingsLeft = 0, settingsTop = 0;
};

// Writes the fifteen keys in their fixed order; throws EConvertError on lead days that are no
// integer and EWriteError on a refused write. Keys written before a failure stay written.
void WriteSettings(const std::filesystem::path &file, const SettingsValues &values);

struct WindowPos {
    std::int32_t left = -1;
    std::int32_t top = -1;
};
// The saved position of the settings window; -1 for what is not stored or not an integer.
WindowPos ReadWindowPos(const std::filesystem::path &file);

} // namespace dorun
