// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Dorun: how many days old each of the household is, and how long the couple is married.
#include "CommandLine.h"
#include "ui/Program.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    if (const auto exitCode = dorun::AnswerCommandLine(argc, argv))
        return *exitCode;
    QApplication app(argc, argv);
    return dorun::ui::RunProgram(app);
}
