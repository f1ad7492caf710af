// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/DateModel.h"
#include "household/Haushalt.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dorun {

// A day on which a named person, or the marriage, is a whole multiple of 1,000 days old,
// counted as the main window counts (that day minus the birth or wedding date).
struct RoundDay {
    std::string name; // the person's name; empty for the marriage
    TDateTime date = 0;
    std::int32_t daysLeft = 0; // from today; 0 is today
    std::int32_t count = 0;    // 1000, 2000, ...
};

// The round days from today up to Voraus days ahead (0: today only; negative: none), no later
// than 31 December 9999, in date order; on one day the persons in their order, then the
// marriage. A person without a name is never announced, the marriage only when a wedding
// date is stored.
std::vector<RoundDay> RoundDaysDue(const THaushalt &haushalt, TDateTime today,
                                   bool weddingDateStored);

// "Anna ist heute 20.000 Tage alt!", "Ihr seid in 3 Tagen 10.000 Tage verheiratet!"
std::string RoundDayText(const RoundDay &day);

// A count with its digits in groups of three, as German writes it: 20.000, 1.000.000.
std::string GroupedDigits(std::int64_t value);

} // namespace dorun
