// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/Reminder.h"

#include "household/DateModel.h"
#include "household/DayArithmetic.h"
#include "household/Haushalt.h"
#include "household/Numbers.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace dorun {

namespace {

constexpr const char *LeapDay = "29.02.";

// The anniversary of "dd.mm." in the given year. A wedding on 29 February is remembered on
// 28 February in common years, as German civil law counts a period ending on a missing day.
TDateTime anniversaryIn(const std::string &dayAndMonth, const std::string &yearText) {
    if (dayAndMonth == LeapDay && !std::chrono::year{StrToInt(yearText)}.is_leap())
        return StrToDate("28.02." + yearText);
    return StrToDate(dayAndMonth + yearText);
}

std::string reminderText(std::int32_t daysLeft, std::int32_t number) {
    if (daysLeft == 0)
        return "Ihr habt heute Euren " + IntToStr(number) + ". Hochzeitstag!";
    return "Ihr habt in " + IntToStr(daysLeft) + " Tagen Euren " + IntToStr(number) +
           ". Hochzeitstag!";
}

std::string whenText(std::int32_t daysLeft) {
    if (daysLeft == 0)
        return "heute";
    if (daysLeft == 1)
        return "morgen";
    return "in " + IntToStr(daysLeft) + " Tagen";
}

std::string dueText(const MarkedDay &day, std::int32_t daysLeft) {
    switch (day.kind) {
    case DayKind::Anniversary:
        // The box of the program says "in 1 Tagen" the day before; here it is "morgen", as of
        // every other day.
        return "Ihr habt " + whenText(daysLeft) + " Euren " + IntToStr(day.number) +
               ". Hochzeitstag!";
    case DayKind::Birthday:
        return day.who.name + " hat " + whenText(daysLeft) + " Geburtstag (" +
               (daysLeft == 0 ? "" : "wird ") + IntToStr(day.number) + ")!";
    case DayKind::RoundDay:
        break;
    }
    const std::string count = GroupedDigits(day.number);
    if (day.who.IsCouple())
        return "Ihr seid " + whenText(daysLeft) + " " + count + " Tage verheiratet!";
    return day.who.name + " ist " + whenText(daysLeft) + " " + count + " Tage alt!";
}

} // namespace

void AnniversaryReminder(MessageBoxes &boxes) {
    if (const std::optional<std::string> text = AnniversaryReminderText())
        boxes.show(MessageKind::Information, "Information", *text);
}

std::optional<std::string> AnniversaryReminderText() {
    // Switched off, it says nothing, whoever asks and whatever lead is still stored.
    if (!Haushalt.Warnen)
        return std::nullopt;
    const TDateTime today = Date();
    std::string yearText = FormatDateTime("dd.mm.yyyy", today).substr(6, 4);
    const std::string wedding = FormatDateTime("dd.mm.yyyy", Haushalt.HochDatum);
    const std::string dayAndMonth = wedding.substr(0, 6);

    // This year's anniversary; once it is over, next year's. One today is not over.
    if (today - anniversaryIn(dayAndMonth, yearText) > 0)
        yearText = IntToStr(StrToInt(yearText) + 1);
    const TDateTime anniversary = anniversaryIn(dayAndMonth, yearText);

    const std::int32_t daysLeft = DayCount(anniversary, today);
    const std::int32_t number = StrToInt(yearText) - StrToInt(wedding.substr(6, 4));
    if (daysLeft > Haushalt.Voraus)
        return std::nullopt;
    return reminderText(daysLeft, number);
}

std::vector<std::string> DueReminders(const HouseholdDates &dates, TDateTime today) {
    std::vector<std::string> texts;
    if (!dates.remind || dates.lead < 0)
        return texts;
    std::vector<MarkedDay> days =
        MarkedDays(dates, today, today + dates.lead, YearlyDays::NextOnly);
    std::stable_partition(days.begin(), days.end(),
                          [](const MarkedDay &day) { return day.kind == DayKind::Anniversary; });
    for (const MarkedDay &day : days)
        texts.push_back(dueText(day, DayCount(day.date, today)));
    return texts;
}

} // namespace dorun
