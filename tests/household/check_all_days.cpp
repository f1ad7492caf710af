// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Checks every day from 1 January 0001 to 31 December 9999 against the table that
// all_days.py reckons with Python's datetime: the day number of the calendar date and back,
// the day of the week, the "dd.mm.yyyy" text and how that text reads back.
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
#include <string_view>

using namespace dorun;

namespace {

// The current year while the table is checked: a "dd.mm.yyyy" text reads back as itself
// whatever it is, also in the years below 100.
constexpr int TableCurrentYear = 2024;
constexpr long ExpectedDays = 3652059;
constexpr int MaxReported = 10;

struct TableLine {
    long number = 0;
    int dayOfWeek = 0;
    std::string text;
    long readBack = 0;
};

bool parseLine(const std::string &line, TableLine &row) {
    char text[16] = {};
    if (std::sscanf(line.c_str(), "%ld %d %15s %ld", &row.number, &row.dayOfWeek, text,
                    &row.readBack) != 4)
        return false;
    row.text = text;
    return row.text.size() == 10;
}

int field(std::string_view text, std::size_t pos, std::size_t length) {
    return std::stoi(std::string(text.substr(pos, length)));
}

class Checker {
  public:
    void check(const TableLine &row) {
        ++days_;
        if (row.number != expectedNumber_)
            report(row, "day numbers not consecutive, expected " + std::to_string(expectedNumber_));
        expectedNumber_ = row.number + 1;

        const int d = field(row.text, 0, 2);
        const int m = field(row.text, 3, 2);
        const int y = field(row.text, 6, 4);
        const auto number = static_cast<TDateTime>(row.number);
        if (EncodeDate(y, unsigned(m), unsigned(d)) != number)
            report(row,
                   "EncodeDate gives " + std::to_string(EncodeDate(y, unsigned(m), unsigned(d))));
        const auto decoded = DecodeDate(number);
        if (int(decoded.year()) != y || unsigned(decoded.month()) != unsigned(m) ||
            unsigned(decoded.day()) != unsigned(d))
            report(row, "DecodeDate differs");
        if (DayOfWeek(number) != row.dayOfWeek)
            report(row, "DayOfWeek gives " + std::to_string(DayOfWeek(number)));
        if (WeekdayName(number) != WeekdayNameOfDay(row.dayOfWeek))
            report(row, "WeekdayName gives " + WeekdayName(number));
        const std::string text = FormatDateTime("dd.mm.yyyy", number);
        if (text != row.text)
            report(row, "FormatDateTime gives " + text);
        try {
            const TDateTime readBack = StrToDate(row.text);
            if (readBack != static_cast<TDateTime>(row.readBack))
                report(row, "StrToDate gives " + std::to_string(readBack));
        } catch (const std::exception &error) {
            report(row, std::string("StrToDate fails: ") + error.what());
        }
    }

    bool finish() {
        if (days_ != ExpectedDays)
            std::cerr << "the table holds " << days_ << " days, expected " << ExpectedDays << '\n';
        if (expectedNumber_ != static_cast<long>(MaxDateTime) + 1)
            std::cerr << "the table ends before 31.12.9999\n";
        std::cout << "checked " << days_ << " days, " << failures_ << " failures\n";
        return failures_ == 0 && days_ == ExpectedDays &&
               expectedNumber_ == static_cast<long>(MaxDateTime) + 1;
    }

    void malformed(const std::string &line) {
        ++failures_;
        if (failures_ <= MaxReported)
            std::cerr << "malformed table line: " << line << '\n';
    }

  private:
    void report(const TableLine &row, const std::string &what) {
        ++failures_;
        if (failures_ <= MaxReported)
            std::cerr << row.number << " (" << row.text << "): " << what << '\n';
    }

    long days_ = 0;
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
    static char buffer[1 << 20];
    std::setvbuf(table, buffer, _IOFBF, sizeof buffer);

    Checker checker;
    char raw[128];
    TableLine row;
    while (std::fgets(raw, sizeof raw, table)) {
        const std::string line(raw);
        if (parseLine(line, row))
            checker.check(row);
        else
            checker.malformed(line);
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
