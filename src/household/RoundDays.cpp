// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/RoundDays.h"

#include "household/Numbers.h"

#include <algorithm>

namespace dorun {

namespace {

// The spacing of round days: every whole multiple of this many days counts.
constexpr std::int64_t RoundStep = 1000;

void addRoundDays(std::vector<RoundDay> &due, const std::string &name, TDateTime since,
                  TDateTime today, std::int32_t lead) {
    const auto countToday = static_cast<std::int64_t>(today - since);
    // The first positive multiple of the step from today on; the day of birth or of the
    // wedding itself is no round day.
    std::int64_t next =
        countToday < RoundStep ? RoundStep : (countToday + RoundStep - 1) / RoundStep * RoundStep;
    // Worked example: countToday 19998 gives next 20000 and daysLeft 2; with a lead of 1002 the
    // days 2 and 1002 (counts 20000 and 21000) are added. A countToday of exactly 20000 gives
    // daysLeft 0, so today counts.
    for (std::int64_t daysLeft = next - countToday;
         daysLeft <= lead && today + static_cast<TDateTime>(daysLeft) <= MaxDateTime;
         daysLeft += RoundStep, next += RoundStep) {
        // Fields in RoundDay order: name, date, daysLeft, count.
        due.push_back({name, today + static_cast<TDateTime>(daysLeft),
                       static_cast<std::int32_t>(daysLeft), static_cast<std::int32_t>(next)});
    }
}

std::string whenText(std::int32_t daysLeft) {
    if (daysLeft == 0)
        return "heute";
    if (daysLeft == 1)
        return "morgen";
    return "in " + IntToStr(daysLeft) + " Tagen";
}

} // namespace

std::vector<RoundDay> RoundDaysDue(const THaushalt &haushalt, TDateTime today,
                                   bool weddingDateStored) {
    std::vector<RoundDay> due;
    // A negative lead announces nothing, not even today.
    if (haushalt.Voraus < 0)
        return due;
    for (int person = 1; person <= PersonCount; ++person) {
        const std::string &name = PersonName(haushalt, person);
        if (!name.empty())
            addRoundDays(due, name, PersonBirthDate(haushalt, person), today, haushalt.Voraus);
    }
    // The empty name marks the marriage, which RoundDayText turns into "Ihr seid".
    if (weddingDateStored)
        addRoundDays(due, {}, haushalt.HochDatum, today, haushalt.Voraus);
    // A stable sort keeps the order of insertion on one date: persons by number, then the
    // marriage.
    std::stable_sort(due.begin(), due.end(),
                     [](const RoundDay &a, const RoundDay &b) { return a.date < b.date; });
    return due;
}

std::string RoundDayText(const RoundDay &day) {
    const std::string count = GroupedDigits(day.count);
    if (day.name.empty())
        return "Ihr seid " + whenText(day.daysLeft) + " " + count + " Tage verheiratet!";
    return day.name + " ist " + whenText(day.daysLeft) + " " + count + " Tage alt!";
}

std::string GroupedDigits(std::int64_t value) {
    const std::string digits = IntToStr(value < 0 ? -value : value);
    std::string grouped = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes before each digit that starts a group of three counted from the right:
        // "20000" has five digits, so the dot goes before index 2, giving "20.000".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += '.';
        grouped += digits[i];
    }
    return grouped;
}

} // namespace dorun
