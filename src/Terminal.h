// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

namespace dorun {

// The household's days on the terminal, without any window: each reads DORUN.INI, writes its
// answer to standard output and its problems to standard error, creates no file (but the one
// --kalender is asked to write), and returns the exit code.

// dorun --heute: today's counts in the main window's words, the marriage first.
int PrintTodaysCounts();
// dorun --am TT.MM.JJJJ: the calculator's caption and counts for the date, any text its date
// field takes; another text is refused with exit code 2.
int PrintCountsOn(std::string_view dateText);
// dorun --wann N: for the marriage and each person, the date on which the count is N.
int PrintDatesOfCount(std::string_view countText);
// dorun --kalender DATEI: the household's days as an iCalendar, to the file or, for "-", to
// standard output.
int WriteCalendarTo(std::string_view target);

} // namespace dorun
