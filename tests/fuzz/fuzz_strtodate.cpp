// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// StrToDate on any bytes: either a whole day of the calendar's range whose "dd.mm.yyyy" text
// reads back as the same day, or the conversion error naming the whole text.
#include "household/DateModel.h"
#include "household/Errors.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using namespace dorun;

namespace {

// What any accepted text must look like once its blanks are gone: digits and full stops
// only, two or three numbers, and at most one full stop after the third.
bool hasDateShape(std::string_view text) {
    std::string compact;
    for (const char c : text) {
        if (c == ' ')
            continue;
        if ((c < '0' || c > '9') && c != '.')
            return false;
        compact += c;
    }
    int numbers = 0;
    std::size_t pos = 0;
    while (pos < compact.size()) {
        const std::size_t start = pos;
        while (pos < compact.size() && compact[pos] != '.')
            ++pos;
        if (pos == start)
            return false;
        ++numbers;
        if (pos < compact.size())
            ++pos; // the full stop after this number
        if (pos == compact.size() && compact.back() == '.' && numbers < 3)
            return false;
    }
    return numbers == 2 || numbers == 3;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    SetTodayFunction([] { return std::chrono::year{2024} / 6 / 15; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    TDateTime date = 0;
    try {
        date = StrToDate(text);
    } catch (const EConvertError &error) {
        // what() is a C string: a text with a NUL byte shows up to that byte.
        if (std::strcmp(error.what(),
                        ("'" + std::string(text) + "' ist kein gültiges Datum").c_str()) != 0)
            std::abort();
        return 0;
    }
    if (date != std::floor(date) || date < MinDateTime || date > MaxDateTime)
        std::abort();
    if (!hasDateShape(text))
        std::abort();
    if (StrToDate(FormatDateTime("dd.mm.yyyy", date)) != date)
        std::abort();
    return 0;
}
