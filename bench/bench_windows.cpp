// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// What the windows do while the user waits or while the program sits on the screen, in
// process on Qt's offscreen platform, each with the repaint it causes: the calculator's
// refresh after Enter in a count field, and one tick of each of the main window's timers.
#include "TestSupport.h"
#include "ui/Berechng.h"
#include "ui/Main.h"
#include "ui/Program.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace dorun::ui;

// Paints what the last step left dirty; the window system shows it from there. A control
// that is shown asks for its paint with a posted event, which then asks the window for an
// update.
void repaint(QWidget *window) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
}

void waitUntilShown(QWidget *window) {
    while (!window->isVisible() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void pressEnter(QWidget *field) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(field, &press);
    QCoreApplication::sendEvent(field, &release);
}

// Enter on a typed count: the calendar moves to the day the row reaches it, every count
// field, the caption, the month panel and the date field change. Two counts in turn, so that
// each Enter is a real move.
void BM_CalculatorEnterInCountField(benchmark::State &state, Program *program) {
    if (!program->Form2->isVisible()) {
        program->Form1->BitBtn2Click(); // "Individuell"
        waitUntilShown(program->Form2);
    }
    const QString counts[] = {QStringLiteral(" 20000"), QStringLiteral(" 20040")};
    int turn = 0;
    for (auto _ : state) {
        program->Form2->Edit2Name1->setText(counts[turn]);
        turn = 1 - turn;
        pressEnter(program->Form2->Edit2Name1);
        repaint(program->Form2);
    }
}

// Timer1: the married count turns grey or red.
void BM_MainWindowBlinkTick(benchmark::State &state, Program *program) {
    for (auto _ : state) {
        program->Form1->Timer1Timer();
        repaint(program->Form1);
    }
}

// Timer2: the heart jumps to the other side of the count, and the window checks the date
// (the system's, time zone read again). The whole tick, as the timer delivers it.
void BM_MainWindowHeartTick(benchmark::State &state, Program *program) {
    for (auto _ : state) {
        QMetaObject::invokeMethod(program->Form1->Timer2, "timeout", Qt::DirectConnection);
        repaint(program->Form1);
    }
}

} // namespace

int main(int argc, char *argv[]) {
    // The offscreen platform unless the caller chose another.
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const std::filesystem::path settings = folder.filePath("DORUN.INI").toStdString();
    dorun::testing::writeHousehold(settings, {"Anna", "Bernd", "Clara", "Dieter"},
                                   {"01.02.1960", "24.12.1962", "03.04.1990", "05.06.1992"});
    dorun::testing::RecordingMessageBoxes boxes;
    dorun::testing::FixedToday today{2024, 3, 5};
    Program program(boxes, settings);
    program.ShowMainWindow();
    waitUntilShown(program.Form1);
    // The timers tick here by hand only.
    program.Form1->Timer1->stop();
    program.Form1->Timer2->stop();
    // The ticks read the system's clock, as in the program; the first one shows its day.
    dorun::SetTodayFunction({});

    // In this order: the main window's ticks while it is on the screen, the calculator
    // (which hides the main window), then the ticks again with the main window hidden.
    benchmark::RegisterBenchmark("BM_MainWindowBlinkTick/shown", BM_MainWindowBlinkTick, &program);
    benchmark::RegisterBenchmark("BM_MainWindowHeartTick/shown", BM_MainWindowHeartTick, &program);
    benchmark::RegisterBenchmark("BM_CalculatorEnterInCountField", BM_CalculatorEnterInCountField,
                                 &program);
    benchmark::RegisterBenchmark("BM_MainWindowBlinkTick/hidden", BM_MainWindowBlinkTick, &program);
    benchmark::RegisterBenchmark("BM_MainWindowHeartTick/hidden", BM_MainWindowHeartTick, &program);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
