// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Day counts between dates and their decimal texts.
#include "TestSupport.h"
#include "household/DayArithmetic.h"
#include "household/Errors.h"
#include "household/Numbers.h"

#include <QTest>

#include <limits>

using namespace dorun;

namespace {

std::string text(const QByteArray &bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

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
        QTest::newRow("same day") << Mar2024 << Mar2024 << 0;
        QTest::newRow("day after") << Mar2024 << Mar2024 + 1 << -1;
        QTest::newRow("born 1960, in 2000") << Jan2000 << Feb1960 << 14579;
        QTest::newRow("whole range") << MaxDateTime << MinDateTime << 3652058;
        QTest::newRow("whole range back") << MinDateTime << MaxDateTime << -3652058;
        QTest::newRow("fraction truncated up") << 1.75 << 0.0 << 1;
        QTest::newRow("fraction truncated down") << 0.0 << 1.75 << -1;
    }
    void dayCount() {
        QFETCH(double, reference);
        QFETCH(double, date);
        QFETCH(int, expected);
        QCOMPARE(DayCount(reference, date), expected);
        QCOMPARE(DaysOnDateText(reference, date), IntToStr(expected));
    }

    void daysSinceText_data() {
        QTest::addColumn<double>("date");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("today") << Mar2024 << QByteArray("0");
        QTest::newRow("tomorrow") << Mar2024 + 1 << QByteArray("-1");
        QTest::newRow("born 1960") << Feb1960 << QByteArray("23409");
        QTest::newRow("never loaded") << 0.0 << QByteArray("45356");
    }
    void daysSinceText() {
        QFETCH(double, date);
        QFETCH(QByteArray, expected);
        const testing::FixedToday today(2024, 3, 5);
        QCOMPARE(DaysSinceText(date), text(expected));
    }

    void shiftedDaysText_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("own");
        QTest::addColumn<double>("other");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("10000 days after 1960")
            << 10000 << Feb1960 << Jan2000 << QByteArray("-4579");
        QTest::newRow("n zero is the plain count")
            << 0 << Jan2000 << Feb1960 << QByteArray("14579");
        QTest::newRow("negative n") << -5 << Mar2024 << Mar2024 << QByteArray("-5");
        QTest::newRow("max stays in range")
            << std::numeric_limits<int>::max() << 0.0 << 0.0 << QByteArray("2147483647");
        // n + own leaves 32 bits, subtracting other brings it back: done in double.
        QTest::newRow("intermediate beyond 32 bits")
            << std::numeric_limits<int>::max() << Mar2024 << Mar2024 << QByteArray("2147483647");
        QTest::newRow("min stays in range")
            << std::numeric_limits<int>::min() << Jan2000 << Jan2000 << QByteArray("-2147483648");
    }
    void shiftedDaysText() {
        QFETCH(int, n);
        QFETCH(double, own);
        QFETCH(double, other);
        QFETCH(QByteArray, expected);
        QCOMPARE(ShiftedDaysText(n, own, other), text(expected));
    }

    void shiftedDaysTextAtZeroEqualsDaysOnDateText() {
        const double dates[] = {MinDateTime, Feb1960, 0, Jan2000, Mar2024, MaxDateTime};
        for (double own : dates)
            for (double other : dates)
                QCOMPARE(ShiftedDaysText(0, own, other), DaysOnDateText(own, other));
    }

    void shiftedDaysTextOutside32Bits_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("own");
        QTest::addColumn<double>("other");
        QTest::newRow("one above max") << std::numeric_limits<int>::max() << 1.0 << 0.0;
        QTest::newRow("ten-digit count, later birth") << 2147480000 << Mar2024 << Feb1960;
        QTest::newRow("one below min") << std::numeric_limits<int>::min() << 0.0 << 1.0;
        QTest::newRow("far below") << -2147480000 << MinDateTime << MaxDateTime;
    }
    void shiftedDaysTextOutside32Bits() {
        QFETCH(int, n);
        QFETCH(double, own);
        QFETCH(double, other);
        try {
            const std::string result = ShiftedDaysText(n, own, other);
            QFAIL(("gave a text: " + result).c_str());
        } catch (const EInvalidOp &error) {
            QCOMPARE(std::string(error.what()), std::string("Fehler bei Gleitkomma-Operation"));
        }
    }
};

QTEST_APPLESS_MAIN(TestDayArithmetic)
#include "tst_dayarithmetic.moc"
