// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file's text on arbitrary bytes, in memory. Reading any key must not crash and
// must give one line of at most 1023 characters of UTF-8; writing a key must give its value
// back (on one line, cut to 1023 characters), leave every other key as it was and leave UTF-8
// bytes that read back as they are. Every few hundred runs the same write also goes through
// the file on the disk, which must end with the same bytes and no temporary file beside it.
#include "household/Errors.h"
#include "household/ProfileFile.h"
#include "household/ProfileText.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using dorun::ProfileFile;
using dorun::ProfileText;

namespace {

// One run in this many also writes through the file.
constexpr unsigned FileRoundTripEvery = 256;

struct Key {
    const char *section;
    const char *key;
};

constexpr std::array<Key, 17> Keys = {{{"Namen", "Name1"},
                                       {"Namen", "Name2"},
                                       {"Namen", "Name3"},
                                       {"Namen", "Name4"},
                                       {"Namen", "Datum1"},
                                       {"Namen", "Datum2"},
                                       {"Namen", "Datum3"},
                                       {"Namen", "Datum4"},
                                       {"Hochzeit", "Datum"},
                                       {"Hochzeit", "Warnen"},
                                       {"Hochzeit", "Voraus"},
                                       {"Fenster_2", "Links"},
                                       {"Fenster_2", "Oben"},
                                       {"Fenster_3", "Links"},
                                       {"Fenster_3", "Oben"},
                                       {"a", "b"},
                                       {"", ""}}};

using Reading = std::array<std::optional<std::string>, Keys.size()>;

// The checks' own code is left without coverage: its branches would only steer the fuzzer
// towards the checker, and tracing them slows every run.
#define CHECKER __attribute__((no_sanitize("coverage")))

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

void check(bool holds, const char *what) {
    if (!holds)
        fail(what);
}

// Whether the text is valid UTF-8; its code points go to codes when given.
CHECKER bool decodeUtf8(std::string_view text, std::vector<char32_t> *codes = nullptr) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || text.size() - i < length)
            return false;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (codes)
            codes->push_back(code);
        i += length;
    }
    return true;
}

// What a written value must read back as. Each line of it (a line ends at CR or LF) is its
// characters when it is UTF-8, otherwise one character per byte, of which only the ASCII ones
// are known here (marked 0xFFFFFFFF). Each line break and NUL is one blank; at most 1023
// characters.
CHECKER std::vector<char32_t> expectedChars(std::string_view value) {
    std::vector<char32_t> units;
    while (!value.empty()) {
        const std::size_t end = std::min(value.find_first_of("\r\n"), value.size());
        const std::string_view line = value.substr(0, end);
        std::vector<char32_t> codes;
        if (decodeUtf8(line, &codes)) {
            units.insert(units.end(), codes.begin(), codes.end());
        } else {
            for (const char c : line) {
                const auto byte = static_cast<unsigned char>(c);
                units.push_back(byte < 0x80 ? char32_t(byte) : char32_t(0xFFFFFFFF));
            }
        }
        if (end < value.size())
            units.push_back(char32_t(value[end]));
        value.remove_prefix(std::min(end + 1, value.size()));
    }
    std::vector<char32_t> oneLine;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == '\r' && i + 1 < units.size() && units[i + 1] == '\n')
            continue;
        oneLine.push_back(units[i] == '\r' || units[i] == '\n' || units[i] == 0 ? U' ' : units[i]);
    }
    if (oneLine.size() > 1023)
        oneLine.resize(1023);
    return oneLine;
}

CHECKER Reading readAll(const ProfileText &text) {
    Reading reading;
    for (std::size_t i = 0; i < Keys.size(); ++i)
        reading[i] = text.Find(Keys[i].section, Keys[i].key);
    return reading;
}

CHECKER void checkReadValue(const std::string &value) {
    std::vector<char32_t> codes;
    check(decodeUtf8(value, &codes), "a value read is UTF-8");
    check(codes.size() <= 1023, "a value read has at most 1023 characters");
    check(value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
          "a value read has no line break and no NUL");
}

// The text's bytes are UTF-8 and are taken as they are when read again, so they read exactly
// as the text itself does.
CHECKER void checkBytes(const ProfileText &text) {
    check(decodeUtf8(text.Bytes()), "the text's bytes are UTF-8");
    check(ProfileText(text.Bytes()).Bytes() == text.Bytes(), "UTF-8 bytes are taken as they are");
}

std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path &workFolder() {
    static const fs::path folder = [] {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "fuzz_profile.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            fail("cannot make a work folder");
        return fs::path(pattern);
    }();
    return folder;
}

void removeWorkFolder() { fs::remove_all(workFolder()); }

// The write of one run through the file on the disk: the same bytes as in memory, the same
// readings, nothing else left in the folder but the file and its lock file.
void checkFileRoundTrip(const std::string &content, const Key &written, const std::string &value,
                        const ProfileText &edited) {
    static const bool cleanupRegistered = std::atexit(removeWorkFolder) == 0;
    (void)cleanupRegistered;
    const fs::path path = workFolder() / "DORUN.INI";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), std::streamsize(content.size()));
    }
    ProfileFile file(path);
    try {
        file.WriteString(written.section, written.key, value);
    } catch (const dorun::EWriteError &) {
        fail("a write to a small regular file succeeds");
    }
    check(readFile(path) == edited.Bytes(), "the file holds what the text in memory holds");
    check(readAll(file.Load()) == readAll(edited), "the file reads as the text in memory");
    for (const auto &entry : fs::directory_iterator(workFolder())) {
        const std::string name = entry.path().filename().string();
        check(name == "DORUN.INI" || name == "DORUN.INI.lock", "no temporary file is left");
    }
}

} // namespace

// Input: one byte choosing the key to write, one byte giving the value's length (in steps of
// eight bytes, so values beyond 1023 characters occur), then the file; the value is the tail
// of the file bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    static unsigned runs = 0;
    const Key written = Keys[data[0] % (Keys.size() - 1)];
    const std::string content(reinterpret_cast<const char *>(data) + 2, size - 2);
    const std::size_t valueLength = std::min<std::size_t>(std::size_t(data[1]) * 8, content.size());
    const std::string value = content.substr(content.size() - valueLength);

    const ProfileText text(content);
    const Reading before = readAll(text);
    for (const auto &read : before)
        if (read)
            checkReadValue(*read);
    // The integer reading goes through the same lookup: a stored "0" is 0, not the fallback.
    if (before[10] == "0")
        check(text.ReadInteger("Hochzeit", "Voraus", -1) == 0, "a stored 0 reads as 0");

    ProfileText edited = text;
    edited.WriteString(written.section, written.key, value);
    const Reading after = readAll(edited);
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        const bool sameKey = std::string_view(Keys[i].section) == written.section &&
                             std::string_view(Keys[i].key) == written.key;
        if (sameKey) {
            check(after[i].has_value(), "the key written is found");
            checkReadValue(*after[i]);
            const std::vector<char32_t> expected = expectedChars(value);
            std::vector<char32_t> actual;
            decodeUtf8(*after[i], &actual);
            check(actual.size() == expected.size(), "the value comes back with its length");
            for (std::size_t c = 0; c < expected.size(); ++c) {
                if (expected[c] == 0xFFFFFFFF)
                    check(actual[c] >= 0x80, "a Windows-1252 byte comes back as non-ASCII");
                else
                    check(actual[c] == expected[c], "the value comes back as written");
            }
        } else {
            check(after[i] == before[i], "a write leaves every other key as it was");
        }
    }
    checkBytes(edited);

    if (++runs % FileRoundTripEvery == 0)
        checkFileRoundTrip(content, written, value, edited);
    return 0;
}
