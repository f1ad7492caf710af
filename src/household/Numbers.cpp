// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/Numbers.h"

#include "household/Errors.h"

#include <limits>

namespace dorun {

namespace {

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
// Above this any further digit leaves every 32-bit range, signed or unsigned.
constexpr std::uint64_t DigitsCap = 0xFFFFFFFFull;

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int digitValue(char c, int base) {
    return base == 16 ? hexDigitValue(c) : (isDecimalDigit(c) ? c - '0' : -1);
}

// A run of digits in the given base from pos on. The value saturates just above 32 bits, so
// any count of digits is read without overflow; `overflow` tells that the value left 32 bits.
struct DigitRun {
    std::uint64_t value = 0;
    std::size_t count = 0;
    bool overflow = false;
};

DigitRun readDigits(std::string_view text, std::size_t pos, int base) {
    DigitRun run;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text[pos], base);
        if (digit < 0)
            break;
        ++run.count;
        if (!run.overflow) {
            run.value = run.value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            run.overflow = run.value > DigitsCap;
        }
    }
    return run;
}

std::size_t skipBlanks(std::string_view text, std::size_t pos = 0) {
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos;
}

// The 32 bits of an unsigned value read as two's complement.
std::int32_t twosComplement(std::uint64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Leading blanks, an optional sign, then only digits, within the signed 32-bit range.
std::optional<std::int32_t> readDecimal(std::string_view text) {
    std::size_t pos = skipBlanks(text);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const DigitRun run = readDigits(text, pos, 10);
    if (run.count == 0 || pos + run.count != text.size() || run.overflow)
        return std::nullopt;
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(run.value) : static_cast<std::int64_t>(run.value);
    if (value < Int32Min || value > Int32Max)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// "0x" or "0X" at the very start, then only hexadecimal digits, within 32 bits.
std::optional<std::int32_t> readHexadecimal(std::string_view text) {
    const DigitRun run = readDigits(text, 2, 16);
    if (run.count == 0 || 2 + run.count != text.size() || run.overflow)
        return std::nullopt;
    return twosComplement(run.value);
}

bool hasHexPrefix(std::string_view text) {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

} // namespace

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

std::string GroupedDigits(std::int64_t value) {
    const std::string digits = IntToStr(value < 0 ? -value : value);
    std::string grouped = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += '.';
        grouped += digits[i];
    }
    return grouped;
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = readDecimal(text))
        return *value;
    throw NotAnIntegerError(text);
}

EConvertError NotAnIntegerError(std::string_view text) {
    return EConvertError("'" + std::string(text) + "' ist kein gültiger Integerwert");
}

std::int32_t ReadIntegerText(std::string_view text, std::int32_t fallback) {
    const auto value = hasHexPrefix(text) ? readHexadecimal(text) : readDecimal(text);
    return value.value_or(fallback);
}

std::optional<std::int32_t> Val(std::string_view text) {
    std::size_t pos = skipBlanks(text);
    bool negative = false;
    int base = 10;
    if (pos < text.size()) {
        if (text[pos] == '+' || text[pos] == '-') {
            negative = text[pos] == '-';
            ++pos;
        } else if (text[pos] == '$') {
            base = 16;
            ++pos;
        }
    }
    const DigitRun run = readDigits(text, pos, base);
    if (run.count == 0)
        return 0;
    if (run.overflow)
        return std::nullopt;
    if (base == 16)
        return twosComplement(run.value);
    // The sign counts only when the digits run to the end of the text.
    const bool toEnd = pos + run.count == text.size();
    const std::int64_t value = negative && toEnd ? -static_cast<std::int64_t>(run.value)
                                                 : static_cast<std::int64_t>(run.value);
    if (value < Int32Min || value > Int32Max)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace dorun
