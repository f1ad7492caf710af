// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorun {

// The text of an INI file in memory: looked up and edited over a string, without any file
// access. Section and key names match without regard to case; blanks around names and values
// are dropped; a value in a matching pair of double or single quotes loses them; a line ends
// at LF, CR LF or a lone CR; the first of repeated sections or keys counts. An edit changes
// the one value (or adds the key at the end of its section, or the section at the end of the
// file) and leaves every other byte as it was.
class ProfileText {
  public:
    // An empty file.
    ProfileText() = default;
    // The bytes as the disk holds them: UTF-8, or Windows-1252 line by line where a line is
    // not UTF-8. A byte-order mark at the start is kept.
    explicit ProfileText(std::string_view bytes);

    // The stored value (at most 1023 characters), or nothing when the section or key is
    // missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;

    // Stores the value on the key's line: UTF-8, line breaks and NULs as blanks, in double
    // quotes when blanks at its ends or a pair of quotes around it would be lost on reading.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    // The text as it goes to the disk: UTF-8 with the line ends the file had.
    const std::string &Bytes() const { return text_; }

  private:
    // One line of the text as parsed: where it lies and what it is.
    struct Line {
        enum class Kind : unsigned char { Section, Key, Other };
        std::size_t begin = 0;      // first character
        std::size_t contentEnd = 0; // the line end (LF, CR LF or CR) or the end of the text
        std::size_t end = 0;        // after the line end
        Kind kind = Kind::Other;
        bool blank = true;
        std::size_t nameBegin = 0, nameEnd = 0; // a section's or key's name, trimmed
        std::size_t valueStart = 0;             // a key's value: after the "="
    };
    struct Location;
    Location locate(std::string_view section, std::string_view key) const;
    void parseLines();

    std::string text_;
    std::size_t bodyStart_ = 0; // after the byte-order mark
    std::vector<Line> lines_;   // parsed again after every change of the text
};

} // namespace dorun
