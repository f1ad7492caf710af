// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace dorun {

// A date as a count of days since 30 December 1899 (day 0). Only whole days occur.
using TDateTime = double;

inline constexpr TDateTime MinDateTime = -693593.0; // 1 January 0001
inline constexpr TDateTime MaxDateTime = 2958465.0; // 31 December 9999

inline constexpr const char *DateEncodingError = "Ungültiges Argument für Datumskodierung";

// Whether the date's day lies in 0001-01-01 .. 9999-12-31, the range of every date the
// program shows.
bool IsInDateRange(TDateTime date);

// The day number of a calendar date; throws EConvertError(DateEncodingError) for a date
// that does not exist or lies outside 0001-01-01 .. 9999-12-31.
TDateTime EncodeDate(int year, unsigned month, unsigned day);
bool IsValidDate(int year, unsigned month, unsigned day);
// The days of a month (1..12) of a year of the Gregorian calendar, leap years counted: 28..31.
unsigned DaysInMonth(int year, unsigned month);
// Whole days of a TDateTime (the fraction dropped toward minus infinity) as a calendar date.
std::chrono::year_month_day DecodeDate(TDateTime date);
std::chrono::sys_days ToSysDays(TDateTime date);
TDateTime FromSysDays(std::chrono::sys_days days);

// The process-wide clock behind Date() and the current year of StrToDate. Production uses
// the local system date; tests install a fixed day. An empty function restores the system.
using TodayFunction = std::function<std::chrono::year_month_day()>;
void SetTodayFunction(TodayFunction today);
TDateTime Date();
int CurrentYear();

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime date);
// "Sonntag" .. "Samstag"; the empty text for a day number outside 1..7.
std::string WeekdayNameOfDay(int dayOfWeek);
// "So" .. "Sa", the abbreviations of the German regional settings; likewise.
std::string ShortWeekdayNameOfDay(int dayOfWeek);
std::string WeekdayName(TDateTime date);
// The German month name, 1 = "Januar".
std::string LongMonthName(unsigned month);

// Formats with the letters d (day), dd (day in two digits), mm (month in two digits), mmmm
// (month name) and yyyy (year in four digits); everything else is literal. The program uses
// "d. mmmm yyyy", "mmmm yyyy" and "dd.mm.yyyy".
std::string FormatDateTime(std::string_view pattern, TDateTime date);

// The field order of StrToDate follows the first of d, m, y in this format.
extern std::string ShortDateFormat;
inline constexpr char DateSeparator = '.';

// The title of a window that shows a date: "Dienstag, 5. März 2024".
std::string DateCaption(TDateTime date);

// Parses a date text (UTF-8) into a day of 0001-01-01 .. 9999-12-31; throws EConvertError
// "'<text>' ist kein gültiges Datum".
TDateTime StrToDate(std::string_view text);

} // namespace dorun
