// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace dorun::ui {

// dorun --erinnern, run at login: reads DORUN.INI without creating any window, keeps the
// calendar file current, and when the reminder is on and something is due (the anniversary,
// birthdays, round days) and the household has not been told yet today, tells it in one
// desktop notification, or in the information box where no notification service answers.
// Never writes DORUN.INI. Returns the exit code.
int RunLoginReminder(int argc, char *argv[]);

} // namespace dorun::ui
