// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/Errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorun {

// Decimal text: "-" for negative values, then the digits; no blanks, no grouping.
std::string IntToStr(std::int64_t value);

// A count with its digits in groups of three, as German writes it: 20.000, 1.000.000.
std::string GroupedDigits(std::int64_t value);

// Leading blanks, an optional sign, digits, nothing else, within 32 bits; otherwise
// throws EConvertError "'<text>' ist kein gültiger Integerwert".
std::int32_t StrToInt(std::string_view text);
// The error of a text that is no integer: "'<text>' ist kein gültiger Integerwert".
EConvertError NotAnIntegerError(std::string_view text);

// The settings file's integer reading: "0x"/"0X" followed by hexadecimal digits (two's
// complement above 7FFFFFFF), or a decimal text as StrToInt takes it; otherwise fallback.
std::int32_t ReadIntegerText(std::string_view text, std::int32_t fallback);

// The reading of a typed count: leading blanks, a sign or "$" for hexadecimal, digits up to
// the first other character. Every text gives a value (0 when no digit comes); the result
// is empty only when the digits do not fit a signed 32-bit integer.
std::optional<std::int32_t> Val(std::string_view text);

} // namespace dorun
