#include "household/ProfileFile.h"

#include "household/Errors.h"
#include "household/Numbers.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <optional>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Windows-1252 from 0x80 to 0x9F; the five bytes the code page leaves open map to the C1
// control characters of the same number, as Windows itself maps them.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length;
        char32_t min;
        char32_t code;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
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

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else if (byte < 0xA0)
            appendUtf8(out, Cp1252High[byte - 0x80]);
        else
            appendUtf8(out, byte);
    }
    return out;
}

// Texts are UTF-8 inside the program; bytes that are not are taken as Windows-1252, the code
// page of files and names brought over from the old Windows program.
std::string toUtf8(std::string_view bytes) {
    return isValidUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes);
}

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
        text = (mark ? std::string(ByteOrderMark) : std::string()) + toUtf8(bytes);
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
    const std::string utf8 = toUtf8(value);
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

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }
    // Closes now, reporting whether the close succeeded (it can report a failed write).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

enum class ReadStatus { Ok, Missing, Failed };

struct RawFile {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    bool complete = true; // false when the file is larger than MaxFileBytes
    mode_t mode = 0;
};

// Reads at most MaxFileBytes of a regular file. A folder, a pipe or a device in its place
// counts as a file that cannot be read; a pipe is opened without blocking so it cannot hang.
RawFile readRaw(const fs::path &path) {
    RawFile raw;
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        raw.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        return raw;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return raw;
    raw.mode = info.st_mode & 07777;
    // One byte beyond the limit tells a file that is too large. The size the file claims is
    // only a hint: it may grow while being read, and some files claim none.
    const std::size_t wanted = MaxFileBytes + 1;
    std::string bytes;
    bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, wanted));
    std::array<char, 64 * 1024> chunk;
    while (bytes.size() < wanted) {
        const ssize_t got =
            ::read(fd.get(), chunk.data(), std::min(chunk.size(), wanted - bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return raw;
        if (got == 0)
            break;
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    std::size_t filled = bytes.size();
    raw.complete = filled <= MaxFileBytes;
    if (!raw.complete) {
        // Keep whole lines only, so a cut cannot split a character and spoil the encoding.
        const std::size_t lastLineEnd = bytes.rfind('\n', MaxFileBytes - 1);
        filled = lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1;
    }
    bytes.resize(filled);
    raw.bytes = std::move(bytes);
    raw.status = ReadStatus::Ok;
    return raw;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new, unused name next to the target, so the rename stays within one file system.
fs::path temporarySibling(const fs::path &target, int attempt) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return target.parent_path() /
           ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
            std::to_string(seed) + "-" + std::to_string(counter++) + "-" + std::to_string(attempt));
}

void syncFolder(const fs::path &folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

// Creates a new, empty file beside the target; -1 when that is not possible.
int createTemporary(const fs::path &target, fs::path &temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporarySibling(target, attempt);
        // 0666 lets the user's umask decide for a new file, as for any file they create.
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Replaces the file by a complete new one: written to a temporary file beside it, flushed to
// the disk, then renamed over the old one. At no moment is the file half written. Returns
// false when any step fails; the old file is then untouched and the temporary one gone.
bool replaceFile(const fs::path &target, std::string_view bytes, std::optional<mode_t> mode) {
    fs::path temporary;
    FileDescriptor fd(createTemporary(target, temporary));
    if (fd.get() < 0)
        return false;
    const bool written = (!mode || ::fchmod(fd.get(), *mode) == 0) && writeAll(fd.get(), bytes) &&
                         ::fsync(fd.get()) == 0;
    if (!fd.close() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

// A settings file kept as a link (say, into a folder of dot files) stays a link: the write
// goes to the file it points to.
fs::path writeTarget(const fs::path &path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        return path;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved;
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path, std::string displayName)
    : path_(std::move(path)), displayName_(std::move(displayName)) {}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    RawFile raw = readRaw(path_);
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
    const fs::path target = writeTarget(path_);
    RawFile raw = readRaw(target);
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
    if (!replaceFile(target, withKey(file, section, key, value), mode))
        throw refused;
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, IntToStr(value));
}

} // namespace dorun
