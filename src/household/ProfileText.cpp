// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/ProfileText.h"

#include "household/Numbers.h"
#include "household/TextEncoding.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace dorun {

namespace {

// What a value read back may hold, in characters.
constexpr std::size_t MaxValueChars = 1023;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// A text in one matching pair of double or single quotes, which reading removes.
bool isQuoted(std::string_view text) {
    return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
           text.back() == text.front();
}

// The first `count` characters of a UTF-8 text, never cutting a character.
std::string_view firstChars(std::string_view text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

// Blanks and line ends: what lies between the filled lines of a text.
bool isSpace(char c) { return isBlank(c) || IsLineEnd(c); }

// A value runs to the line end; a NUL ends it too, so a value never holds more than it
// shows. Blanks around it and one matching pair of quotes go.
std::string readValue(std::string_view value) {
    value = trimmed(value.substr(0, value.find('\0')));
    if (isQuoted(value))
        value = value.substr(1, value.size() - 2);
    return std::string(firstChars(value, MaxValueChars));
}

// The value as it goes into the text: UTF-8, every line break (CR LF, CR or LF) and every NUL
// a single blank, so it stays on its line; in double quotes when blanks at its ends or quotes
// around it would otherwise be lost on reading.
std::string storedValue(std::string_view value) {
    std::string oneLine = ToUtf8(value);
    const auto holds = [&oneLine](char c) {
        return std::memchr(oneLine.data(), c, oneLine.size()) != nullptr;
    };
    if (holds('\r') || holds('\n') || holds('\0')) {
        const std::string utf8 = std::move(oneLine);
        oneLine.clear();
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const char c = utf8[i];
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                continue;
            oneLine += IsLineEnd(c) || c == '\0' ? ' ' : c;
        }
    }
    const bool needsQuotes = !oneLine.empty() && (isBlank(oneLine.front()) ||
                                                  isBlank(oneLine.back()) || isQuoted(oneLine));
    return needsQuotes ? '"' + oneLine + '"' : oneLine;
}

} // namespace

// Where a key lives in the text: the first section of that name, and in it the first key of
// that name. Later sections or keys of the same name are never read and never written.
struct ProfileText::Location {
    static constexpr std::size_t None = std::size_t(-1);
    std::size_t section = None;    // the entry of the section's header
    std::size_t key = None;        // the entry of the key, when found
    std::size_t sectionEnd = None; // the entry of the next section's header, or the entry count
};

std::uint32_t ProfileText::entryAt(std::size_t begin, bool section) {
    return std::uint32_t(begin) | (section ? SectionFlag : 0);
}

// "[name]" opens a section (text after "]" does not count); "name=value" is a key; a line
// that is blank or begins with ";" or "#", and any other line, is left alone. One pass over
// the text: runs of blank lines are skipped at once, and every other line is read to its end
// once.
void ProfileText::indexLines() {
    entries_.clear();
    const char *const data = text_.data();
    const std::size_t size = text_.size();
    bool newLineKnown = false;
    for (std::size_t pos = bodyStart_;;) {
        std::size_t begin = pos;
        for (; pos < size && isSpace(data[pos]); ++pos) {
            if (IsLineEnd(data[pos])) {
                begin = pos + 1;
                if (!newLineKnown) {
                    newLineKnown = true;
                    const bool crLf = data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n';
                    newLine_ = crLf ? "\r\n" : std::string(1, data[pos]);
                }
            }
        }
        if (pos == size)
            break;
        const std::size_t contentEnd = LineEndFrom(text_, pos);
        const std::string_view body(data + pos, contentEnd - pos);
        const char first = body.front();
        if (first == '[') {
            if (body.find(']') != std::string_view::npos)
                entries_.push_back(entryAt(begin, true));
        } else if (first != ';' && first != '#' && body.find('=') != std::string_view::npos) {
            entries_.push_back(entryAt(begin, false));
        }
        pos = contentEnd;
    }
}

std::string_view ProfileText::nameOf(std::size_t entry) const {
    const std::string_view line = std::string_view(text_).substr(lineBegin(entry));
    if (isSection(entry)) {
        const std::size_t open = line.find('[');
        return trimmed(line.substr(open + 1, line.find(']', open) - open - 1));
    }
    return trimmed(line.substr(0, line.find('=')));
}

ProfileText::Location ProfileText::locate(std::string_view section, std::string_view key) const {
    Location where;
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        if (isSection(entry)) {
            if (where.section != Location::None) {
                where.sectionEnd = entry;
                return where;
            }
            if (sameName(nameOf(entry), section))
                where.section = entry;
        } else if (where.section != Location::None && sameName(nameOf(entry), key)) {
            where.key = entry;
            return where;
        }
    }
    where.sectionEnd = entries_.size();
    return where;
}

ProfileText::ProfileText(std::string bytes) {
    const bool mark = bytes.starts_with(ByteOrderMark);
    bodyStart_ = mark ? ByteOrderMark.size() : 0;
    if (IsUtf8(bytes))
        text_ = std::move(bytes);
    else
        text_ = std::string(mark ? ByteOrderMark : "") +
                ToUtf8(std::string_view(bytes).substr(bodyStart_));
    if (text_.size() >= MaxBytes)
        throw std::length_error("profile text too large");
    indexLines();
}

std::optional<std::string> ProfileText::Find(std::string_view section, std::string_view key) const {
    const Location where = locate(section, key);
    if (where.key == Location::None)
        return std::nullopt;
    const std::size_t valueStart = text_.find('=', lineBegin(where.key)) + 1;
    return readValue(
        std::string_view(text_.data() + valueStart, LineEndFrom(text_, valueStart) - valueStart));
}

std::string ProfileText::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    std::optional<std::string> value = Find(section, key);
    return value ? std::move(*value) : std::string(fallback);
}

std::int32_t ProfileText::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t fallback) const {
    return ReadIntegerText(ReadString(section, key, ""), fallback);
}

void ProfileText::splice(std::size_t at, std::size_t removed, std::string_view inserted,
                         std::size_t from) {
    if (text_.size() - removed + inserted.size() >= MaxBytes)
        throw std::length_error("profile text too large");
    text_.replace(at, removed, inserted);
    // Offsets stay below MaxBytes, so the difference wraps around correctly in 32 bits.
    const auto shift = std::uint32_t(inserted.size() - removed);
    for (std::size_t entry = from; entry < entries_.size(); ++entry)
        entries_[entry] += shift;
}

void ProfileText::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const std::string stored = storedValue(value);
    const Location where = locate(section, key);
    if (where.key != Location::None) {
        const std::size_t valueStart = text_.find('=', lineBegin(where.key)) + 1;
        splice(valueStart, LineEndFrom(text_, valueStart) - valueStart, stored, where.key + 1);
        return;
    }
    std::string keyLine = std::string(key) + '=' + stored + newLine_;
    if (where.section != Location::None) {
        // After the section's last line that is not blank: its header, a key, a comment.
        const std::size_t next =
            where.sectionEnd < entries_.size() ? lineBegin(where.sectionEnd) : text_.size();
        std::size_t filled = next;
        while (filled > lineBegin(where.section) && isSpace(text_[filled - 1]))
            --filled;
        std::size_t at = LineEndFrom(text_, filled);
        std::string inserted;
        if (at == text_.size())
            inserted = newLine_;
        else
            at += text_.compare(at, 2, "\r\n") == 0 ? 2 : 1;
        const std::size_t keyBegin = at + inserted.size();
        splice(at, 0, inserted + keyLine, where.sectionEnd);
        entries_.insert(entries_.begin() + std::ptrdiff_t(where.sectionEnd),
                        entryAt(keyBegin, false));
        return;
    }
    std::string lines;
    if (text_.size() > bodyStart_ && !IsLineEnd(text_.back()))
        lines = newLine_;
    const std::size_t sectionBegin = text_.size() + lines.size();
    lines += '[' + std::string(section) + ']' + newLine_;
    const std::size_t keyBegin = text_.size() + lines.size();
    splice(text_.size(), 0, lines + keyLine, entries_.size());
    entries_.push_back(entryAt(sectionBegin, true));
    entries_.push_back(entryAt(keyBegin, false));
}

void ProfileText::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, IntToStr(value));
}

} // namespace dorun
