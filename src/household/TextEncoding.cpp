// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/TextEncoding.h"

#include <algorithm>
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

// The number of ASCII bytes at the start of the text, taken eight at a time where it can.
std::size_t asciiPrefix(std::string_view text) {
    std::size_t i = 0;
    for (std::uint64_t word = 0; i + sizeof word <= text.size(); i += sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & 0x8080808080808080u)
            break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        i += asciiPrefix(text.substr(i));
        if (i == text.size())
            break;
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length;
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
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void appendUtf8(std::string &out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void appendCp1252(std::string &out, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t ascii = asciiPrefix(bytes);
        out.append(bytes.data(), ascii);
        bytes.remove_prefix(ascii);
        if (bytes.empty())
            break;
        const auto byte = static_cast<unsigned char>(bytes.front());
        appendUtf8(out, byte < 0xA0 ? char32_t(Cp1252High[byte - 0x80]) : char32_t(byte));
        bytes.remove_prefix(1);
    }
}

// Where the next c lies at or after from, or the end; found again only once passed, so a
// text without one kind of line end is not searched to its end for every line.
const char *nextOf(char c, const char *from, const char *end, const char *&cached) {
    if (cached == nullptr || cached < from) {
        const void *found = std::memchr(from, c, std::size_t(end - from));
        cached = found ? static_cast<const char *>(found) : end;
    }
    return cached;
}

} // namespace

std::string ToUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    // Line by line; a line end (CR or LF) is ASCII and reads the same either way.
    const char *const end = bytes.data() + bytes.size();
    const char *nextLf = nullptr;
    const char *nextCr = nullptr;
    for (const char *pos = bytes.data(); pos < end;) {
        const char *lineEnd =
            std::min(nextOf('\n', pos, end, nextLf), nextOf('\r', pos, end, nextCr));
        const std::string_view line(pos, std::size_t(lineEnd - pos));
        if (isValidUtf8(line))
            out += line;
        else
            appendCp1252(out, line);
        if (lineEnd == end)
            break;
        out += *lineEnd;
        pos = lineEnd + 1;
    }
    return out;
}

} // namespace dorun
