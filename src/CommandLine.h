// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

namespace dorun {

// Answers --help and --version, and refuses what the program does not know, on the terminal
// and before Qt is started, so that no display is needed. Qt's own options (-platform,
// -style, -session, ...) are left to QApplication. --erinnern runs the login reminder instead
// of the program. Returns the exit code when the program is to end at once, nothing when it is
// to start.
std::optional<int> AnswerCommandLine(int argc, char *argv[]);

// Whether the program is to start without its start-up reminder box (--ohne-erinnerung).
bool WithoutStartupReminder(int argc, char *argv[]);

} // namespace dorun
