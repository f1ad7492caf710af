// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Dorun's windows: how many days old each of the household is, and how long the couple is
// married. The dorun that users start answers on the terminal itself and hands the rest to this
// program; started directly, it takes the same command line.
#include "CommandLine.h"
#include "ui/LoginReminder.h"
#include "ui/Program.h"
#include "ui/SingleInstance.h"
#include "ui/WindowSystem.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[]) {
    const dorun::CommandLineAnswer answer = dorun::AnswerCommandLine(argc, argv);
    if (answer.next == dorun::NextStep::End)
        return answer.exitCode;
    if (answer.next == dorun::NextStep::LoginReminder)
        return dorun::ui::RunLoginReminder(argc, argv);
    const bool startupReminder = !dorun::WithoutStartupReminder(argc, argv);
    // One identity whatever the binary is called: the X11 window class, the desktop's launcher
    // entry and the Wayland app id follow it.
    QApplication::setApplicationName(QStringLiteral("dorun"));
    QApplication::setApplicationVersion(QStringLiteral(DORUN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.dorun"));
    // Where no window system answers, a German message instead of Qt's abort.
    if (const auto failure = dorun::ui::ChooseWindowSystem(argc, argv)) {
        std::fprintf(stderr, "dorun: %s\n", failure->c_str());
        return 1;
    }
    dorun::ui::RepaintThroughTheConnection();
    // A save that runs into the file-size limit fails with the write error and the program
    // goes on, instead of being ended by the signal.
    std::signal(SIGXFSZ, SIG_IGN);
    // A second start shows nothing of its own: the running program comes to the front.
    dorun::ui::SingleInstance instance;
    switch (instance.claim()) {
    case dorun::ui::SingleInstance::Claim::HandedOver:
        return 0;
    case dorun::ui::SingleInstance::Claim::NoAnswer:
        return dorun::ui::SingleInstance::reportNoAnswer(argc, argv);
    case dorun::ui::SingleInstance::Claim::Run:
        break;
    }
    QApplication app(argc, argv);
    instance.followActiveWindow();
    return dorun::ui::RunProgram(app, startupReminder);
}
