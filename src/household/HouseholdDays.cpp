// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/HouseholdDays.h"

#include "household/Errors.h"
#include "household/Haushalt.h"
#include "household/ProfileFile.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace dorun {

namespace {

// Turns the settings text into the people and wedding date whose days count, and turns those dates
// into the birthdays, anniversaries and round days in a span. ReadHouseholdDates feeds
// HouseholdDates, which MarkedDays expands with addYearly and addRoundDays. It then sorts the
// result by date and rankOf. ReadHouseholdFile wraps the text reading with the file access and its
// modification time.
constexpr std::int32_t RoundStep = 1000;

std::string numbered(const char *key, int person) { return key + std::to_string(person); }

int yearOf(TDateTime date) { return int(DecodeDate(date).year()); }

void addYearly(std::vector<MarkedDay> &days, const Counted &who, TDateTime from, TDateTime to,
               YearlyDays yearly) {
    const DayKind kind = who.IsCouple() ? DayKind::Anniversary : DayKind::Birthday;
    // number is years since the birth or wedding year, e.g. born 2000, year 2024 gives 24;
    // starting at bornIn + 1 skips the day itself.
    const int bornIn = yearOf(who.since);
    for (int year = std::max(bornIn + 1, yearOf(from)); year <= yearOf(to); ++year) {
        const TDateTime day = YearlyDayIn(who.since, year);
        if (day < from)
            continue;
        if (day > to)
            break;
        days.push_back({kind, who, day, year - bornIn});
        // NextOnly stops after the first day that falls inside the span.
        if (yearly == YearlyDays::NextOnly)
            break;
    }
}

void addRoundDays(std::vector<MarkedDay> &days, const Counted &who, TDateTime from, TDateTime to) {
    // The first positive multiple of the step from `from` on; the day of birth or of the
    // wedding itself is no round day.
    const double first = std::max(1.0, std::ceil((from - who.since) / RoundStep));
    for (double count = first * RoundStep; who.since + count <= to; count += RoundStep)
        days.push_back({DayKind::RoundDay, who, who.since + count, std::int32_t(count)});
}

// The order of the days on one day.
int rankOf(const MarkedDay &day) {
    const int kind = day.kind == DayKind::Anniversary ? 0 : day.kind == DayKind::Birthday ? 1 : 2;
    // Ranks anniversary 0 to 4, birthdays 5 to 9, round days 10 to 14; within a kind, person n
    // takes n - 1 and the couple 4, e.g. person 2's round day is 2 * 5 + 1 = 11.
    return kind * (PersonCount + 1) + (day.who.IsCouple() ? PersonCount : day.who.person - 1);
}

} // namespace

HouseholdDates ReadHouseholdDates(const ProfileText &ini) {
    HouseholdDates dates;
    // Sets the global short date format before any StrToDate call here reads a date.
    ShortDateFormat = "dd.mm.yy";
    const auto readDate = [&](const std::string &text) -> std::optional<TDateTime> {
        try {
            return StrToDate(text);
        } catch (const EConvertError &error) {
            // An unreadable date is recorded and only drops its own entry; reading goes on.
            dates.unreadable.emplace_back(error.what());
            return std::nullopt;
        }
    };
    for (int person = 1; person <= PersonCount; ++person) {
        std::string name = ini.ReadString("Namen", numbered("Name", person), "");
        // A person without a name is skipped even when a date is stored.
        if (name.empty())
            continue;
        if (const auto born = readDate(ini.ReadString("Namen", numbered("Datum", person), "")))
            dates.counted.push_back({person, std::move(name), *born});
    }
    // An empty wedding date means no couple and no error message; only a present but unreadable
    // one is recorded.
    if (const std::string wedding = ini.ReadString("Hochzeit", "Datum", ""); !wedding.empty())
        if (const auto married = readDate(wedding))
            dates.counted.push_back({0, {}, *married});
    dates.remind = ini.ReadString("Hochzeit", "Warnen", "0") == "1";
    dates.lead = ini.ReadInteger("Hochzeit", "Voraus", 0);
    return dates;
}

HouseholdFile ReadHouseholdFile(const std::filesystem::path &settingsFile) {
    HouseholdFile file;
    // Root reads a user's file with the user's rights, the stamp included.
    const UserFileIdentity identity(settingsFile);
    if (!identity.Ok()) {
        file.status = ReadStatus::Failed;
        return file;
    }
    RawFile raw = ReadRawFile(settingsFile, ProfileFile::MaxBytes);
    file.status = raw.status;
    if (file.status != ReadStatus::Ok)
        return file;
    struct stat info {};
    // When stat fails, modified stays 0 while the dates are still read.
    if (::stat(settingsFile.c_str(), &info) == 0)
        file.modified = info.st_mtim.tv_sec;
    file.dates = ReadHouseholdDates(ProfileText(std::move(raw.bytes)));
    return file;
}

TDateTime YearlyDayIn(TDateTime since, int year) {
    const std::chrono::year_month_day first = DecodeDate(since);
    const auto month = unsigned(first.month());
    // Clamps the day to the target month, e.g. 29 February 2000 in 2023 becomes 28 February 2023.
    return EncodeDate(year, month, std::min(unsigned(first.day()), DaysInMonth(year, month)));
}

std::vector<MarkedDay> MarkedDays(const HouseholdDates &dates, TDateTime from, TDateTime to,
                                  YearlyDays yearly) {
    // Clamping keeps every encoded date within the calendar's range; an empty span returns no
    // days.
    from = std::max(from, MinDateTime);
    to = std::min(to, MaxDateTime);
    std::vector<MarkedDay> days;
    if (from > to)
        return days;
    for (const Counted &who : dates.counted) {
        if (yearly != YearlyDays::None)
            addYearly(days, who, from, to, yearly);
        addRoundDays(days, who, from, to);
    }
    // stable_sort keeps the order of dates.counted for entries tied on date and rank.
    std::stable_sort(days.begin(), days.end(), [](const MarkedDay &a, const MarkedDay &b) {
        return a.date != b.date ? a.date < b.date : rankOf(a) < rankOf(b);
    });
    return days;
}

} // namespace dorun
