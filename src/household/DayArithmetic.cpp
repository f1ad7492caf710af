// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/DayArithmetic.h"

#include "household/Errors.h"
#include "household/Numbers.h"

#include <cmath>

namespace dorun {

namespace {

// Truncates toward zero to a signed 32-bit integer; a value whose truncation lies outside
// that range (or that is not a number) is the floating-point error.
std::int32_t truncateToInt32(double value) {
    const double whole = std::trunc(value);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        throw EInvalidOp();
    return static_cast<std::int32_t>(whole);
}

} // namespace

std::int32_t DayCount(TDateTime reference, TDateTime date) {
    return truncateToInt32(reference - date);
}

std::string DaysSinceText(TDateTime date) { return IntToStr(DayCount(Date(), date)); }

std::string DaysOnDateText(TDateTime reference, TDateTime date) {
    return IntToStr(DayCount(reference, date));
}

} // namespace dorun
