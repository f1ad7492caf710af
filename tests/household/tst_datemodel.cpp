// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The date model: day numbers, weekdays, the three date patterns and the parsing of date texts.
#include "TestTexts.h"
#include "household/DateModel.h"
#include "household/Errors.h"

#include <QTest>

using namespace dorun;
using dorun::testing::bytes;
using dorun::testing::errorOf;

namespace {

// Restores the short date format a test changes.
class ShortDateFormatScope {
  public:
    // Saves the format in force before replacing it, so the destructor can put it back even when a
    // failed check leaves the test slot early.
    explicit ShortDateFormatScope(std::string format) : saved_(ShortDateFormat) {
        ShortDateFormat = std::move(format);
    }
    ~ShortDateFormatScope() { ShortDateFormat = saved_; }

  private:
    std::string saved_;
};

} // namespace

// A slot ending in _data fills the rows that the slot of the same name then checks one row at a
// time; QTEST_APPLESS_MAIN below runs the tests without a Qt application object.
class TestDateModel : public QObject {
    Q_OBJECT

  private slots:
    void referencePoints_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<double>("dayNumber");
        QTest::addColumn<int>("dayOfWeek");
        QTest::addColumn<QByteArray>("weekdayName");
        // Day numbers count days from 30 December 1899 as day 0, and weekdays run from 1 for
        // Sunday to 7 for Saturday, so 1 January 2000 is day 36526 and weekday 7.
        QTest::newRow("day 0") << 1899 << 12 << 30 << 0.0 << 7 << QByteArray("Samstag");
        QTest::newRow("1 Feb 1960") << 1960 << 2 << 1 << 21947.0 << 2 << QByteArray("Montag");
        QTest::newRow("1 Jan 2000") << 2000 << 1 << 1 << 36526.0 << 7 << QByteArray("Samstag");
        QTest::newRow("5 Mar 2024") << 2024 << 3 << 5 << 45356.0 << 3 << QByteArray("Dienstag");
        QTest::newRow("29 Feb 2000") << 2000 << 2 << 29 << 36585.0 << 3 << QByteArray("Dienstag");
        // Dates before day 0 have negative numbers: 1 January of year 1 is -693593, and 31
        // December 9999 closes the range at 2958465.
        QTest::newRow("first day") << 1 << 1 << 1 << -693593.0 << 2 << QByteArray("Montag");
        QTest::newRow("last day") << 9999 << 12 << 31 << 2958465.0 << 6 << QByteArray("Freitag");
    }
    void referencePoints() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(double, dayNumber);
        QFETCH(int, dayOfWeek);
        QFETCH(QByteArray, weekdayName);

        // Each row checks the round trip: encoding gives the number, decoding it gives back the
        // same year, month and day, and the weekday number and name agree with it.
        QCOMPARE(EncodeDate(year, unsigned(month), unsigned(day)), dayNumber);
        const auto decoded = DecodeDate(dayNumber);
        QCOMPARE(int(decoded.year()), year);
        QCOMPARE(unsigned(decoded.month()), unsigned(month));
        QCOMPARE(unsigned(decoded.day()), unsigned(day));
        QCOMPARE(DayOfWeek(dayNumber), dayOfWeek);
        QCOMPARE(WeekdayName(dayNumber), bytes(weekdayName));
    }

    void weekdayNameOfDay_data() {
        QTest::addColumn<int>("dayOfWeek");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("shortName");
        // Numbers outside 1 to 7 yield empty names rather than an error, as the rows 0, 8 and -1
        // show.
        QTest::newRow("0") << 0 << QByteArray() << QByteArray();
        QTest::newRow("1") << 1 << QByteArray("Sonntag") << QByteArray("So");
        QTest::newRow("2") << 2 << QByteArray("Montag") << QByteArray("Mo");
        QTest::newRow("3") << 3 << QByteArray("Dienstag") << QByteArray("Di");
        QTest::newRow("4") << 4 << QByteArray("Mittwoch") << QByteArray("Mi");
        QTest::newRow("5") << 5 << QByteArray("Donnerstag") << QByteArray("Do");
        QTest::newRow("6") << 6 << QByteArray("Freitag") << QByteArray("Fr");
        QTest::newRow("7") << 7 << QByteArray("Samstag") << QByteArray("Sa");
        QTest::newRow("8") << 8 << QByteArray() << QByteArray();
        QTest::newRow("-1") << -1 << QByteArray() << QByteArray();
    }
    void weekdayNameOfDay() {
        QFETCH(int, dayOfWeek);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, shortName);
        QCOMPARE(WeekdayNameOfDay(dayOfWeek), bytes(name));
        QCOMPARE(ShortWeekdayNameOfDay(dayOfWeek), bytes(shortName));
    }

    // The range holds every moment of its first and its last day.
    void dateRange_data() {
        QTest::addColumn<double>("date");
        QTest::addColumn<bool>("inRange");
        // The fractional part is the time of day: a quarter day before the first day is already
        // outside, while three quarters into the last day is still inside.
        QTest::newRow("first day") << MinDateTime << true;
        QTest::newRow("day before") << MinDateTime - 1 << false;
        QTest::newRow("moment before") << MinDateTime - 0.25 << false;
        QTest::newRow("last day") << MaxDateTime << true;
        QTest::newRow("evening of the last day") << MaxDateTime + 0.75 << true;
        QTest::newRow("day after") << MaxDateTime + 1 << false;
        QTest::newRow("day 0") << 0.0 << true;
    }
    void dateRange() {
        QFETCH(double, date);
        QFETCH(bool, inRange);
        QCOMPARE(IsInDateRange(date), inRange);
    }

    // Leap years every fourth year, but not in a century unless it divides by 400.
    void daysInMonth_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<unsigned>("month");
        QTest::addColumn<unsigned>("days");
        QTest::newRow("January 0001") << 1 << 1u << 31u;
        QTest::newRow("February 2023") << 2023 << 2u << 28u;
        QTest::newRow("February 2024") << 2024 << 2u << 29u;
        // 1900 is a century not divisible by 400, so its February has 28 days, while 2000 divides
        // by 400 and has 29.
        QTest::newRow("February 1900") << 1900 << 2u << 28u;
        QTest::newRow("February 2000") << 2000 << 2u << 29u;
        QTest::newRow("April") << 2024 << 4u << 30u;
        QTest::newRow("December 9999") << 9999 << 12u << 31u;
    }
    void daysInMonth() {
        QFETCH(int, year);
        QFETCH(unsigned, month);
        QFETCH(unsigned, days);
        QCOMPARE(DaysInMonth(year, month), days);
    }

    void formatDateTime_data() {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<double>("date");
        QTest::addColumn<QByteArray>("expected");
        // In the patterns d is the day without padding, dd and mm are two digits, mmmm is the
        // German month name and yyyy is the year in four digits, so year 1 prints as 0001.
        QTest::newRow("long 2000")
            << QByteArray("d. mmmm yyyy") << 36526.0 << QByteArray("1. Januar 2000");
        QTest::newRow("month 2000")
            << QByteArray("mmmm yyyy") << 36526.0 << QByteArray("Januar 2000");
        QTest::newRow("short 2000")
            << QByteArray("dd.mm.yyyy") << 36526.0 << QByteArray("01.01.2000");
        QTest::newRow("long 2024")
            << QByteArray("d. mmmm yyyy") << 45356.0 << QByteArray("5. März 2024");
        QTest::newRow("month 2024")
            << QByteArray("mmmm yyyy") << 45356.0 << QByteArray("März 2024");
        QTest::newRow("short 2024")
            << QByteArray("dd.mm.yyyy") << 45356.0 << QByteArray("05.03.2024");
        QTest::newRow("day 0") << QByteArray("dd.mm.yyyy") << 0.0 << QByteArray("30.12.1899");
        QTest::newRow("year padded")
            << QByteArray("dd.mm.yyyy") << -693593.0 << QByteArray("01.01.0001");
        QTest::newRow("long year 1")
            << QByteArray("d. mmmm yyyy") << -693593.0 << QByteArray("1. Januar 0001");
        QTest::newRow("last day") << QByteArray("d. mmmm yyyy") << 2958465.0
                                  << QByteArray("31. Dezember 9999");
        QTest::newRow("December") << QByteArray("mmmm yyyy") << 2958465.0
                                  << QByteArray("Dezember 9999");
    }
    void formatDateTime() {
        QFETCH(QByteArray, pattern);
        QFETCH(double, date);
        QFETCH(QByteArray, expected);
        QCOMPARE(FormatDateTime(bytes(pattern), date), bytes(expected));
    }

    void dateCaption() {
        // The caption joins the weekday name and the long pattern with a comma, both for a recent
        // day and for day 0.
        QCOMPARE(DateCaption(45356), std::string("Dienstag, 5. März 2024"));
        QCOMPARE(DateCaption(0), std::string("Samstag, 30. Dezember 1899"));
    }

    void monthNames() {
        const char *names[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
        // Each month is formatted from its first day in 2023, and names[month - 1] maps month 1 to
        // index 0.
        for (unsigned month = 1; month <= 12; ++month)
            QCOMPARE(FormatDateTime("mmmm", EncodeDate(2023, month, 1)),
                     std::string(names[month - 1]));
    }

    void dateFollowsTheClock() {
        // FixedToday pins the clock for this scope, so Date() gives the day number of 5 March 2024
        // with no time part.
        const testing::FixedToday today(2024, 3, 5);
        QCOMPARE(Date(), 45356.0);
        QCOMPARE(CurrentYear(), 2024);
    }

    // The system's today follows a change of the time zone while the program runs. Kiribati's
    // UTC+14 is always at least a day ahead of UTC-12.
    void systemDateFollowsTheTimeZone() {
        // Both the value and whether TZ was set are kept, so the restore can unset it again
        // instead of leaving an empty value.
        const QByteArray zone = qgetenv("TZ");
        const bool zoneSet = qEnvironmentVariableIsSet("TZ");
        // In POSIX TZ strings the sign is reversed: UTC+12 is twelve hours behind UTC and UTC-14
        // fourteen hours ahead, 26 hours apart, so today differs by one day or two.
        qputenv("TZ", "UTC+12");
        const TDateTime behind = Date();
        qputenv("TZ", "UTC-14");
        const TDateTime ahead = Date();
        qputenv("TZ", "UTC+12");
        const TDateTime behindAgain = Date();
        // TZ is restored before any check, because a failing check leaves the slot and would
        // otherwise leave the changed zone for the later tests.
        zoneSet ? qputenv("TZ", zone) : qunsetenv("TZ");
        QVERIFY2(ahead - behind >= 1 && ahead - behind <= 2,
                 qPrintable(QString("%1 then %2").arg(behind).arg(ahead)));
        // behindAgain may exceed behind if midnight passed between the calls, but staying below
        // ahead shows the switch back took effect.
        QVERIFY(behindAgain >= behind && behindAgain < ahead);
    }

    void strToDate_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("currentYear");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expected");
        // Good rows expect the day number; bad rows expect the error, their 0.0 is not read, and
        // their current year is 2024 unless given.
        auto good = [](const char *name, const char *input, int year, double expected) {
            QTest::newRow(name) << QByteArray(input) << year << true << expected;
        };
        auto bad = [](const char *name, const char *input, int year = 2024) {
            QTest::newRow(name) << QByteArray(input) << year << false << 0.0;
        };
        good("full", "05.03.2024", 2024, 45356);
        good("leading blank", " 05.03.2024", 2024, 45356);
        good("single digits", "5.3.2024", 2024, 45356);
        // Blanks may stand before and after every number and separator; a tab does not count as a
        // blank, as the tab row shows.
        good("blanks everywhere", "  5 . 3 . 2024  ", 2024, 45356);
        good("settings field with short day", " 5 .3 .2024", 2024, 45356);
        good("leap day", "29.02.2024", 2024, 45351);
        good("leap century", "29.02.2000", 2024, 36585);
        // One separator after the year is allowed, with blanks around it, but two separators, or
        // one with no year after the month, are rejected.
        good("trailing separator", "05.03.2024.", 2024, 45356);
        good("trailing separator and blanks", "05.03.2024 . ", 2024, 45356);
        // Leading zeros of any length are skipped and only the significant digits count, so a year
        // with five of them is rejected even behind zeros.
        good("leading zeros", "0000000005.0003.02024", 2024, 45356);
        // With only day and month the year comes from today, which strToDate pins per row; 29.02
        // is therefore valid in 2024 but not in 2023.
        good("two numbers", "05.03", 2024, 45356);
        good("two numbers, trailing blank", "05.03 ", 2024, 45356);
        good("two numbers, leap day in leap year", "29.02", 2024, 45351);
        // A one- or two-digit year is placed in the century of the current year: with 2024 as
        // today 24 and 70 become 2024 and 2070 (62157), with 1999 24 becomes 1924 (8831).
        good("two-digit year", "05.03.24", 2024, 45356);
        good("two-digit year ahead", "05.03.70", 2024, 62157);
        good("two-digit year 99", "05.03.99", 2099, 72749);
        good("two-digit year, last century", "05.03.24", 1999, 8831);
        // Year 0 and 00 both give 2000 (36526), and 1 and 05 give 2001 and 2005.
        good("year 0", "1.1.0", 2024, 36526);
        good("year 1 is 2001", "1.1.1", 2024, 36892);
        good("year 05 is 2005", "1.1.05", 2024, 38353);
        good("year 00 is 2000", "1.1.00", 2024, 36526);
        good("year 100 stays", "1.1.100", 2024, -657434);
        // Three or four digits are meant as written, as the date fields and the file give them.
        good("year 0001 stays", "1.1.0001", 2024, MinDateTime);
        good("year 050 stays", "15.06.050", 2024, EncodeDate(50, 6, 15));
        good("year 0050 stays", "15.06.0050", 2024, EncodeDate(50, 6, 15));
        good("year 0099 stays", "31.12.0099", 2024, EncodeDate(99, 12, 31));
        good("year 0099, last century", "31.12.0099", 1999, EncodeDate(99, 12, 31));
        good("year 0100", "1.1.0100", 2024, -657434);
        good("last day", "31.12.9999", 2024, 2958465);
        bad("trailing separator without year", "05.03.");
        bad("two trailing separators", "05.03.2024..");
        bad("fifth year digit", "05.03.20245");
        bad("fifth digit after zeros", "05.03.0010000");
        bad("empty", "");
        bad("blanks only", "   ");
        bad("emptied date field", "  .  .    ");
        bad("29 Feb common year", "29.02.2023");
        bad("31 April", "31.04.2024");
        bad("month 13", "05.13.2024");
        bad("day 0", "00.03.2024");
        bad("month 0", "05.00.2024");
        bad("day above 255", "257.01.2024");
        bad("month above 255", "05.256.2024");
        bad("29 Feb 1900", "29.02.1900");
        bad("two numbers, leap day in common year", "29.02", 2023);
        bad("one number", "05");
        bad("one number and separator", "5.");
        bad("leading separator", ".5.3.2024");
        bad("other separator", "05/03/2024");
        bad("sign", "+5.3.2024");
        bad("letter after", "05.03.2024x");
        bad("number after", "05.03.2024 1");
        bad("letter before", "x05.03.2024");
        bad("tab", "\t05.03.2024");
        bad("four numbers", "05.03.2024.1");
        bad("umlaut", "05.03.2024ä");
    }
    void strToDate() {
        QFETCH(QByteArray, input);
        QFETCH(int, currentYear);
        QFETCH(bool, valid);
        QFETCH(double, expected);
        // Today is pinned to 1 June of the row's year, which is the year that two-number input and
        // short years resolve against.
        const testing::FixedToday today(currentYear, 6, 1);
        const std::string source = bytes(input);
        if (valid) {
            QCOMPARE(StrToDate(source), expected);
            return;
        }
        // An invalid text raises EConvertError whose message quotes the input exactly as given,
        // blanks included.
        QCOMPARE(errorOf<EConvertError>([&] { StrToDate(source); }),
                 QByteArray::fromStdString("'" + source + "' ist kein gültiges Datum"));
    }

    // The message repeats the whole text unchanged, trailing separator and empty text included.
    void strToDateMessageNamesTheWholeText() {
        QCOMPARE(errorOf<EConvertError>([] { StrToDate("05.03."); }),
                 QByteArray("'05.03.' ist kein gültiges Datum"));
        QCOMPARE(errorOf<EConvertError>([] { StrToDate(""); }),
                 QByteArray("'' ist kein gültiges Datum"));
    }

    // The short date format sets the order of day, month and year; the inputs use dots even where
    // the format shows a slash or hyphen, so its separator is not demanded.
    void strToDateFieldOrder_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("threeNumbers");
        QTest::addColumn<QByteArray>("twoNumbers");
        QTest::newRow("day first")
            << QByteArray("dd.mm.yy") << QByteArray("05.03.2024") << QByteArray("05.03");
        QTest::newRow("upper case")
            << QByteArray("DD.MM.YYYY") << QByteArray("05.03.2024") << QByteArray("05.03");
        // Month first reads 03.05 as 5 March; with two numbers the missing year is still taken
        // from today.
        QTest::newRow("month first")
            << QByteArray("m/d/yy") << QByteArray("03.05.2024") << QByteArray("03.05");
        QTest::newRow("year first")
            << QByteArray("yyyy-mm-dd") << QByteArray("2024.03.05") << QByteArray("03.05");
        // With the year first a two-digit year is expanded too: 24 becomes 2024, and the day 0005
        // loses its leading zeros.
        QTest::newRow("year first, two digits")
            << QByteArray("yyyy-mm-dd") << QByteArray("24.03.0005") << QByteArray("03.05");
    }
    void strToDateFieldOrder() {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, threeNumbers);
        QFETCH(QByteArray, twoNumbers);
        const ShortDateFormatScope scope(bytes(format));
        // 2024 is today's year here, so the two-number input and the short year both resolve to 5
        // March 2024.
        const testing::FixedToday today(2024, 1, 1);
        QCOMPARE(StrToDate(bytes(threeNumbers)), 45356.0);
        QCOMPARE(StrToDate(bytes(twoNumbers)), 45356.0);
    }
};

QTEST_APPLESS_MAIN(TestDateModel)
#include "tst_datemodel.moc"
