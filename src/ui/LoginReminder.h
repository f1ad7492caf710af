// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace dorun::ui {

// The option with which the notification's "Dorun öffnen" starts the program on the day of the
// reminder: without the start-up reminder box, which would say again what the user has just
// read.
inline constexpr const char *WithoutStartupReminderOption = "--ohne-erinnerung";

// dorun --erinnern, run at login: reads DORUN.INI without creating any window, keeps the
// calendar file current, and when the reminder is on and something is due (the anniversary,
// birthdays, round days) and the household has not been told yet today, tells it in one
// desktop notification, or in the information box where no notification service answers. The
// notification stays until the user closes it; the day counts as told only when the user
// closed it or opened the program from it. Never writes DORUN.INI. Returns the exit code.
int RunLoginReminder(int argc, char *argv[]);

} // namespace dorun::ui
