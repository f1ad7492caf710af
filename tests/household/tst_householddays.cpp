// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The household's days outside the windows: who is counted, the days worth marking (birthdays,
// the anniversary, round days; 29 February), and what the login reminder says of them.
#include "household/DateModel.h"
#include "household/HouseholdDays.h"
#include "household/ProfileText.h"
#include "household/Reminder.h"

#include <QStringList>
#include <QTest>

#include <limits>

using namespace dorun;

namespace {

// Converts a QDate to the model's TDateTime through EncodeDate, so the rows can give days as plain
// {year, month, day} triples.
TDateTime dayOf(QDate date) {
    return EncodeDate(date.year(), unsigned(date.month()), unsigned(date.day()));
}

// Reads the household straight from settings text through ProfileText, so no file is written; an
// empty text gives an empty household, as the "no file" row shows.
HouseholdDates householdOf(const QString &ini) {
    return ReadHouseholdDates(ProfileText(ini.toStdString()));
}

// Anna, born 04.06.1969, 20,000 days old on 07.03.2024; the couple, married 19.10.1996,
// 10,000 days on 06.03.2024.
const QString Anna = "[Namen]\nName1=Anna\nDatum1=04.06.1969\n";
constexpr const char *Married = "19.10.1996";

// The reminder on with the lead, and the wedding date ("": none stored).
QString reminder(const char *wedding, int lead) {
    // Warnen=1 turns the reminder on and Voraus is the lead in days. With an empty wedding the
    // line reads "Datum=", and the couple is then left uncounted, as the "no wedding date" rows
    // show.
    return QString("[Hochzeit]\nDatum=%1\nWarnen=1\nVoraus=%2\n").arg(wedding).arg(lead);
}

} // namespace

// Each data function feeds rows to the slot of the same name, which reads the household from the
// row's settings text and compares what comes out.
class TestHouseholdDays : public QObject {
    Q_OBJECT

  private slots:
    // Who is counted: named persons with a readable birth date, in their order, then the couple
    // with a readable wedding date; a date that is no date is told and stops nothing else.
    void readHouseholdDates_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QStringList>("counted"); // "person name dd.mm.yyyy"
        QTest::addColumn<QStringList>("unreadable");
        // Carla's unpadded "5.3.2001" comes back padded. The marker before Dora's date becomes a
        // blank in readHouseholdDates, so a blank before a date does not stop it being read. The
        // couple comes last, as person 0 without a name.
        QTest::newRow("everybody")
            << "[Namen]\nName1=Anna\nDatum1=04.06.1969\nName2=Bernd\nDatum2=29.02.1972\n"
               "Name3=Carla\nDatum3=5.3.2001\nName4=Dora\nDatum4=␣01.01.2010\n"
               "[Hochzeit]\nDatum=19.10.1996\n"
            << QStringList{"1 Anna 04.06.1969", "2 Bernd 29.02.1972", "3 Carla 05.03.2001",
                           "4 Dora 01.01.2010", "0  19.10.1996"}
            << QStringList{};
        // Name1 is empty and Name2 is absent, so neither is counted, and their dates, even "kein
        // Datum", bring no message.
        QTest::newRow("absent persons give nothing, whatever their date")
            << "[Namen]\nName1=\nDatum1=04.06.1969\nDatum2=kein Datum\nName3=Carla\n"
               "Datum3=05.03.2001\n[Hochzeit]\nDatum=19.10.1996\n"
            << QStringList{"3 Carla 05.03.2001", "0  19.10.1996"} << QStringList{};
        // Anna's 31 February and Bernd's missing date each give a message and leave that person
        // out. The quoted blanks of an emptied date field do the same for the wedding. Carla is
        // still counted.
        QTest::newRow("dates that are no dates stop nothing")
            << "[Namen]\nName1=Anna\nDatum1=31.02.1970\nName2=Bernd\nName3=Carla\n"
               "Datum3=05.03.2001\n[Hochzeit]\nDatum=\"  .  .    \"\n"
            << QStringList{"3 Carla 05.03.2001"}
            << QStringList{"'31.02.1970' ist kein gültiges Datum", "'' ist kein gültiges Datum",
                           "'  .  .    ' ist kein gültiges Datum"};
        QTest::newRow("no wedding date: no couple")
            << Anna << QStringList{"1 Anna 04.06.1969"} << QStringList{};
        QTest::newRow("no file") << "" << QStringList{} << QStringList{};
    }
    void readHouseholdDates() {
        QFETCH(QString, ini);
        QFETCH(QStringList, counted);
        QFETCH(QStringList, unreadable);
        const HouseholdDates dates = householdOf(ini.replace("␣", " "));
        QStringList read;
        // Each counted one becomes "person name date". The couple has person 0 and an empty name,
        // so two blanks stand in a row.
        for (const Counted &who : dates.counted)
            read << QString("%1 %2 %3")
                        .arg(who.person)
                        .arg(QString::fromStdString(who.name),
                             QString::fromStdString(FormatDateTime("dd.mm.yyyy", who.since)));
        QCOMPARE(read, counted);
        QStringList messages;
        for (const std::string &message : dates.unreadable)
            messages << QString::fromStdString(message);
        QCOMPARE(messages, unreadable);
    }

    // Warnen=2 does not turn the reminder on. The lead is read as the settings file's integer, so
    // 0x1F gives 31, and a negative lead is kept as it stands.
    void reminderSettings() {
        const HouseholdDates on = householdOf(reminder("", -3));
        QVERIFY(on.remind);
        QCOMPARE(on.lead, -3);
        const HouseholdDates off = householdOf("[Hochzeit]\nWarnen=2\nVoraus=0x1F\n");
        QVERIFY(!off.remind);
        QCOMPARE(off.lead, 31);
    }

    // Every birthday in a span: 29 February on 28 February in common years, as the reminder
    // has it; numbered from the first birthday.
    void everyYearlyDay() {
        // The span 2024 to 2030 holds two leap years. In the other years the birthday falls on 28
        // February, while the number keeps counting the years.
        const HouseholdDates dates = householdOf("[Namen]\nName1=Bernd\nDatum1=29.02.2000\n");
        QStringList days;
        for (const MarkedDay &day :
             MarkedDays(dates, dayOf({2024, 1, 1}), dayOf({2030, 12, 31}), YearlyDays::Every)) {
            // MarkedDays also gives round days; only birthdays are kept here.
            if (day.kind == DayKind::Birthday)
                days << QString::fromStdString(FormatDateTime("dd.mm.yyyy", day.date)) + " " +
                            QString::number(day.number);
        }
        QCOMPARE(days,
                 (QStringList{"29.02.2024 24", "28.02.2025 25", "28.02.2026 26", "28.02.2027 27",
                              "29.02.2028 28", "28.02.2029 29", "28.02.2030 30"}));
        // From the day of birth to 27.02.2001 nothing is marked. The day of birth is no birthday,
        // and the first birthday, 28.02.2001, lies one day past the span.
        QCOMPARE(
            MarkedDays(dates, dayOf({2000, 2, 29}), dayOf({2001, 2, 27}), YearlyDays::Every).size(),
            std::size_t(0));
    }

    // What the login reminder says, from the settings file's text to the texts: the next
    // anniversary first, then each person's next birthday and the round days in date order.
    void dueReminders_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("expected");
        // Each row gives the settings text, the day the reminder runs, and the texts it should
        // give, in order.
        const auto row = [](const char *name, const QString &ini, QDate today,
                            QStringList expected) {
            QTest::newRow(name) << ini << today << expected;
        };
        // On 07.03.2024 Anna is 20,000 days old. Lead 0 reports only what falls today, and the
        // couple's 10,000th day was yesterday, so it is not told.
        row("round day today, lead 0", Anna + reminder(Married, 0), {2024, 3, 7},
            {"Anna ist heute 20.000 Tage alt!"});
        row("marriage today and a person tomorrow", Anna + reminder(Married, 1), {2024, 3, 6},
            {"Ihr seid heute 10.000 Tage verheiratet!", "Anna ist morgen 20.000 Tage alt!"});
        // On 04.03.2024 the couple's day (06.03.) is 2 days ahead and Anna's (07.03.) is 3 days
        // ahead. With lead 3 both are told, the earlier one first.
        row("in days, in date order", Anna + reminder(Married, 3), {2024, 3, 4},
            {"Ihr seid in 2 Tagen 10.000 Tage verheiratet!",
             "Anna ist in 3 Tagen 20.000 Tage alt!"});
        // Lead 2 reaches 06.03. but not 07.03.: a day exactly at the lead is told, and one beyond
        // it is not.
        row("just beyond the lead", Anna + reminder(Married, 2), {2024, 3, 4},
            {"Ihr seid in 2 Tagen 10.000 Tage verheiratet!"});
        // Lead 2000 from 06.03.2024. The 28th anniversary (2024−1996), on 19.10.2024, is
        // 25+30+31+30+31+31+30+19 = 227 days ahead, yet it stands first. Anna's birthday on
        // 04.06.2024 is 25+30+31+4 = 90 days ahead. Her 2025 birthday, though also within the
        // lead, is not told, while round days come every 1,000 days.
        row("the anniversary first, each yearly day once", Anna + reminder(Married, 2000),
            {2024, 3, 6},
            {"Ihr habt in 227 Tagen Euren 28. Hochzeitstag!",
             "Ihr seid heute 10.000 Tage verheiratet!", "Anna ist morgen 20.000 Tage alt!",
             "Anna hat in 90 Tagen Geburtstag (wird 55)!",
             "Ihr seid in 1000 Tagen 11.000 Tage verheiratet!",
             "Anna ist in 1001 Tagen 21.000 Tage alt!",
             "Ihr seid in 2000 Tagen 12.000 Tage verheiratet!"});
        // The program's box says "in 1 Tagen" of the anniversary; the notification "morgen".
        row("the anniversary tomorrow", Anna + reminder(Married, 1), {2024, 10, 18},
            {"Ihr habt morgen Euren 28. Hochzeitstag!"});
        row("birthday today", Anna + reminder("", 0), {2024, 6, 4},
            {"Anna hat heute Geburtstag (55)!"});
        row("birthday tomorrow", Anna + reminder("", 1), {2024, 6, 3},
            {"Anna hat morgen Geburtstag (wird 55)!"});
        row("birthday in days", Anna + reminder("", 3), {2024, 6, 1},
            {"Anna hat in 3 Tagen Geburtstag (wird 55)!"});
        row("birthday beyond the lead", Anna + reminder("", 2), {2024, 6, 1}, {});
        // A negative lead tells nothing, not even what falls today, and the lowest int does the
        // same.
        row("negative lead: not even on the day", Anna + reminder(Married, -1), {2024, 6, 4}, {});
        row("lowest lead", Anna + reminder("", std::numeric_limits<int>::min()), {2024, 6, 4}, {});
        // Warnen=0 turns the reminder off, whatever the lead.
        row("reminder off", Anna + "[Hochzeit]\nDatum=19.10.1996\nWarnen=0\nVoraus=400\n",
            {2024, 6, 4}, {});
        row("no wedding date: neither anniversary nor marriage days", Anna + reminder("", 1),
            {2024, 3, 6}, {"Anna ist morgen 20.000 Tage alt!"});
        // Person 1 has no name, so only Bernd is told. He was born a day after Anna, so his
        // 20,000th day is 08.03.2024.
        row("an absent person is never announced",
            "[Namen]\nName1=\nDatum1=04.06.1969\nName2=Bernd\nDatum2=05.06.1969\n" +
                reminder("", 1),
            {2024, 3, 7}, {"Bernd ist morgen 20.000 Tage alt!"});
        // Anna's 31.02.1970 is no date, so she is left out and Bernd is still told.
        row("a date that is no date stops nothing",
            "[Namen]\nName1=Anna\nDatum1=31.02.1970\nName2=Bernd\nDatum2=05.06.1969\n" +
                reminder("", 1),
            {2024, 3, 7}, {"Bernd ist morgen 20.000 Tage alt!"});
        // Anna and Dora share the wedding date, so all three reach 10,000 days on 06.03.2024.
        // Persons come in their numbered order (Bernd, person 2, has no round day then), and the
        // marriage comes last.
        row("one day: persons in order, then the marriage",
            "[Namen]\nName1=Anna\nDatum1=19.10.1996\nName2=Bernd\nDatum2=04.06.1969\n"
            "Name4=Dora\nDatum4=19.10.1996\n" +
                reminder(Married, 0),
            {2024, 3, 6},
            {"Anna ist heute 10.000 Tage alt!", "Dora ist heute 10.000 Tage alt!",
             "Ihr seid heute 10.000 Tage verheiratet!"});
        // Today is Anna's day of birth: day 0 is neither a round day nor a birthday.
        row("the day of birth is neither birthday nor round day", Anna + reminder("", 0),
            {1969, 6, 4}, {});
        // Born 10.03.2024, four days after 06.03.2024. The first birthday, 10.03.2025, is 4+365 =
        // 369 days away, on which she turns 1. She is 1,000 days old in 4+1000 = 1004 days,
        // exactly at the lead.
        row("born after today", "[Namen]\nName1=Anna\nDatum1=10.03.2024\n" + reminder("", 1004),
            {2024, 3, 6},
            {"Anna hat in 369 Tagen Geburtstag (wird 1)!",
             "Anna ist in 1004 Tagen 1.000 Tage alt!"});
        // Born 01.01.0001: the calendar reaches back to year 1, and the count is written with dots
        // between thousands.
        row("a million days", "[Namen]\nName1=Anna\nDatum1=01.01.0001\n" + reminder("", 0),
            {2738, 11, 29}, {"Anna ist heute 1.000.000 Tage alt!"});
        // 01.01.9980 + 7,000 days is 02.03.9999; 8,000 days and the birthday in 10000 would
        // lie beyond the calendar.
        row("end of the date range",
            "[Namen]\nName1=Anna\nDatum1=01.01.9980\n" +
                reminder("", std::numeric_limits<int>::max()),
            {9999, 3, 1}, {"Anna ist morgen 7.000 Tage alt!"});
        // 29 February: 28 February stands for it in common years.
        const QString leapling = "[Namen]\nName1=Bernd\nDatum1=29.02.2000\n";
        // 2023 is a common year, so 28.02. stands for the 29th and the 23rd birthday is told on
        // it.
        row("29.02., common year, on 28.02.", leapling + reminder("", 0), {2023, 2, 28},
            {"Bernd hat heute Geburtstag (23)!"});
        row("29.02., common year, the day before", leapling + reminder("", 1), {2023, 2, 27},
            {"Bernd hat morgen Geburtstag (wird 23)!"});
        // From 01.03.2023 the next birthday is 29.02.2024, 365 days on, because 2024 has its own
        // 29 February.
        row("29.02., common year, 01.03. looks to the leap year", leapling + reminder("", 365),
            {2023, 3, 1}, {"Bernd hat in 365 Tagen Geburtstag (wird 24)!"});
        // In a leap year 28.02. is an ordinary day before the birthday.
        row("29.02., leap year, on 28.02.", leapling + reminder("", 1), {2024, 2, 28},
            {"Bernd hat morgen Geburtstag (wird 24)!"});
        row("29.02., leap year, on the day", leapling + reminder("", 0), {2024, 2, 29},
            {"Bernd hat heute Geburtstag (24)!"});
        // The anniversary also moves to 28.02. in a common year. With no Voraus line, a day that
        // falls today is still told.
        row("wedding on 29.02., common year", "[Hochzeit]\nDatum=29.02.2000\nWarnen=1\n",
            {2023, 2, 28}, {"Ihr habt heute Euren 23. Hochzeitstag!"});
    }
    void dueReminders() {
        QFETCH(QString, ini);
        QFETCH(QDate, today);
        QFETCH(QStringList, expected);
        QStringList texts;
        // DueReminders takes the household and today and gives the finished texts in the order
        // they are shown.
        for (const std::string &text : DueReminders(householdOf(ini), dayOf(today)))
            texts << QString::fromStdString(text);
        QCOMPARE(texts, expected);
    }
};

QTEST_APPLESS_MAIN(TestHouseholdDays)
#include "tst_householddays.moc"
