// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/ProfileText.h"

#include "household/Numbers.h"
#include "household/TextEncoding.h"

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

struct Line {
    std::size_t begin = 0;      // first character
    std::size_t contentEnd = 0; // the line end (LF, CR LF or CR) or the end of the text
    std::size_t end = 0;        // after the line end
};

class LineCursor {
  public:
    LineCursor(const std::string &text, std::size_t start) : text_(text), pos_(start) {}

    std::optional<Line> next() {
        if (pos_ >= text_.size())
            return std::nullopt;
        Line line;
        line.begin = pos_;
        const std::size_t lineEnd = text_.find_first_of("\r\n", pos_);
        if (lineEnd == std::string::npos) {
            line.contentEnd = line.end = text_.size();
        } else {
            line.contentEnd = lineEnd;
            const bool crLf =
                text_[lineEnd] == '\r' && lineEnd + 1 < text_.size() && text_[lineEnd + 1] == '\n';
            line.end = lineEnd + (crLf ? 2 : 1);
        }
        pos_ = line.end;
        return line;
    }

  private:
    const std::string &text_;
    std::size_t pos_;
};

enum class LineKind { Section, Key, Other };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;      // the section or key name, trimmed
    std::size_t valueStart = 0; // for a key: offset of the character after "="
};

// "[name]" opens a section (text after "]" does not count); "name=value" is a key; anything
// else (comments, blank lines, text without "=") is left alone.
ParsedLine parseLine(const std::string &text, const Line &line) {
    const std::string_view content(text.data() + line.begin, line.contentEnd - line.begin);
    const std::string_view body = trimmed(content);
    ParsedLine parsed;
    if (body.empty() || body.front() == ';' || body.front() == '#')
        return parsed;
    if (body.front() == '[') {
        const std::size_t close = body.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::Section;
            parsed.name = trimmed(body.substr(1, close - 1));
        }
        return parsed;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.name = trimmed(content.substr(0, equals));
    parsed.valueStart = line.begin + equals + 1;
    return parsed;
}

// Where a key lives in the text: the first section of that name, and in it the first key of
// that name. Later sections or keys of the same name are never read and never written.
struct KeyLocation {
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine;                 // when the key was found
    std::size_t valueStart = 0;   // when the key was found
    Line lastFilledSectionLine{}; // header or last non-blank line of the section
};

KeyLocation locate(const std::string &text, std::size_t start, std::string_view section,
                   std::string_view key) {
    KeyLocation where;
    LineCursor cursor(text, start);
    bool inSection = false;
    while (const auto line = cursor.next()) {
        const ParsedLine parsed = parseLine(text, *line);
        if (parsed.kind == LineKind::Section) {
            if (inSection)
                break;
            if (sameName(parsed.name, section)) {
                inSection = where.sectionFound = true;
                where.lastFilledSectionLine = *line;
            }
            continue;
        }
        if (!inSection)
            continue;
        const std::string_view content(text.data() + line->begin, line->contentEnd - line->begin);
        if (!trimmed(content).empty())
            where.lastFilledSectionLine = *line;
        if (parsed.kind == LineKind::Key && sameName(parsed.name, key)) {
            where.keyFound = true;
            where.keyLine = *line;
            where.valueStart = parsed.valueStart;
            break;
        }
    }
    return where;
}

// A value runs to the line end; a NUL ends it too, so a value never holds more than it
// shows. Blanks around it and one matching pair of quotes go.
std::string readValue(const std::string &text, const KeyLocation &where) {
    std::string_view value(text.data() + where.valueStart,
                           where.keyLine.contentEnd - where.valueStart);
    value = trimmed(value.substr(0, value.find('\0')));
    if (isQuoted(value))
        value = value.substr(1, value.size() - 2);
    return std::string(firstChars(value, MaxValueChars));
}

// The value as it goes into the text: UTF-8, every line break (CR LF, CR or LF) and every NUL
// a single blank, so it stays on its line; in double quotes when blanks at its ends or quotes
// around it would otherwise be lost on reading.
std::string storedValue(std::string_view value) {
    const std::string utf8 = ToUtf8(value);
    std::string oneLine;
    oneLine.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        oneLine += (c == '\r' || c == '\n' || c == '\0') ? ' ' : c;
    }
    const bool needsQuotes = !oneLine.empty() && (isBlank(oneLine.front()) ||
                                                  isBlank(oneLine.back()) || isQuoted(oneLine));
    return needsQuotes ? '"' + oneLine + '"' : oneLine;
}

} // namespace

ProfileText::ProfileText(std::string_view bytes) {
    const bool mark = bytes.starts_with(ByteOrderMark);
    if (mark)
        bytes.remove_prefix(ByteOrderMark.size());
    text_ = (mark ? std::string(ByteOrderMark) : std::string()) + ToUtf8(bytes);
    bodyStart_ = mark ? ByteOrderMark.size() : 0;
}

std::optional<std::string> ProfileText::Find(std::string_view section, std::string_view key) const {
    const KeyLocation where = locate(text_, bodyStart_, section, key);
    if (!where.keyFound)
        return std::nullopt;
    return readValue(text_, where);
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
    const KeyLocation where = locate(text_, bodyStart_, section, key);
    if (where.keyFound) {
        text_.replace(where.valueStart, where.keyLine.contentEnd - where.valueStart, stored);
        return;
    }
    // New lines get the line end of the file's first line, LF in a file without one.
    std::string lineEnd = "\n";
    LineCursor cursor(text_, bodyStart_);
    while (const auto line = cursor.next()) {
        if (line->end != line->contentEnd) {
            lineEnd = text_.substr(line->contentEnd, line->end - line->contentEnd);
            break;
        }
    }
    std::string keyLine = std::string(key) + '=' + stored + lineEnd;
    if (where.sectionFound) {
        const Line &after = where.lastFilledSectionLine;
        if (after.end == after.contentEnd)
            keyLine.insert(0, lineEnd);
        text_.insert(after.end, keyLine);
        return;
    }
    if (text_.size() > bodyStart_ && text_.back() != '\n' && text_.back() != '\r')
        text_ += lineEnd;
    text_ += '[' + std::string(section) + ']' + lineEnd + keyLine;
}

void ProfileText::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, IntToStr(value));
}

} // namespace dorun
