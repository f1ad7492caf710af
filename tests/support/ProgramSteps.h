// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/Berechng.h"
#include "ui/Main.h"
#include "ui/Program.h"

#include <QTest>

// The steps by which tests of the whole program reach a window: each returns whether the
// window it leads to became the active one.
namespace dorun::testing {

// The main window, shown as at start-up.
inline bool showMainWindowActive(ui::Program &program) {
    program.ShowMainWindow();
    return QTest::qWaitForWindowActive(program.Form1);
}

// From the main window to the calculator, as its button "Individuell" does.
inline bool openCalculator(ui::Program &program) {
    program.Form1->BitBtn2Click();
    return QTest::qWaitForWindowActive(program.Form2);
}

} // namespace dorun::testing
