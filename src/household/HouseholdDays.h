// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/DateModel.h"
#include "household/ProfileText.h"
#include "household/SettingsStorage.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dorun {

// The household's days outside the windows: the login reminder, the calendar file and the
// terminal all take them from here.

// Whose days are counted: a named person, or the couple.
struct Counted {
    int person = 0;      // 1..4; 0 for the couple
    std::string name;    // the person's name; empty for the couple
    TDateTime since = 0; // the birth or wedding date

    bool IsCouple() const { return person == 0; }
};

// The household as its days need it. Unlike the windows' reload, reading it never stops at a
// date: a date that cannot be read only leaves out the days that hang on it.
struct HouseholdDates {
    // The named persons with a readable birth date, in their order; then the couple, when a
    // wedding date is stored and readable.
    std::vector<Counted> counted;
    bool remind = false;                 // Warnen
    std::int32_t lead = 0;               // Voraus
    std::vector<std::string> unreadable; // the error message of each date that is no date
};

// Reads the household from the settings file's text, as the windows' reload reads it.
HouseholdDates ReadHouseholdDates(const ProfileText &ini);

// The household of a settings file on the disk.
struct HouseholdFile {
    ReadStatus status = ReadStatus::Missing; // Failed: there is a file, but it cannot be read
    HouseholdDates dates;
    std::int64_t modified = 0; // the file's last change, in seconds since 1970 (UTC)
};
HouseholdFile ReadHouseholdFile(const std::filesystem::path &settingsFile);

enum class DayKind { Birthday, Anniversary, RoundDay };

// One day worth marking.
struct MarkedDay {
    DayKind kind = DayKind::RoundDay;
    Counted who;
    TDateTime date = 0;
    // A birthday: the age reached; the anniversary: the years married; a round day: the days
    // counted as the main window counts them (a multiple of 1,000).
    std::int32_t number = 0;
};

// The day that stands for a yearly day in the given year: the same day and month, and for 29
// February in a common year 28 February, as German civil law counts a period that ends on a
// missing day.
TDateTime YearlyDayIn(TDateTime since, int year);

enum class YearlyDays {
    Every,    // every birthday and anniversary in the span
    NextOnly, // only the first of each in the span: the one a reminder speaks of
    None,
};

// Every day worth marking from `from` to `to` (both included, never beyond 31 December 9999),
// in date order: each person's birthday and the wedding anniversary, every year from the first
// (number 1) on, and the round days, every 1,000 days from the birth or the wedding. On one
// day the anniversary comes first, then the birthdays, then the round days; persons in their
// order, the couple last.
std::vector<MarkedDay> MarkedDays(const HouseholdDates &dates, TDateTime from, TDateTime to,
                                  YearlyDays yearly);

} // namespace dorun
