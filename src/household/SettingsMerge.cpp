// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/SettingsMerge.h"

#include "household/DateModel.h"
#include "household/Errors.h"
#include "household/Numbers.h"

#include <optional>

namespace dorun {

namespace {

// The household fields in the window's order: each person's name and birth date, then the
// wedding date, the reminder and its lead days.
std::vector<SettingsField> windowFields() {
    std::vector<SettingsField> fields;
    for (int person = 1; person <= PersonCount; ++person) {
        fields.push_back({SettingsField::Name, person});
        fields.push_back({SettingsField::BirthDate, person});
    }
    fields.push_back({SettingsField::WeddingDate});
    fields.push_back({SettingsField::Remind});
    fields.push_back({SettingsField::LeadDays});
    return fields;
}

// The field's value as text; the reminder flag as "1" or "0", as the file holds it.
std::string valueOf(const SettingsValues &values, const SettingsField &field) {
    switch (field.kind) {
    case SettingsField::Name:
        return values.names[field.person - 1];
    case SettingsField::BirthDate:
        return values.birthDates[field.person - 1];
    case SettingsField::WeddingDate:
        return values.weddingDate;
    case SettingsField::Remind:
        return values.remind ? "1" : "0";
    case SettingsField::LeadDays:
        break;
    }
    return values.leadDays;
}

void setValue(SettingsValues &values, const SettingsField &field, const std::string &value) {
    switch (field.kind) {
    case SettingsField::Name:
        values.names[field.person - 1] = value;
        return;
    case SettingsField::BirthDate:
        values.birthDates[field.person - 1] = value;
        return;
    case SettingsField::WeddingDate:
        values.weddingDate = value;
        return;
    case SettingsField::Remind:
        values.remind = value == "1";
        return;
    case SettingsField::LeadDays:
        values.leadDays = value;
        return;
    }
}

std::optional<TDateTime> dateOf(const std::string &text) {
    try {
        return StrToDate(text);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

std::optional<std::int32_t> integerOf(const std::string &text) {
    try {
        return StrToInt(text);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

// Two texts that a save would store as the same value: a date or a count in another spelling
// is the same entry. Texts that are no date or no count are compared as they are.
bool sameValue(const SettingsField &field, const std::string &a, const std::string &b) {
    if (a == b)
        return true;
    switch (field.kind) {
    case SettingsField::BirthDate:
    case SettingsField::WeddingDate: {
        const std::optional<TDateTime> first = dateOf(a), second = dateOf(b);
        return first && second && *first == *second;
    }
    case SettingsField::LeadDays: {
        const std::optional<std::int32_t> first = integerOf(a), second = integerOf(b);
        return first && second && *first == *second;
    }
    case SettingsField::Name:
    case SettingsField::Remind:
        break;
    }
    return false;
}

// The value as the question names it: as typed, in quotes, so that an empty name or a
// trailing blank shows. (The reminder flag, having two states, never meets itself in conflict.)
std::string shownValue(const std::string &value) { return "„" + value + "“"; }

} // namespace

std::string FieldName(const SettingsField &field) {
    const std::string person = std::to_string(field.person);
    switch (field.kind) {
    case SettingsField::Name:
        return "Name von Person " + person;
    case SettingsField::BirthDate:
        return "Geburtstag von Person " + person;
    case SettingsField::WeddingDate:
        return "Hochzeitstag";
    case SettingsField::Remind:
        return "Hochzeitstag ankündigen";
    case SettingsField::LeadDays:
        break;
    }
    return "Tage im Voraus";
}

MergedSettings MergeSettings(const SettingsValues &base, const SettingsValues &entered,
                             const SettingsValues &outside) {
    MergedSettings merged{entered, base, {}};
    for (const SettingsField &field : windowFields()) {
        const std::string was = valueOf(base, field);
        const std::string here = valueOf(entered, field);
        const std::string there = valueOf(outside, field);
        const bool changedHere = !sameValue(field, here, was);
        const bool changedThere = !sameValue(field, there, was);
        if (changedThere && !changedHere)
            setValue(merged.entries, field, there);
        if (changedHere && changedThere && !sameValue(field, here, there))
            merged.conflicts.push_back({field, shownValue(there), shownValue(here)});
        else
            setValue(merged.base, field, there);
    }
    return merged;
}

SettingsValues FilledSettings(const THaushalt &haushalt) {
    SettingsValues values;
    for (int person = 1; person <= PersonCount; ++person) {
        values.names[person - 1] = PersonName(haushalt, person);
        values.birthDates[person - 1] =
            " " + FormatDateTime("dd.mm.yyyy", PersonBirthDate(haushalt, person));
    }
    values.weddingDate = " " + FormatDateTime("dd.mm.yyyy", haushalt.HochDatum);
    values.remind = haushalt.Warnen;
    values.leadDays = " " + IntToStr(haushalt.Voraus);
    return values;
}

std::string ConflictQuestion(const std::vector<FieldConflict> &conflicts) {
    std::string text;
    for (const FieldConflict &conflict : conflicts)
        text += FieldName(conflict.field) + " wurde inzwischen geändert: " + conflict.outside +
                " (hier eingegeben: " + conflict.entered + ")\n";
    return text + "Trotzdem speichern?";
}

} // namespace dorun
