// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/ProfileFile.h"

#include "household/Errors.h"
#include "household/Numbers.h"
#include "household/SettingsStorage.h"
#include "household/TextEncoding.h"

#include <optional>

namespace dorun {

namespace fs = std::filesystem;

namespace {

// A settings file is a few hundred bytes. Reading stops after this many bytes, so a huge or
// endless file cannot stall the program; a file this large is not rewritten either (the
// write is refused), so nothing beyond the part that was read can be lost.
constexpr std::size_t MaxFileBytes = 16u << 20;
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

bool isQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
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

// The file's text as UTF-8, split into lines on demand. A line ends at LF; a CR right before
// the LF belongs to the line end. A byte-order mark at the start is kept but not read.
struct ProfileText {
    std::string text;
    std::size_t bodyStart = 0;

    explicit ProfileText(std::string_view bytes) {
        bool mark = bytes.starts_with(ByteOrderMark);
        if (mark)
            bytes.remove_prefix(ByteOrderMark.size());
        text = (mark ? std::string(ByteOrderMark) : std::string()) + ToUtf8(bytes);
        bodyStart = mark ? ByteOrderMark.size() : 0;
    }
};

struct Line {
    std::size_t begin = 0;      // first character
    std::size_t contentEnd = 0; // the line end (CR LF, LF) or the end of the text
    std::size_t end = 0;        // after the line end
};

class LineCursor {
  public:
    explicit LineCursor(const ProfileText &file) : text_(file.text), pos_(file.bodyStart) {}

    std::optional<Line> next() {
        if (pos_ >= text_.size())
            return std::nullopt;
        Line line;
        line.begin = pos_;
        const std::size_t lf = text_.find('\n', pos_);
        if (lf == std::string::npos) {
            line.contentEnd = line.end = text_.size();
        } else {
            line.end = lf + 1;
            line.contentEnd = lf > pos_ && text_[lf - 1] == '\r' ? lf - 1 : lf;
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

// Where a key lives in the file: the first section of that name, and in it the first key of
// that name. Later sections or keys of the same name are never read and never written.
struct KeyLocation {
    bool sectionFound = false;
    Line keyLine;               // when the key was found
    std::size_t valueStart = 0; // when the key was found
    bool keyFound = false;
    Line lastFilledSectionLine{}; // header or last non-blank line of the section
};

KeyLocation locate(const ProfileText &file, std::string_view section, std::string_view key) {
    KeyLocation where;
    LineCursor cursor(file);
    bool inSection = false;
    while (const auto line = cursor.next()) {
        const ParsedLine parsed = parseLine(file.text, *line);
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
        const std::string_view content(file.text.data() + line->begin,
                                       line->contentEnd - line->begin);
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

// A value runs to the line end; a stray CR or a NUL ends it too, so a value never holds a
// line break and never more than it shows. Blanks around it and one pair of quotes go.
std::string readValue(const std::string &text, const KeyLocation &where) {
    std::string_view value(text.data() + where.valueStart,
                           where.keyLine.contentEnd - where.valueStart);
    value = value.substr(0, value.find_first_of(std::string_view("\r\0", 2)));
    value = trimmed(value);
    if (isQuoted(value))
        value = value.substr(1, value.size() - 2);
    return std::string(firstChars(value, MaxValueChars));
}

// The value as it goes into the file: UTF-8, every line break (CR LF, CR or LF) and every NUL
// a single blank, so it stays on its line; in quotes when blanks at its ends or quotes around
// it would otherwise be lost on reading.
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

// The line end new lines get: that of the file's first line, LF for a file without one.
std::string lineEndOf(const ProfileText &file) {
    LineCursor cursor(file);
    while (const auto line = cursor.next())
        if (line->end != line->contentEnd)
            return file.text.substr(line->contentEnd, line->end - line->contentEnd);
    return "\n";
}

// The file's text with the key set; every other line stays as it was.
std::string withKey(const ProfileText &file, std::string_view section, std::string_view key,
                    std::string_view value) {
    const std::string stored = storedValue(value);
    const KeyLocation where = locate(file, section, key);
    std::string text = file.text;
    if (where.keyFound) {
        text.replace(where.valueStart, where.keyLine.contentEnd - where.valueStart, stored);
        return text;
    }
    const std::string lineEnd = lineEndOf(file);
    std::string keyLine = std::string(key) + '=' + stored + lineEnd;
    if (where.sectionFound) {
        const Line &after = where.lastFilledSectionLine;
        if (after.end == after.contentEnd)
            keyLine.insert(0, lineEnd);
        text.insert(after.end, keyLine);
        return text;
    }
    if (!text.empty() && text.back() != '\n' && text.size() > file.bodyStart)
        text += lineEnd;
    text += '[' + std::string(section) + ']' + lineEnd + keyLine;
    return text;
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path, std::string displayName)
    : path_(std::move(path)), displayName_(std::move(displayName)) {}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    const RawFile raw = ReadRawFile(path_, MaxFileBytes);
    if (raw.status != ReadStatus::Ok)
        return std::string(fallback);
    const ProfileText file(raw.bytes);
    const KeyLocation where = locate(file, section, key);
    if (!where.keyFound)
        return std::string(fallback);
    return readValue(file.text, where);
}

std::int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t fallback) const {
    return ReadIntegerText(ReadString(section, key, ""), fallback);
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const EWriteError refused("Kann nicht nach " + displayName_ + " schreiben");
    const fs::path target = WriteTarget(path_);
    const RawFile raw = ReadRawFile(target, MaxFileBytes);
    // A file that cannot be read completely is not replaced: what could not be read would
    // be lost.
    if (raw.status == ReadStatus::Failed || !raw.complete)
        throw refused;
    std::optional<mode_t> mode;
    if (raw.status == ReadStatus::Ok) {
        mode = raw.mode;
    } else {
        std::error_code error;
        if (target.has_parent_path())
            fs::create_directories(target.parent_path(), error);
        if (error)
            throw refused;
    }
    const ProfileText file(raw.bytes);
    if (!ReplaceFile(target, withKey(file, section, key, value), mode))
        throw refused;
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, IntToStr(value));
}

} // namespace dorun
