// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/MessageBoxes.h"

namespace dorun {

// Tells the couple of the coming wedding anniversary when it lies no more than Voraus days
// ahead (today included). Reads Haushalt and today's date.
void AnniversaryReminder(MessageBoxes &boxes);

} // namespace dorun
