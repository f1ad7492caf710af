// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Checks every day from 1 January 0001 to 31 December 9999 against the table that
// all_days.py reckons with Python's datetime, a line for each month: the day number of the
// calendar date and back, the day of the week, the "dd.mm.yyyy" text and how that text reads
// back.
//
// Usage: check_all_days <python> <all_days.py>
#include "TestSupport.h"
#include "household/DateModel.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace dorun;

namespace {

// The current year while the table is checked: a "dd.mm.yyyy" text reads back as itself
// whatever it is, also in the years below 100.
constexpr int TableCurrentYear = 2024;
constexpr long ExpectedDays = 3652059;
constexpr long ExpectedMonths = 9999 * 12;
constexpr int MaxReported = 10;

// One line of the table: a month and what datetime says of its first day and its length.
struct MonthLine {
    int year = 0;
    int month = 0;
    long firstNumber = 0;
    int firstDayOfWeek = 0; // 1 = Sunday .. 7 = Saturday
    int days = 0;
};

bool parseLine(const char *line, MonthLine &row) {
    return std::sscanf(line, "%d %d %ld %d %d", &row.year, &row.month, &row.firstNumber,
                       &row.firstDayOfWeek, &row.days) == 5 &&
           row.days >= 1 && row.days <= 31 && row.firstDayOfWeek >= 1 && row.firstDayOfWeek <= 7;
}

class Checker {
  public:
    void check(const MonthLine &month) {
        ++months_;
        if (month.firstNumber != expectedNumber_)
            report(month, 1,
                   "day numbers not consecutive, expected " + std::to_string(expectedNumber_));
        expectedNumber_ = month.firstNumber + month.days;
        for (int day = 1; day <= month.days; ++day)
            checkDay(month, day);
    }

    bool finish() {
        if (days_ != ExpectedDays || months_ != ExpectedMonths)
            std::cerr << "the table holds " << months_ << " months and " << days_
                      << " days, expected " << ExpectedMonths << " and " << ExpectedDays << '\n';
        if (expectedNumber_ != static_cast<long>(MaxDateTime) + 1)
            std::cerr << "the table does not end with 31.12.9999\n";
        std::cout << "checked " << days_ << " days, " << failures_ << " failures\n";
        return failures_ == 0 && days_ == ExpectedDays && months_ == ExpectedMonths &&
               expectedNumber_ == static_cast<long>(MaxDateTime) + 1;
    }

    void malformed(const std::string &line) {
        ++failures_;
        if (failures_ <= MaxReported)
            std::cerr << "malformed table line: " << line << '\n';
    }

  private:
    void checkDay(const MonthLine &month, int day) {
        ++days_;
        const auto number = static_cast<TDateTime>(month.firstNumber + day - 1);
        const int dayOfWeek = (month.firstDayOfWeek - 1 + day - 1) % 7 + 1;
        char text[16];
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month.month, month.year);

        const unsigned m = unsigned(month.month);
        try {
            if (const TDateTime encoded = EncodeDate(month.year, m, unsigned(day));
                encoded != number)
                report(month, day, "EncodeDate gives " + std::to_string(encoded));
            const auto decoded = DecodeDate(number);
            if (int(decoded.year()) != month.year || unsigned(decoded.month()) != m ||
                unsigned(decoded.day()) != unsigned(day))
                report(month, day, "DecodeDate differs");
            if (DayOfWeek(number) != dayOfWeek)
                report(month, day, "DayOfWeek gives " + std::to_string(DayOfWeek(number)));
            if (WeekdayName(number) != WeekdayNameOfDay(dayOfWeek))
                report(month, day, "WeekdayName gives " + WeekdayName(number));
            if (const std::string formatted = FormatDateTime("dd.mm.yyyy", number);
                formatted != text)
                report(month, day, "FormatDateTime gives " + formatted);
            if (const TDateTime readBack = StrToDate(text); readBack != number)
                report(month, day, "StrToDate gives " + std::to_string(readBack));
        } catch (const std::exception &error) {
            report(month, day, std::string("fails: ") + error.what());
        }
    }

    void report(const MonthLine &month, int day, const std::string &what) {
        ++failures_;
        if (failures_ <= MaxReported)
            std::cerr << day << '.' << month.month << '.' << month.year << " (day "
                      << month.firstNumber + day - 1 << "): " << what << '\n';
    }

    long days_ = 0;
    long months_ = 0;
    long failures_ = 0;
    long expectedNumber_ = static_cast<long>(MinDateTime);
};

// Runs the table script with its output on a pipe; returns the read end and the child.
FILE *startTable(const char *python, const char *script, pid_t &child) {
    int fds[2];
    if (pipe(fds) != 0)
        return nullptr;
    child = fork();
    if (child < 0)
        return nullptr;
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(python, python, script, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return fdopen(fds[0], "r");
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "usage: check_all_days <python> <all_days.py>\n";
        return 2;
    }
    const testing::FixedToday today(TableCurrentYear, 6, 15);

    pid_t child = -1;
    FILE *table = startTable(argv[1], argv[2], child);
    if (!table) {
        std::cerr << "cannot start " << argv[1] << '\n';
        return 2;
    }
    Checker checker;
    char raw[128];
    MonthLine month;
    while (std::fgets(raw, sizeof raw, table)) {
        if (parseLine(raw, month))
            checker.check(month);
        else
            checker.malformed(raw);
    }
    std::fclose(table);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "the table script failed\n";
        return 1;
    }
    return checker.finish() ? 0 : 1;
}
