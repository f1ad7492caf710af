// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/FileStamp.h"
#include "household/Haushalt.h"
#include "household/MessageBoxes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dorun {

// The warning when no wedding date is stored, and where there is no settings file at all.
inline constexpr const char *MissingWeddingDateText =
    "Bearbeiten Sie bitte das Dialogfenster: Individuell - Einstellungen!";

// Fills Haushalt from the settings file; warns through boxes when no wedding date is stored;
// throws EConvertError on a stored date that is not a date (later fields keep their values).
void ReadHaushalt(const std::filesystem::path &file, MessageBoxes &boxes);

// The household as ReadHaushalt would make it of current, read again after a change from
// outside: without the warning (the wedding date keeps its value), and all or nothing.
// Nothing when the file is missing, cannot be read whole, or holds a date that is no date.
std::optional<THaushalt> ReadHaushaltAgain(const std::filesystem::path &file,
                                           const THaushalt &current);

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

// The save of the settings window: all fifteen keys (names, birth dates, wedding date,
// reminder flag and lead days, the positions of the calculator and the settings window) in
// one atomic replacement of the file, under the lock beside it. Keys already in the file keep
// their place; new keys follow in the order of the fields above, new sections at the end.
// Throws EConvertError "'<text>' ist kein gültiger Integerwert" when leadDays is no integer,
// and EWriteError "Kann nicht nach DORUN.INI schreiben" when the save cannot be done; in both
// cases nothing is written and the file stays as it was. A reader never sees half a save.
// With `expected`, a file no longer in that state is not written (see ProfileFile::Update):
// false then, with `expected` set to the state found. True when written.
bool WriteSettings(const std::filesystem::path &file, const SettingsValues &values,
                   FileStamp *expected = nullptr);

// Throws what reloading the values after WriteSettings would throw, in the order it would
// come: the lead days that StrToInt refuses, then a wedding date or a named person's birth
// date that StrToDate refuses. A save checks first, so that it writes all or nothing.
void CheckSettings(const SettingsValues &values);

struct WindowPos {
    std::int32_t left = -1;
    std::int32_t top = -1;
};
// The saved position of the settings window; -1 for what is not stored or not an integer.
WindowPos ReadWindowPos(const std::filesystem::path &file);

} // namespace dorun
