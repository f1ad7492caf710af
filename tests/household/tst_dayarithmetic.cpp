// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Day counts between dates and their decimal texts.
#include "TestTexts.h"
#include "household/DayArithmetic.h"
#include "household/Errors.h"
#include "household/Numbers.h"

#include <QTest>

#include <limits>

using namespace dorun;
using dorun::testing::bytes;
using dorun::testing::errorOf;

namespace {

// Day numbers of 1 February 1960, 1 January 2000 and 5 March 2024, counted from 30 December 1899
// as day 0.
constexpr double Feb1960 = 21947;
constexpr double Jan2000 = 36526;
constexpr double Mar2024 = 45356;

} // namespace

class TestDayArithmetic : public QObject {
    Q_OBJECT

  private slots:
    void dayCount_data() {
        QTest::addColumn<double>("reference");
        QTest::addColumn<double>("date");
        QTest::addColumn<int>("expected");
        // DayCount gives reference minus date in whole days, positive when the date lies before
        // the reference: 36526 - 21947 = 14579.
        QTest::newRow("same day") << Mar2024 << Mar2024 << 0;
        QTest::newRow("day after") << Mar2024 << Mar2024 + 1 << -1;
        QTest::newRow("born 1960, in 2000") << Jan2000 << Feb1960 << 14579;
        QTest::newRow("whole range") << MaxDateTime << MinDateTime << 3652058;
        QTest::newRow("whole range back") << MinDateTime << MaxDateTime << -3652058;
        // Fractions are cut toward zero, not floored: 1.75 gives 1 and -1.75 gives -1.
        QTest::newRow("fraction truncated up") << 1.75 << 0.0 << 1;
        QTest::newRow("fraction truncated down") << 0.0 << 1.75 << -1;
    }
    void dayCount() {
        QFETCH(double, reference);
        QFETCH(double, date);
        QFETCH(int, expected);
        QCOMPARE(DayCount(reference, date), expected);
        // DaysOnDateText gives the same count as decimal text.
        QCOMPARE(DaysOnDateText(reference, date), IntToStr(expected));
    }

    void daysSinceText_data() {
        QTest::addColumn<double>("date");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("today") << Mar2024 << QByteArray("0");
        QTest::newRow("tomorrow") << Mar2024 + 1 << QByteArray("-1");
        QTest::newRow("born 1960") << Feb1960 << QByteArray("23409");
        // With today pinned to 45356, a date of 0 counts every day since day 0.
        QTest::newRow("never loaded") << 0.0 << QByteArray("45356");
    }
    void daysSinceText() {
        QFETCH(double, date);
        QFETCH(QByteArray, expected);
        // Today is pinned, so the reference is 45356: for 1960 that gives 45356 - 21947 = 23409.
        const testing::FixedToday today(2024, 3, 5);
        QCOMPARE(DaysSinceText(date), bytes(expected));
    }

    // A count that does not fit 32 bits is the floating-point error, not a wrapped number.
    void dayCountOutside32Bits_data() {
        QTest::addColumn<double>("reference");
        QTest::addColumn<double>("date");
        // 2147483648 is one above the largest 32-bit int, and 0 - 2147483649 is one below the
        // smallest; NaN gives no count at all.
        QTest::newRow("one above max") << 2147483648.0 << 0.0;
        QTest::newRow("one below min") << 0.0 << 2147483649.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }
    void dayCountOutside32Bits() {
        QFETCH(double, reference);
        QFETCH(double, date);
        QCOMPARE(errorOf<EInvalidOp>([&] { DayCount(reference, date); }),
                 QByteArray("Fehler bei Gleitkomma-Operation"));
    }
};

QTEST_APPLESS_MAIN(TestDayArithmetic)
#include "tst_dayarithmetic.moc"
