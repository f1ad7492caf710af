// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Number texts: the decimal text, the strict integer reading, the settings file's integer
// reading and the lenient reading of a typed count.
#include "TestTexts.h"
#include "household/Errors.h"
#include "household/Numbers.h"

#include <QTest>

#include <cstdint>
#include <limits>
#include <optional>

using namespace dorun;
using dorun::testing::bytes;
using dorun::testing::errorOf;

namespace {

// Lies outside the result of every valid row, so a row that expects it passes only when
// ReadIntegerText gives up and returns the fallback.
constexpr std::int32_t Fallback = -12345;

} // namespace

class TestNumbers : public QObject {
    Q_OBJECT

  private slots:
    // IntToStr takes 64-bit values. The rows check the sign and both ends, down to the most
    // negative qint64, whose magnitude has no positive counterpart.
    void intToStr_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("0") << qint64(0) << QByteArray("0");
        QTest::newRow("42") << qint64(42) << QByteArray("42");
        QTest::newRow("-3") << qint64(-3) << QByteArray("-3");
        QTest::newRow("int32 max") << qint64(2147483647) << QByteArray("2147483647");
        QTest::newRow("int32 min") << qint64(-2147483648LL) << QByteArray("-2147483648");
        QTest::newRow("int64 min")
            << std::numeric_limits<qint64>::min() << QByteArray("-9223372036854775808");
    }
    void intToStr() {
        QFETCH(qint64, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(IntToStr(value), bytes(expected));
    }

    // StrToInt is the strict reading. Blanks (not tabs) may lead, and one sign may stand directly
    // before the digits. Nothing may follow, only decimal digits count, and the value must fit a
    // 32-bit int. Leading zeros and "-0" are accepted.
    void strToInt_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("expected");
        auto good = [](const char *input, int expected) {
            QTest::newRow(input) << QByteArray(input) << true << expected;
        };
        auto bad = [](const char *name, const char *input) {
            // Invalid rows carry 0 only to fill the column; strToInt checks the error instead.
            QTest::newRow(name) << QByteArray(input) << false << 0;
        };
        good("-3", -3);
        good(" 7", 7);
        good("   +5", 5);
        good("007", 7);
        good("-0", 0);
        good("2147483647", 2147483647);
        good("-2147483648", std::numeric_limits<int>::min());
        bad("empty", "");
        bad("blank", " ");
        bad("plus alone", "+");
        bad("minus alone", "-");
        bad("sign after digit", "7-");
        bad("trailing blank", "7 ");
        bad("blank after sign", "- 7");
        bad("words", "7 Tage");
        bad("letters", "abc");
        bad("hexadecimal", "0x1F");
        bad("dollar", "$1F");
        // One above int max and one below int min are refused rather than wrapped.
        bad("above max", "2147483648");
        bad("below min", "-2147483649");
        bad("many digits", "99999999999999999999999");
        bad("tab", "\t7");
    }
    void strToInt() {
        QFETCH(QByteArray, input);
        QFETCH(bool, valid);
        QFETCH(int, expected);
        const std::string source = bytes(input);
        if (valid) {
            QCOMPARE(StrToInt(source), expected);
            return;
        }
        // A refused text raises EConvertError, whose message quotes the input as given, blanks
        // included.
        QCOMPARE(errorOf<EConvertError>([&] { StrToInt(source); }),
                 QByteArray::fromStdString("'" + source + "' ist kein gültiger Integerwert"));
    }

    // ReadIntegerText is the settings file's reading. "0x" or "0X" followed by hex digits is read
    // as a 32-bit pattern and taken as two's complement, so 0x80000000 gives int min and
    // 0xFFFFFFFF gives -1. Other text is read as a decimal number, as by StrToInt. Anything else
    // yields the given fallback instead of an error.
    void readIntegerText_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("expected");
        QTest::newRow("hex") << QByteArray("0x1F") << 31;
        QTest::newRow("hex upper prefix, lower digits") << QByteArray("0X1f") << 31;
        QTest::newRow("hex leading zeros") << QByteArray("0x00000000001") << 1;
        QTest::newRow("hex max") << QByteArray("0x7FFFFFFF") << 2147483647;
        QTest::newRow("hex two's complement")
            << QByteArray("0x80000000") << std::numeric_limits<int>::min();
        QTest::newRow("hex -1") << QByteArray("0xFFFFFFFF") << -1;
        QTest::newRow("decimal") << QByteArray("-3") << -3;
        QTest::newRow("leading blank") << QByteArray(" 7") << 7;
        QTest::newRow("plus") << QByteArray("+7") << 7;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("leading zero decimal") << QByteArray("0123") << 123;
        QTest::newRow("decimal min")
            << QByteArray("-2147483648") << std::numeric_limits<int>::min();
        QTest::newRow("letters") << QByteArray("abc") << Fallback;
        QTest::newRow("words") << QByteArray("7 Tage") << Fallback;
        QTest::newRow("empty") << QByteArray("") << Fallback;
        QTest::newRow("prefix alone") << QByteArray("0x") << Fallback;
        QTest::newRow("hex beyond 32 bits") << QByteArray("0x100000000") << Fallback;
        QTest::newRow("decimal beyond") << QByteArray("2147483648") << Fallback;
        // A blank or a sign may come before a decimal number but not before the hex prefix, and
        // nothing may follow either form.
        QTest::newRow("blank before prefix") << QByteArray(" 0x1") << Fallback;
        QTest::newRow("sign before prefix") << QByteArray("-0x1") << Fallback;
        QTest::newRow("sign after prefix") << QByteArray("0x-1") << Fallback;
        QTest::newRow("trailing blank hex") << QByteArray("0x1 ") << Fallback;
        QTest::newRow("trailing blank decimal") << QByteArray("1 ") << Fallback;
        QTest::newRow("bad hex digit") << QByteArray("0x1G") << Fallback;
        QTest::newRow("dollar") << QByteArray("$1F") << Fallback;
    }
    void readIntegerText() {
        QFETCH(QByteArray, input);
        QFETCH(int, expected);
        QCOMPARE(ReadIntegerText(bytes(input), Fallback), expected);
    }

    // Val is the lenient reading of a typed count. Leading blanks and an optional sign come first,
    // then digits up to the first other character, which ends the number without error. Text
    // without digits gives 0. "$" starts hex, with no sign allowed before it. A value beyond 32
    // bits gives no value at all.
    void val_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("expected");
        auto row = [](const char *name, const char *input, int expected) {
            QTest::newRow(name) << QByteArray(input) << true << expected;
        };
        auto overflow = [](const char *name, const char *input) {
            QTest::newRow(name) << QByteArray(input) << false << 0;
        };
        row("leading blank", " 12345", 12345);
        row("negative", "-17", -17);
        row("plus", "+17", 17);
        row("trailing blank", "12 ", 12);
        // The sign counts only when the digits run to the end of the text: "-12x" gives 12, not
        // -12.
        row("sign dropped before other character", "-12x", 12);
        row("letter first", "x12", 0);
        row("empty", "", 0);
        row("blanks only", "   ", 0);
        row("sign alone", "-", 0);
        row("blank after sign", "- 5", 0);
        row("hex", "$1F", 31);
        row("hex lower", "$1f", 31);
        row("hex stops at other character", "$1Fz", 31);
        row("dollar alone", "$", 0);
        row("sign before dollar", "-$1F", 0);
        row("hex two's complement", "$FFFFFFFF", -1);
        row("hex leading zeros", "$000000001F", 31);
        row("leading zeros", "0000000000012", 12);
        row("max", "2147483647", 2147483647);
        row("min", "-2147483648", std::numeric_limits<int>::min());
        // Text after a full ten-digit number is ignored, as long as no sign stands before it.
        row("ten digits with trailing text", "2147483647 Tage", 2147483647);
        overflow("above max", "2147483648");
        overflow("below min", "-2147483649");
        // For the same reason "-2147483648x" loses its sign. The remaining 2147483648 does not
        // fit, so no value comes back.
        overflow("min with trailing text loses its sign", "-2147483648x");
        overflow("many digits", "123456789012345678901234567890");
        overflow("hex beyond 32 bits", "$100000000");
    }
    void val() {
        QFETCH(QByteArray, input);
        QFETCH(bool, fits);
        QFETCH(int, expected);
        // has_value() is false on the overflow rows, and only when it is true is the value
        // compared.
        const std::optional<std::int32_t> value = Val(bytes(input));
        QCOMPARE(value.has_value(), fits);
        if (fits)
            QCOMPARE(*value, expected);
    }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
