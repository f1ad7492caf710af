// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Terminal.h"

#include "household/Calendar.h"
#include "household/DateModel.h"
#include "household/DayArithmetic.h"
#include "household/Errors.h"
#include "household/HouseholdDays.h"
#include "household/Numbers.h"
#include "household/Settings.h"
#include "household/SettingsFileName.h"
#include "household/UserFolders.h"

#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace dorun {

namespace {

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

void write(std::FILE *stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void complain(std::string_view problem) {
    write(stderr, "dorun: ");
    write(stderr, problem);
    write(stderr, "\n");
}

// An answer that did not reach its reader (a full disk, a closed pipe) is no success.
int answer(const std::string &text) {
    write(stdout, text);
    return std::fflush(stdout) == 0 ? 0 : exitFailure;
}

// The value of an option as its reader (StrToDate, StrToInt) takes it; nothing, after saying
// why, when the reader refuses it.
template <typename Reader> auto readValue(Reader read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const EConvertError &error) {
        complain(error.what());
        return std::nullopt;
    }
}

// The household of the user's settings file; nothing, after saying why, when there is none to
// read. A date that is no date is told and costs only the lines that hang on it.
std::optional<HouseholdDates> readHousehold(HouseholdFile &file) {
    const std::filesystem::path settingsFile = UserSettingsFile();
    file = ReadHouseholdFile(settingsFile);
    if (file.status == ReadStatus::Missing) {
        complain(MissingWeddingDateText);
        return std::nullopt;
    }
    if (file.status == ReadStatus::Failed) {
        complain(std::string(SettingsFileName) +
                 " kann nicht gelesen werden: " + settingsFile.string());
        return std::nullopt;
    }
    for (const std::string &problem : file.dates.unreadable)
        complain(std::string(SettingsFileName) + ": " + problem);
    return file.dates;
}

std::optional<HouseholdDates> readHousehold() {
    HouseholdFile file;
    return readHousehold(file);
}

// The marriage first, then the persons in their order, as the windows show them.
std::vector<Counted> inWindowOrder(const HouseholdDates &dates) {
    std::vector<Counted> counted;
    for (const Counted &who : dates.counted)
        if (who.IsCouple())
            counted.push_back(who);
    for (const Counted &who : dates.counted)
        if (!who.IsCouple())
            counted.push_back(who);
    return counted;
}

// "Wir sind heute 8830 Tage verheiratet", "Anna ist dann 23409 Tage alt"
std::string countLine(const Counted &who, const char *when, const std::string &count) {
    if (who.IsCouple())
        return std::string("Wir sind ") + when + " " + count + " Tage verheiratet\n";
    return who.name + " ist " + when + " " + count + " Tage alt\n";
}

} // namespace

int PrintTodaysCounts() {
    const std::optional<HouseholdDates> dates = readHousehold();
    if (!dates)
        return exitFailure;
    std::string text;
    for (const Counted &who : inWindowOrder(*dates))
        text += countLine(who, "heute", DaysSinceText(who.since));
    return answer(text);
}

int PrintCountsOn(std::string_view dateText) {
    const std::optional<TDateTime> day = readValue([dateText] {
        ShortDateFormat = "dd.mm.yy";
        return StrToDate(dateText);
    });
    if (!day)
        return exitUsage;
    const std::optional<HouseholdDates> dates = readHousehold();
    if (!dates)
        return exitFailure;
    std::string text = DateCaption(*day) + "\n";
    for (const Counted &who : inWindowOrder(*dates))
        text += countLine(who, "dann", DaysOnDateText(*day, who.since));
    return answer(text);
}

int PrintDatesOfCount(std::string_view countText) {
    const std::optional<std::int32_t> count =
        readValue([countText] { return StrToInt(countText); });
    if (!count)
        return exitUsage;
    const std::optional<HouseholdDates> dates = readHousehold();
    if (!dates)
        return exitFailure;
    const TDateTime today = Date();
    const std::string days = GroupedDigits(*count);
    std::string text;
    int result = 0;
    for (const Counted &who : inWindowOrder(*dates)) {
        // As the calculator counts back: the own date plus the count.
        const TDateTime day = who.since + *count;
        if (!IsInDateRange(day)) {
            complain((who.IsCouple() ? std::string("Ehe") : who.name) + ": " + DateEncodingError);
            result = exitFailure;
            continue;
        }
        const bool past = day < today;
        const std::string on = " am " + DateCaption(day) + " " + days;
        text += who.IsCouple() ? (past ? "Wir waren" : "Wir sind") + on + " Tage verheiratet\n"
                               : who.name + (past ? " war" : " ist") + on + " Tage alt\n";
    }
    const int answered = answer(text);
    return result ? result : answered;
}

int WriteCalendarTo(std::string_view target) {
    HouseholdFile file;
    const std::optional<HouseholdDates> dates = readHousehold(file);
    if (!dates)
        return exitFailure;
    const std::string calendar = HouseholdCalendar(*dates, file.modified);
    if (target == "-")
        return answer(calendar);
    try {
        // The system's reason in the user's language.
        std::setlocale(LC_MESSAGES, "");
        WriteCalendar(std::filesystem::path(target), calendar);
    } catch (const EWriteError &error) {
        complain(error.what());
        return exitFailure;
    }
    return 0;
}

} // namespace dorun
