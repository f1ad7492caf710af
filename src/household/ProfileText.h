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
    // The largest text this class holds: its index keeps offsets in 31 bits. The file layer
    // reads files of at most a few tens of MiB.
    static constexpr std::size_t MaxBytes = std::size_t(1) << 31;

    // An empty file.
    ProfileText() = default;
    // The bytes as the disk holds them: UTF-8, or Windows-1252 line by line where a line is
    // not UTF-8. A byte-order mark at the start is kept. UTF-8 bytes become the text as they
    // are, without a copy. Throws std::length_error for a text of MaxBytes or more.
    explicit ProfileText(std::string bytes);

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
    struct Location;
    Location locate(std::string_view section, std::string_view key) const;
    void indexLines();
    // What an entry of the index stands for, read from the text.
    bool isSection(std::size_t entry) const { return (entries_[entry] & SectionFlag) != 0; }
    std::size_t lineBegin(std::size_t entry) const { return entries_[entry] & ~SectionFlag; }
    std::string_view nameOf(std::size_t entry) const;
    // Changes bytes [at, at + removed) to inserted and keeps the index in step: the entries
    // from `from` on lie behind the change and move with it.
    void splice(std::size_t at, std::size_t removed, std::string_view inserted, std::size_t from);
    static std::uint32_t entryAt(std::size_t begin, bool section);

    static constexpr std::uint32_t SectionFlag = std::uint32_t(1) << 31;

    std::string text_;
    std::size_t bodyStart_ = 0; // after the byte-order mark
    // Where each section header and key line begins, in the order of the text, with
    // SectionFlag on a section header; blank lines, comments and other lines take no entry.
    // Built once from the text and moved along with every edit, so a huge file costs a few
    // bytes per key and an edit no new parse.
    std::vector<std::uint32_t> entries_;
    std::string newLine_ = "\n"; // the line end of the text's first line; LF in a text without one
};

} // namespace dorun
