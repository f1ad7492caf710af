// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file on arbitrary bytes. Reading any key must not crash, must give one line of
// at most 1023 characters of UTF-8 and must not touch the file; writing a key must give its
// value back (on one line, cut to 1023 characters), leave every other key as it was and
// leave a UTF-8 file and no temporary file behind.
#include "household/Errors.h"
#include "household/ProfileFile.h"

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

namespace {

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

// The value of a key, or nothing when it is not there: any fallback could also be a stored
// value, two different ones cannot both be.
std::optional<std::string> readKey(const ProfileFile &file, const Key &key) {
    std::string value = file.ReadString(key.section, key.key, "\x01");
    if (value == "\x01" && file.ReadString(key.section, key.key, "\x02") == "\x02")
        return std::nullopt;
    return value;
}

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

void check(bool holds, const char *what) {
    if (!holds)
        fail(what);
}

// Code points of a UTF-8 text; nothing when it is not valid UTF-8.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
    std::vector<char32_t> codes;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || text.size() - i < length)
            return std::nullopt;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        codes.push_back(code);
        i += length;
    }
    return codes;
}

// What a written value must read back as: its characters (for bytes that are not UTF-8 one
// character per byte, of which only the ASCII ones are known here), each line break and NUL
// one blank, at most 1023 characters. Unknown characters are marked as 0xFFFFFFFF.
std::vector<char32_t> expectedChars(std::string_view value) {
    std::vector<char32_t> units;
    if (auto codes = decodeUtf8(value)) {
        units = std::move(*codes);
    } else {
        for (const char c : value) {
            const auto byte = static_cast<unsigned char>(c);
            units.push_back(byte < 0x80 ? char32_t(byte) : char32_t(0xFFFFFFFF));
        }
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

void checkReadValue(const std::string &value) {
    const auto codes = decodeUtf8(value);
    check(codes.has_value(), "a value read is UTF-8");
    check(codes->size() <= 1023, "a value read has at most 1023 characters");
    check(value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
          "a value read has no line break and no NUL");
}

std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool onlyTheFile(const fs::path &folder) {
    int count = 0;
    for (const auto &entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count == 1;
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

} // namespace

// Input: one byte choosing the key to write, one byte giving the value's length (in steps of
// five bytes), then the file; the value is the tail of the file bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    static const bool cleanupRegistered = std::atexit(removeWorkFolder) == 0;
    (void)cleanupRegistered;
    const Key written = Keys[data[0] % (Keys.size() - 1)];
    const std::string rest(reinterpret_cast<const char *>(data) + 2, size - 2);
    const std::size_t valueLength = std::min<std::size_t>(std::size_t(data[1]) * 5, rest.size());
    const std::string value = rest.substr(rest.size() - valueLength);
    const std::string &content = rest;

    const fs::path path = workFolder() / "DORUN.INI";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), std::streamsize(content.size()));
    }
    ProfileFile file(path);

    std::array<std::optional<std::string>, Keys.size()> before;
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        before[i] = readKey(file, Keys[i]);
        if (before[i])
            checkReadValue(*before[i]);
    }
    // The integer reading goes through the same lookup: a stored "0" is 0, not the fallback.
    const std::int32_t lead = file.ReadInteger("Hochzeit", "Voraus", -1);
    if (before[10] == "0")
        check(lead == 0, "a stored 0 reads as 0");
    check(readFile(path) == content, "reading leaves the file as it was");

    try {
        file.WriteString(written.section, written.key, value);
    } catch (const dorun::EWriteError &) {
        fail("a write to a small regular file succeeds");
    }
    check(onlyTheFile(workFolder()), "no temporary file is left behind");
    check(decodeUtf8(readFile(path)).has_value(), "the file written is UTF-8");

    const std::optional<std::string> back = readKey(file, written);
    check(back.has_value(), "the key written is found");
    checkReadValue(*back);
    const std::vector<char32_t> expected = expectedChars(value);
    const std::vector<char32_t> actual = *decodeUtf8(*back);
    check(actual.size() == expected.size(), "the value comes back with its length");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == 0xFFFFFFFF)
            check(actual[i] >= 0x80, "a Windows-1252 byte comes back as a non-ASCII character");
        else
            check(actual[i] == expected[i], "the value comes back as written");
    }

    for (std::size_t i = 0; i < Keys.size(); ++i) {
        const bool sameKey = std::string_view(Keys[i].section) == written.section &&
                             std::string_view(Keys[i].key) == written.key;
        if (!sameKey)
            check(readKey(file, Keys[i]) == before[i], "a write leaves every other key as it was");
    }
    return 0;
}
