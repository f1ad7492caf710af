// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/ProfileText.h"

#include "household/Numbers.h"
#include "household/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <tuple>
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

// The bounds of the line that starts at the cursor. A line ends at LF, CR LF or a lone CR.
class LineCursor {
  public:
    LineCursor(const std::string &text, std::size_t start) : text_(text), pos_(start) {}

    bool atEnd() const { return pos_ >= text_.size(); }

    // The line's end (its line end or the end of the text) and the start of the next line.
    std::pair<std::size_t, std::size_t> next() {
        const std::size_t lineEnd = std::min(nextOf('\n', nextLf_), nextOf('\r', nextCr_));
        std::size_t after = lineEnd;
        if (lineEnd < text_.size()) {
            const bool crLf =
                text_[lineEnd] == '\r' && lineEnd + 1 < text_.size() && text_[lineEnd + 1] == '\n';
            after = lineEnd + (crLf ? 2 : 1);
        }
        pos_ = after;
        return {lineEnd, after};
    }

  private:
    // The next c at or after the cursor, or the end of the text. Each kind of line end is
    // searched for anew only once the cursor has passed the last one found, so a file without
    // one kind is not searched to its end for every line.
    std::size_t nextOf(char c, std::size_t &cached) const {
        if (cached < pos_ || cached == Unknown) {
            const void *found = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
            cached =
                found ? std::size_t(static_cast<const char *>(found) - text_.data()) : text_.size();
        }
        return cached;
    }

    static constexpr std::size_t Unknown = std::string::npos;
    const std::string &text_;
    std::size_t pos_;
    std::size_t nextLf_ = Unknown;
    std::size_t nextCr_ = Unknown;
};

// Offsets of a part of text within it.
std::pair<std::size_t, std::size_t> boundsIn(const std::string &text, std::string_view part) {
    const std::size_t begin = std::size_t(part.data() - text.data());
    return {begin, begin + part.size()};
}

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
            oneLine += (c == '\r' || c == '\n' || c == '\0') ? ' ' : c;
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
    bool sectionFound = false;
    const Line *key = nullptr;                 // when the key was found
    const Line *lastFilledInSection = nullptr; // header or last non-blank line of the section
};

// "[name]" opens a section (text after "]" does not count); "name=value" is a key; anything
// else (comments, blank lines, text without "=") is left alone.
void ProfileText::parseLines() {
    lines_.clear();
    LineCursor cursor(text_, bodyStart_);
    for (std::size_t begin = bodyStart_; !cursor.atEnd();) {
        Line line;
        line.begin = begin;
        std::tie(line.contentEnd, line.end) = cursor.next();
        begin = line.end;
        const std::string_view content(text_.data() + line.begin, line.contentEnd - line.begin);
        const std::string_view body = trimmed(content);
        line.blank = body.empty();
        const bool comment = line.blank || body.front() == ';' || body.front() == '#';
        if (!comment && body.front() == '[') {
            const std::size_t close = body.find(']');
            if (close != std::string_view::npos) {
                line.kind = Line::Kind::Section;
                std::tie(line.nameBegin, line.nameEnd) =
                    boundsIn(text_, trimmed(body.substr(1, close - 1)));
            }
        } else if (const std::size_t equals = content.find('=');
                   !comment && equals != std::string_view::npos) {
            line.kind = Line::Kind::Key;
            std::tie(line.nameBegin, line.nameEnd) =
                boundsIn(text_, trimmed(content.substr(0, equals)));
            line.valueStart = line.begin + equals + 1;
        }
        lines_.push_back(line);
    }
}

ProfileText::Location ProfileText::locate(std::string_view section, std::string_view key) const {
    Location where;
    const auto nameOf = [this](const Line &line) {
        return std::string_view(text_.data() + line.nameBegin, line.nameEnd - line.nameBegin);
    };
    for (const Line &line : lines_) {
        if (line.kind == Line::Kind::Section) {
            if (where.sectionFound)
                break;
            if (sameName(nameOf(line), section)) {
                where.sectionFound = true;
                where.lastFilledInSection = &line;
            }
            continue;
        }
        if (!where.sectionFound)
            continue;
        if (!line.blank)
            where.lastFilledInSection = &line;
        if (line.kind == Line::Kind::Key && sameName(nameOf(line), key)) {
            where.key = &line;
            break;
        }
    }
    return where;
}

ProfileText::ProfileText(std::string_view bytes) {
    const bool mark = bytes.starts_with(ByteOrderMark);
    if (mark)
        bytes.remove_prefix(ByteOrderMark.size());
    text_ = (mark ? std::string(ByteOrderMark) : std::string()) + ToUtf8(bytes);
    bodyStart_ = mark ? ByteOrderMark.size() : 0;
    parseLines();
}

std::optional<std::string> ProfileText::Find(std::string_view section, std::string_view key) const {
    const Location where = locate(section, key);
    if (!where.key)
        return std::nullopt;
    return readValue(std::string_view(text_.data() + where.key->valueStart,
                                      where.key->contentEnd - where.key->valueStart));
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

void ProfileText::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const std::string stored = storedValue(value);
    const Location where = locate(section, key);
    if (where.key) {
        text_.replace(where.key->valueStart, where.key->contentEnd - where.key->valueStart, stored);
    } else {
        // New lines get the line end of the file's first line, LF in a file without one.
        std::string lineEnd = "\n";
        for (const Line &line : lines_) {
            if (line.end != line.contentEnd) {
                lineEnd = text_.substr(line.contentEnd, line.end - line.contentEnd);
                break;
            }
        }
        std::string keyLine = std::string(key) + '=' + stored + lineEnd;
        if (where.sectionFound) {
            const Line &after = *where.lastFilledInSection;
            if (after.end == after.contentEnd)
                keyLine.insert(0, lineEnd);
            text_.insert(after.end, keyLine);
        } else {
            if (text_.size() > bodyStart_ && text_.back() != '\n' && text_.back() != '\r')
                text_ += lineEnd;
            text_ += '[' + std::string(section) + ']' + lineEnd + keyLine;
        }
    }
    parseLines();
}

void ProfileText::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, IntToStr(value));
}

} // namespace dorun
