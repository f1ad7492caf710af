// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The three integer readings on any bytes, each against a plain reference built on the C
// library's strtoll/strtoull: StrToInt, the settings file's ReadIntegerText and Val.
#include "household/Errors.h"
#include "household/Numbers.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

using namespace dorun;

namespace {

// Fuzzes three integer readers against plain references and aborts on any mismatch: StrToInt must
// agree with referenceDecimal, ReadIntegerText with the settings reference, and Val with
// referenceVal. The settings reference has no value for text it rejects, so it stands in Fallback,
// which is what ReadIntegerText is given for such text. When four or more bytes arrive, their
// first four also form a 32-bit value whose IntToStr text must read back as that value through all
// three readers.
constexpr std::int32_t Fallback = 424242;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A start at or past the end gives 0, since the bound is checked before each character is read.
std::size_t countWhile(std::string_view text, std::size_t pos, bool (*accept)(char)) {
    std::size_t count = 0;
    while (pos + count < text.size() && accept(text[pos + count]))
        ++count;
    return count;
}

// The value of a run of digits, empty when it leaves 64 bits.
std::optional<std::uint64_t> digitsValue(std::string_view digits, int base) {
    // strtoull needs a NUL-terminated string, which a string_view need not be. errno is cleared
    // first because strtoull sets it only on overflow.
    const std::string copy(digits);
    errno = 0;
    const unsigned long long value = std::strtoull(copy.c_str(), nullptr, base);
    if (errno == ERANGE)
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> toInt32(std::int64_t value) {
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> referenceDecimal(std::string_view text) {
    // Only leading blanks, one optional sign and digits running to the very end are accepted. For
    // example, "  -12" gives -12, while "-12 " and "+" give nothing.
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return std::nullopt;
    std::size_t signLength = (text[pos] == '+' || text[pos] == '-') ? 1 : 0;
    const std::size_t digits = countWhile(text, pos + signLength, isDigit);
    if (digits == 0 || pos + signLength + digits != text.size())
        return std::nullopt;
    const std::string copy(text.substr(pos));
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    // Texts that fit in 64 bits can still fail here: "2147483648" is rejected by toInt32.
    return toInt32(value);
}

std::optional<std::int32_t> referenceSettingsInteger(std::string_view text) {
    // "0x" alone has size 2 and so falls through to decimal, which rejects it. In hex, values
    // above INT32_MAX wrap, so "0xFFFFFFFF" reads as -1.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (countWhile(text, 2, isHexDigit) != text.size() - 2)
            return std::nullopt;
        const auto value = digitsValue(text.substr(2), 16);
        if (!value || *value > 0xFFFFFFFFu)
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
    }
    return referenceDecimal(text);
}

// Val's reading: the value, or empty when the digits leave 32 bits.
std::optional<std::int32_t> referenceVal(std::string_view text) {
    // Val reads the longest digit run after the blanks and the lead and ignores whatever follows.
    // A text with no digits reads as 0.
    std::size_t pos = countWhile(text, 0, [](char c) { return c == ' '; });
    const char lead = pos < text.size() ? text[pos] : '\0';
    const bool hex = lead == '$';
    const bool negative = lead == '-';
    if (hex || lead == '+' || negative)
        ++pos;
    const std::size_t digits = countWhile(text, pos, hex ? isHexDigit : isDigit);
    if (digits == 0)
        return 0;
    const auto value = digitsValue(text.substr(pos, digits), hex ? 16 : 10);
    if (!value || *value > 0xFFFFFFFFu)
        return std::nullopt;
    if (hex)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
    // The minus sign counts only when the digits reach the end of the text: "-5" gives -5 but
    // "-5x" gives 5.
    const bool toEnd = pos + digits == text.size();
    // The value is at most 0xFFFFFFFF, so the conversion and the negation cannot overflow. toInt32
    // then rejects values such as "3000000000".
    const auto signedValue = static_cast<std::int64_t>(*value);
    return toInt32(negative && toEnd ? -signedValue : signedValue);
}

std::optional<std::int32_t> strToIntOrEmpty(std::string_view text) {
    try {
        // A rejected text must raise exactly the quoted conversion message; any other message
        // aborts.
        return StrToInt(text);
    } catch (const EConvertError &error) {
        // what() is a C string: a text with a NUL byte shows up to that byte.
        if (std::strcmp(error.what(),
                        ("'" + std::string(text) + "' ist kein gültiger Integerwert").c_str()) != 0)
            std::abort();
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    if (strToIntOrEmpty(text) != referenceDecimal(text))
        std::abort();
    if (ReadIntegerText(text, Fallback) != referenceSettingsInteger(text).value_or(Fallback))
        std::abort();
    if (Val(text) != referenceVal(text))
        std::abort();

    // Every 32-bit value's decimal text reads back as itself, strictly and leniently.
    if (size >= 4) {
        // The bytes are taken big-endian: 01 02 03 04 becomes 0x01020304.
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | data[i];
        const auto value = static_cast<std::int32_t>(bits);
        const std::string decimal = IntToStr(value);
        if (StrToInt(decimal) != value || Val(decimal) != value ||
            ReadIntegerText(decimal, Fallback) != value)
            std::abort();
    }
    return 0;
}
