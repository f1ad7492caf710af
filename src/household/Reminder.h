// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/DateModel.h"
#include "household/HouseholdDays.h"
#include "household/MessageBoxes.h"

#include <optional>
#include <string>
#include <vector>

namespace dorun {

// Tells the couple of the coming wedding anniversary when the reminder is on (Warnen) and
// the anniversary lies no more than Voraus days ahead (today included). Reads Haushalt and
// today's date.
void AnniversaryReminder(MessageBoxes &boxes);

// The text AnniversaryReminder shows today, or nothing when it shows none (the reminder is
// off, or the anniversary lies further ahead).
std::optional<std::string> AnniversaryReminderText();

// Everything to remind the household of today, one text each: of the days from today up to
// the lead ahead, the next anniversary first, then each person's next birthday and the round
// days in date order. Empty when the reminder is off or nothing is due.
std::vector<std::string> DueReminders(const HouseholdDates &dates, TDateTime today);

} // namespace dorun
