// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/Haushalt.h"

#include <cassert>

namespace dorun {

// Holds the process's single household record and maps a person number 1 to 4 onto its numbered
// name and birth-date fields, as a read-only value or a writable reference.
THaushalt Haushalt;

const std::string &PersonName(const THaushalt &h, int person) {
    assert(person >= 1 && person <= PersonCount);
    const std::string *names[] = {&h.Name1, &h.Name2, &h.Name3, &h.Name4};
    return *names[person - 1];
}

std::string &PersonName(THaushalt &h, int person) {
    // The const_cast is sound because h itself is non-const; reusing the const overload keeps one
    // copy of the bounds check and field table.
    return const_cast<std::string &>(PersonName(static_cast<const THaushalt &>(h), person));
}

TDateTime PersonBirthDate(const THaushalt &h, int person) {
    assert(person >= 1 && person <= PersonCount);
    // Copies the four dates, so the caller gets a value, not a link into h.
    const TDateTime dates[] = {h.Datum1, h.Datum2, h.Datum3, h.Datum4};
    return dates[person - 1];
}

TDateTime &PersonBirthDate(THaushalt &h, int person) {
    assert(person >= 1 && person <= PersonCount);
    TDateTime *dates[] = {&h.Datum1, &h.Datum2, &h.Datum3, &h.Datum4};
    return *dates[person - 1];
}

} // namespace dorun
