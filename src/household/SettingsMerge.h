// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/Haushalt.h"
#include "household/Settings.h"

#include <string>
#include <vector>

namespace dorun {

// The entries of an open settings window meet a settings file changed from outside (another
// computer through a synced folder, an editor): field by field, whichever side changed a field
// wins, and only a field changed on both sides needs the user's word.

// One household field of the settings window.
struct SettingsField {
    enum Kind { Name, BirthDate, WeddingDate, Remind, LeadDays };
    Kind kind = Name;
    int person = 0; // 1..4 for a name or a birth date
    friend bool operator==(const SettingsField &, const SettingsField &) = default;
};

// The field's name as the window gives it to the user: "Name von Person 3", "Tage im Voraus".
std::string FieldName(const SettingsField &field);

// A field changed on both sides to different values: what the file holds now, what the window
// holds, each as the user reads it.
struct FieldConflict {
    SettingsField field;
    std::string outside;
    std::string entered;
    friend bool operator==(const FieldConflict &, const FieldConflict &) = default;
};

struct MergedSettings {
    // The window's entries: the outside value where only the file changed, the entered one
    // everywhere else. The window positions are the entered ones.
    SettingsValues entries;
    // What the entries now stand on: the outside value where it was taken or where both sides
    // agree, the old one where the field is in conflict, so that the conflict is met again by
    // the next merge and by the save.
    SettingsValues base;
    // In the window's order of fields.
    std::vector<FieldConflict> conflicts;
};

// Merges the window's entries with the file's values, both changed from base, the values the
// window was filled with. Two texts of one value are one value: " 14" and "14" days, a date
// with or without its leading blank.
MergedSettings MergeSettings(const SettingsValues &base, const SettingsValues &entered,
                             const SettingsValues &outside);

// The values the settings window is filled with from a household: names, " " and the dates as
// "dd.mm.yyyy", the reminder flag, " " and the lead days.
SettingsValues FilledSettings(const THaushalt &haushalt);

// The question before a save over fields changed on both sides: one line for each, naming the
// field and both values, then whether to save all the same.
std::string ConflictQuestion(const std::vector<FieldConflict> &conflicts);

} // namespace dorun
