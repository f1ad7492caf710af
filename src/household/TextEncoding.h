// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dorun {

// Texts are UTF-8 inside the program; bytes that are not valid UTF-8 are taken as
// Windows-1252, the code page of files and names brought over from the old Windows program.
// The choice is made line by line (a line ends at CR or LF), so one stray byte in a comment
// cannot garble the names on the other lines.
std::string ToUtf8(std::string_view bytes);

// Whether the bytes are valid UTF-8 as they are, so that ToUtf8 would give them unchanged.
bool IsUtf8(std::string_view bytes);

// A line of a text ends at CR or LF; CR LF is a line end followed by an empty line's end. Both
// are ASCII, so lines are found the same way in UTF-8 and in Windows-1252.
constexpr bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Where the line that holds pos ends: the first CR or LF at or after pos, or the text's size.
constexpr std::size_t LineEndFrom(std::string_view text, std::size_t pos) {
    while (pos < text.size() && !IsLineEnd(text[pos]))
        ++pos;
    return pos;
}

} // namespace dorun
