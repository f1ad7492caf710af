// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/DateModel.h"

#include <cstdint>
#include <string>

namespace dorun {

// What the program knows of the household. Names are UTF-8; an empty name means the person
// is absent.
struct THaushalt {
    std::string Name1, Name2, Name3, Name4;
    TDateTime Datum1 = 0, Datum2 = 0, Datum3 = 0, Datum4 = 0;
    TDateTime HochDatum = 0;
    bool Warnen = false;
    std::int32_t Voraus = 0;
};

// The one household record of the process; only ReadHaushalt writes it.
extern THaushalt Haushalt;

inline constexpr int PersonCount = 4;
// Person 1..4.
const std::string &PersonName(const THaushalt &haushalt, int person);
std::string &PersonName(THaushalt &haushalt, int person);
TDateTime PersonBirthDate(const THaushalt &haushalt, int person);
TDateTime &PersonBirthDate(THaushalt &haushalt, int person);

} // namespace dorun
