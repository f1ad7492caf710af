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

constexpr std::array<const char *, 12> MonthNames = {
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

std::string padded(int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

} // namespace

std::string ShortDateFormat = "dd.mm.yy";

bool IsValidDate(int y, unsigned m, unsigned d) {
    return y >= 1 && y <= 9999 && year_month_day{year{y}, month{m}, day{d}}.ok();
}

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

std::string WeekdayNameOfDay(int dayOfWeek) {
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    return WeekdayNames[static_cast<std::size_t>(dayOfWeek - 1)];
}

std::string WeekdayName(TDateTime date) { return WeekdayNameOfDay(DayOfWeek(date)); }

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
            if (run >= 4)
                text += LongMonthName(m);
            else if (run == 3)
                text += LongMonthName(m).substr(0, 3);
            else
                text += padded(static_cast<int>(m), static_cast<int>(run));
        } else {
            text += run <= 2 ? padded(y % 100, 2) : padded(y, 4);
        }
    }
    return text;
}

} // namespace dorun
