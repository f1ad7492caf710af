// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/DateModel.h"

#include "household/Errors.h"

#include <array>
#include <cmath>
#include <ctime>

namespace dorun {

namespace {

using namespace std::chrono;

// Day 0 of TDateTime.
constexpr sys_days Epoch = sys_days{year{1899} / December / 30};

TodayFunction &todayFunction() {
    static TodayFunction function;
    return function;
}

year_month_day systemToday() {
    const std::time_t now = std::time(nullptr);
    // localtime_r keeps the time zone it first read; tzset reads it again, so that a change
    // of the system's zone (or of TZ) while the program runs moves today with it.
    tzset();
    std::tm local{};
    localtime_r(&now, &local);
    return year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
           day{static_cast<unsigned>(local.tm_mday)};
}

year_month_day today() {
    const TodayFunction &function = todayFunction();
    return function ? function() : systemToday();
}

constexpr std::array<const char *, 7> WeekdayNames = {
    "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
constexpr std::array<const char *, 7> ShortWeekdayNames = {"So", "Mo", "Di", "Mi",
                                                           "Do", "Fr", "Sa"};

std::string nameOfDay(const std::array<const char *, 7> &names, int dayOfWeek) {
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    return names[static_cast<std::size_t>(dayOfWeek - 1)];
}

constexpr std::array<const char *, 12> MonthNames = {
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

std::string padded(int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The first of the letters d, m, y in the short date format decides the order of the fields.
DateOrder dateOrder() {
    for (const char letter : ShortDateFormat) {
        switch (letter) {
        case 'd':
        case 'D':
            return DateOrder::DayMonthYear;
        case 'm':
        case 'M':
            return DateOrder::MonthDayYear;
        case 'y':
        case 'Y':
            return DateOrder::YearMonthDay;
        default:
            break;
        }
    }
    // A format without any of them: the German order, for which the program is made.
    return DateOrder::DayMonthYear;
}

// Reads a date text left to right; every scan skips the blanks in front of what it reads.
class DateScanner {
  public:
    explicit DateScanner(std::string_view text) : text_(text) {}

    // Digits are taken while the value is below 1000, so a number has at most four
    // significant digits and a fifth one is left over for the caller to reject. Gives the
    // count of digits taken, leading zeros included; 0 when there is no number.
    std::size_t number(int &value) {
        skipBlanks();
        const std::size_t start = pos_;
        value = 0;
        while (pos_ < text_.size() && value < 1000 && isDigit(text_[pos_])) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        return pos_ - start;
    }

    bool separator() {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == DateSeparator) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool atEnd() {
        skipBlanks();
        return pos_ == text_.size();
    }

  private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

struct DateFields {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Two or three numbers with separators between them, one more separator allowed after the
// third, then only blanks. A year written with one or two digits lies in the current
// century (24 is 2024 in the years 2000 to 2099); one written with three or four digits is
// meant as written (0050 is the year 50), so every date of the years 1 to 9999 that the
// program writes as "dd.mm.yyyy" reads back as itself.
bool scanDate(std::string_view text, DateFields &fields) {
    DateScanner scan(text);
    int first = 0, second = 0, third = 0;
    const std::size_t firstDigits = scan.number(first);
    if (firstDigits == 0 || !scan.separator() || scan.number(second) == 0)
        return false;
    const DateOrder order = dateOrder();
    if (scan.separator()) {
        const std::size_t thirdDigits = scan.number(third);
        if (thirdDigits == 0)
            return false;
        std::size_t yearDigits = thirdDigits;
        switch (order) {
        case DateOrder::DayMonthYear:
            fields = {third, second, first};
            break;
        case DateOrder::MonthDayYear:
            fields = {third, first, second};
            break;
        case DateOrder::YearMonthDay:
            fields = {first, second, third};
            yearDigits = firstDigits;
            break;
        }
        if (yearDigits <= 2)
            fields.year += CurrentYear() / 100 * 100;
        scan.separator();
    } else if (order == DateOrder::DayMonthYear) {
        fields = {CurrentYear(), second, first};
    } else {
        fields = {CurrentYear(), first, second};
    }
    return scan.atEnd();
}

} // namespace

std::string ShortDateFormat = "dd.mm.yy";

bool IsValidDate(int y, unsigned m, unsigned d) {
    // chrono's month and day keep only values up to 255, so range-check before building them.
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31 &&
           year_month_day{year{y}, month{m}, day{d}}.ok();
}

unsigned DaysInMonth(int y, unsigned m) {
    return static_cast<unsigned>(year_month_day_last{year{y} / month{m} / last}.day());
}

bool IsInDateRange(TDateTime date) { return date >= MinDateTime && date < MaxDateTime + 1; }

TDateTime EncodeDate(int y, unsigned m, unsigned d) {
    if (!IsValidDate(y, m, d))
        throw EConvertError(DateEncodingError);
    return FromSysDays(sys_days{year{y} / month{m} / day{d}});
}

std::chrono::sys_days ToSysDays(TDateTime date) {
    return Epoch + days{static_cast<long long>(std::floor(date))};
}

TDateTime FromSysDays(std::chrono::sys_days d) {
    return static_cast<TDateTime>((d - Epoch).count());
}

std::chrono::year_month_day DecodeDate(TDateTime date) { return year_month_day{ToSysDays(date)}; }

void SetTodayFunction(TodayFunction function) { todayFunction() = std::move(function); }

TDateTime Date() { return FromSysDays(sys_days{today()}); }

int CurrentYear() { return static_cast<int>(today().year()); }

int DayOfWeek(TDateTime date) {
    return static_cast<int>(weekday{ToSysDays(date)}.c_encoding()) + 1;
}

std::string WeekdayNameOfDay(int dayOfWeek) { return nameOfDay(WeekdayNames, dayOfWeek); }

std::string ShortWeekdayNameOfDay(int dayOfWeek) { return nameOfDay(ShortWeekdayNames, dayOfWeek); }

std::string WeekdayName(TDateTime date) { return WeekdayNameOfDay(DayOfWeek(date)); }

std::string DateCaption(TDateTime date) {
    return WeekdayName(date) + ", " + FormatDateTime("d. mmmm yyyy", date);
}

std::string LongMonthName(unsigned m) {
    if (m < 1 || m > 12)
        return {};
    return MonthNames[m - 1];
}

std::string FormatDateTime(std::string_view pattern, TDateTime date) {
    const year_month_day ymd = DecodeDate(date);
    const int y = static_cast<int>(ymd.year());
    const unsigned m = static_cast<unsigned>(ymd.month());
    const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));

    std::string text;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char letter = pattern[i];
        if (letter != 'd' && letter != 'm' && letter != 'y') {
            text += letter;
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == letter)
            ++run;
        i += run;
        if (letter == 'd') {
            text += padded(d, run >= 2 ? 2 : 1);
        } else if (letter == 'm') {
            text += run >= 4 ? LongMonthName(m) : padded(static_cast<int>(m), 2);
        } else {
            text += padded(y, 4);
        }
    }
    return text;
}

TDateTime StrToDate(std::string_view text) {
    DateFields fields;
    if (!scanDate(text, fields) || !IsValidDate(fields.year, static_cast<unsigned>(fields.month),
                                                static_cast<unsigned>(fields.day)))
        throw EConvertError("'" + std::string(text) + "' ist kein gültiges Datum");
    return EncodeDate(fields.year, static_cast<unsigned>(fields.month),
                      static_cast<unsigned>(fields.day));
}

} // namespace dorun
