// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/DateModel.h"

#include <cstdint>
#include <string>

namespace dorun {

// reference - date, truncated toward zero; throws EInvalidOp outside the 32-bit range.
std::int32_t DayCount(TDateTime reference, TDateTime date);
// Decimal text of DayCount(Date(), date).
std::string DaysSinceText(TDateTime date);
// Decimal text of DayCount(reference, date).
std::string DaysOnDateText(TDateTime reference, TDateTime date);

} // namespace dorun
