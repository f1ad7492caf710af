// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace dorun {

// What is left to do once the command line has been read.
enum class NextStep {
    End,           // answered or refused on the terminal: end with the exit code
    LoginReminder, // --erinnern
    Windows,       // the program with its windows
};

struct CommandLineAnswer {
    NextStep next;
    int exitCode;
};

// Answers --help, --version and the household's days (--heute, --am, --wann, --kalender), and
// refuses what the program does not know, on the terminal and without Qt, so that no display
// is needed and no Qt library is loaded. Qt's own options (-platform, -style, -session, ...)
// are left to QApplication. The whole command line is checked before anything else happens.
CommandLineAnswer AnswerCommandLine(int argc, char *argv[]);

// Whether the program is to start without its start-up reminder box (--ohne-erinnerung).
bool WithoutStartupReminder(int argc, char *argv[]);

} // namespace dorun
