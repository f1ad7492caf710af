// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/TextEncoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace dorun {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five bytes the code page leaves open map to the C1
// control characters of the same number, as Windows itself maps them.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The first byte at or after from that is not ASCII, or end; eight bytes at a time where it can.
const char *skipAscii(const char *from, const char *end) {
    for (std::uint64_t word = 0; end - from >= std::ptrdiff_t(sizeof word); from += sizeof word) {
        std::memcpy(&word, from, sizeof word);
        if (word & 0x8080808080808080u)
            break;
    }
    while (from < end && static_cast<unsigned char>(*from) < 0x80)
        ++from;
    return from;
}

bool isValidUtf8(std::string_view text) {
    const char *const end = text.data() + text.size();
    for (const char *at = skipAscii(text.data(), end); at < end; at = skipAscii(at, end)) {
        const auto lead = static_cast<unsigned char>(*at);
        std::ptrdiff_t length;
        char32_t min;
        char32_t code;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, min = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        if (end - at < length)
            return false;
        for (std::ptrdiff_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(at[k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

// The UTF-8 form of each Windows-1252 byte from 0x80 to 0xFF (two or three bytes).
struct Utf8Form {
    unsigned char length = 0;
    std::array<char, 3> bytes{};
};

constexpr std::array<Utf8Form, 128> cp1252Forms() {
    std::array<Utf8Form, 128> forms{};
    for (std::size_t byte = 0x80; byte <= 0xFF; ++byte) {
        const char32_t code = byte < 0xA0 ? char32_t(Cp1252High[byte - 0x80]) : char32_t(byte);
        Utf8Form &form = forms[byte - 0x80];
        if (code < 0x800) {
            form.length = 2;
            form.bytes = {char(0xC0 | (code >> 6)), char(0x80 | (code & 0x3F)), 0};
        } else {
            form.length = 3;
            form.bytes = {char(0xE0 | (code >> 12)), char(0x80 | ((code >> 6) & 0x3F)),
                          char(0x80 | (code & 0x3F))};
        }
    }
    return forms;
}

constexpr std::array<Utf8Form, 128> Cp1252Forms = cp1252Forms();

void appendCp1252(std::string &out, std::string_view bytes) {
    const char *const end = bytes.data() + bytes.size();
    for (const char *at = bytes.data(); at < end;) {
        const char *ascii = skipAscii(at, end);
        out.append(at, std::size_t(ascii - at));
        if (ascii == end)
            break;
        const Utf8Form &form = Cp1252Forms[static_cast<unsigned char>(*ascii) - 0x80];
        out.append(form.bytes.data(), form.length);
        at = ascii + 1;
    }
}

} // namespace

bool IsUtf8(std::string_view bytes) { return isValidUtf8(bytes); }

std::string ToUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    // Line by line, so that one stray byte garbles its own line only.
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t lineEnd = LineEndFrom(bytes, pos);
        const std::string_view line = bytes.substr(pos, lineEnd - pos);
        if (isValidUtf8(line))
            out += line;
        else
            appendCp1252(out, line);
        if (lineEnd == bytes.size())
            break;
        out += bytes[lineEnd];
        pos = lineEnd + 1;
    }
    return out;
}

} // namespace dorun
