// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The round days: every 1,000 days of a named person and of the marriage within the lead, in
// date order, with their German texts.
#include "household/DateModel.h"
#include "household/Haushalt.h"
#include "household/RoundDays.h"

#include <QStringList>
#include <QTest>

#include <limits>

using namespace dorun;

namespace {

// Turns a Qt date into the day value the household record stores, so births, wedding and today all
// pass through the same EncodeDate and can be compared as day counts.
TDateTime dayOf(QDate date) {
    return EncodeDate(date.year(), unsigned(date.month()), unsigned(date.day()));
}

} // namespace

// Each row builds a fresh household from its names, births, wedding and lead. It then asks
// RoundDaysDue for the round days and compares their German texts, in the order returned, against
// the expected list.
class TestRoundDays : public QObject {
    Q_OBJECT

  private slots:
    void roundDaysDue_data() {
        QTest::addColumn<QStringList>("names"); // persons 1.., "" for an absent one
        QTest::addColumn<QList<QDate>>("births");
        QTest::addColumn<QDate>("wedding"); // invalid: no wedding date stored
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("lead");
        QTest::addColumn<QStringList>("expected");
        const QStringList anna{"Anna"};
        const QList<QDate> born1969{{1969, 6, 4}};
        const QDate married(1996, 10, 19);
        // Every row goes through this lambda, so all rows list their columns in the same order as
        // the addColumn calls above.
        auto row = [&](const char *name, QStringList names, QList<QDate> births, QDate wedding,
                       QDate today, int lead, QStringList expected) {
            QTest::newRow(name) << names << births << wedding << today << lead << expected;
        };
        // 04.06.1969 + 20,000 days is 07.03.2024; 19.10.1996 + 10,000 days is 06.03.2024.
        row("person today, lead 0", anna, born1969, married, {2024, 3, 7}, 0,
            {"Anna ist heute 20.000 Tage alt!"});
        // With lead 0 only today counts, so Anna's 20,000th day on 07.03 stays out.
        row("marriage today, lead 0", anna, born1969, married, {2024, 3, 6}, 0,
            {"Ihr seid heute 10.000 Tage verheiratet!"});
        // Lead 1 reaches 07.03: today's text says "heute" and tomorrow's says "morgen".
        row("tomorrow", anna, born1969, married, {2024, 3, 6}, 1,
            {"Ihr seid heute 10.000 Tage verheiratet!", "Anna ist morgen 20.000 Tage alt!"});
        // From 04.03 the marriage falls in 2 days (06.03) and Anna in 3 (07.03), so the nearer one
        // comes first, whoever it belongs to.
        row("in days, in date order", anna, born1969, married, {2024, 3, 4}, 3,
            {"Ihr seid in 2 Tagen 10.000 Tage verheiratet!",
             "Anna ist in 3 Tagen 20.000 Tage alt!"});
        // Lead 2 ends at 06.03, so Anna's day 3 days out is left out; a round day exactly at the
        // lead's end is kept.
        row("just beyond the lead", anna, born1969, married, {2024, 3, 4}, 2,
            {"Ihr seid in 2 Tagen 10.000 Tage verheiratet!"});
        // From 08.03 the marriage's 11,000th day is 998 days away (06.03 plus 1000, less 2) and
        // Anna's 21,000th is 999 days away, so lead 997 finds neither.
        row("the day after", anna, born1969, married, {2024, 3, 8}, 997, {});
        row("the next thousand", anna, born1969, married, {2024, 3, 8}, 998,
            {"Ihr seid in 998 Tagen 11.000 Tage verheiratet!"});
        // Marriage rounds fall at 0, 1000 and 2000 days and Anna's at 1 and 1001, while 2001 is
        // out of reach. The day offset has no thousands dot, but the round count does.
        row("several thousands each", anna, born1969, married, {2024, 3, 6}, 2000,
            {"Ihr seid heute 10.000 Tage verheiratet!", "Anna ist morgen 20.000 Tage alt!",
             "Ihr seid in 1000 Tagen 11.000 Tage verheiratet!",
             "Anna ist in 1001 Tagen 21.000 Tage alt!",
             "Ihr seid in 2000 Tagen 12.000 Tage verheiratet!"});
        // A lead below zero gives nothing, not even the marriage round day that falls today.
        row("negative lead", anna, born1969, married, {2024, 3, 6}, -1, {});
        row("lowest lead", anna, born1969, married, {2024, 3, 6}, std::numeric_limits<int>::min(),
            {});
        // An invalid wedding leaves HochDatum unset and passes false to RoundDaysDue, so only
        // Anna's day can appear.
        row("no wedding date stored", anna, born1969, QDate(), {2024, 3, 6}, 1,
            {"Anna ist morgen 20.000 Tage alt!"});
        // Person 1 would be 20,000 days old today, but has no name, so only Bernd's day (born a
        // day later, so tomorrow) is listed.
        row("an absent person is never announced", {"", "Bernd"}, {{1969, 6, 4}, {1969, 6, 5}},
            QDate(), {2024, 3, 7}, 1, {"Bernd ist morgen 20.000 Tage alt!"});
        // Anna, Dora and the marriage all reach 10,000 today, and Bernd's 20,000th is tomorrow,
        // outside lead 0. On the same day, persons come in number order and the marriage comes
        // last.
        row("one day: persons in order, then the marriage", {"Anna", "Bernd", "", "Dora"},
            {{1996, 10, 19}, {1969, 6, 4}, {1996, 10, 19}, {1996, 10, 19}}, married, {2024, 3, 6},
            0,
            {"Anna ist heute 10.000 Tage alt!", "Dora ist heute 10.000 Tage alt!",
             "Ihr seid heute 10.000 Tage verheiratet!"});
        // Day 0 is not a round day, and the 1,000th lies 1000 days away, one beyond lead 999.
        row("the day of birth is no round day", anna, {{2024, 3, 6}}, QDate(), {2024, 3, 6}, 999,
            {});
        // Born four days after today, the 1,000th day is 4 + 1000 = 1004 days away: a future birth
        // still counts.
        row("born after today", anna, {{2024, 3, 10}}, QDate(), {2024, 3, 6}, 1004,
            {"Anna ist in 1004 Tagen 1.000 Tage alt!"});
        // Counts of a million or more get a dot for each group of three digits.
        row("a million days", anna, {{1, 1, 1}}, QDate(), {2738, 11, 29}, 0,
            {"Anna ist heute 1.000.000 Tage alt!"});
        // 01.01.9980 + 7,000 days is 02.03.9999; 8,000 days would lie beyond 9999.
        row("end of the date range", anna, {{9980, 1, 1}}, QDate(), {9999, 3, 1},
            std::numeric_limits<int>::max(), {"Anna ist morgen 7.000 Tage alt!"});
    }
    void roundDaysDue() {
        QFETCH(QStringList, names);
        QFETCH(QList<QDate>, births);
        QFETCH(QDate, wedding);
        QFETCH(QDate, today);
        QFETCH(int, lead);
        QFETCH(QStringList, expected);
        THaushalt haushalt;
        // Persons are numbered from 1, so the row's lists are read at person - 1. births must be
        // at least as long as names.
        for (int person = 1; person <= names.size(); ++person) {
            PersonName(haushalt, person) = names[person - 1].toStdString();
            PersonBirthDate(haushalt, person) = dayOf(births[person - 1]);
        }
        // Without a valid wedding, HochDatum keeps the THaushalt default, and the flag below tells
        // RoundDaysDue to skip the marriage.
        if (wedding.isValid())
            haushalt.HochDatum = dayOf(wedding);
        haushalt.Voraus = lead;

        QStringList texts;
        // The texts are compared in the order RoundDaysDue returns, so the rows fix both the date
        // order and the order within one day.
        for (const RoundDay &day : RoundDaysDue(haushalt, dayOf(today), wedding.isValid()))
            texts << QString::fromStdString(RoundDayText(day));
        QCOMPARE(texts, expected);
    }
};

// The appless main creates no application object; these tests need only the household functions.
QTEST_APPLESS_MAIN(TestRoundDays)
#include "tst_rounddays.moc"
