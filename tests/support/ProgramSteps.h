// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/Berechng.h"
#include "ui/Main.h"
#include "ui/Program.h"

#include <QTest>

// The steps by which window tests reach a window, after CreateWindows: each returns whether
// the window it leads to became the active one.
namespace dorun::testing {

// The main window, shown as at start-up.
inline bool showMainWindowActive() {
    ui::ShowMainWindow();
    return QTest::qWaitForWindowActive(ui::Form1);
}

// From the main window to the calculator, as its button "Individuell" does.
inline bool openCalculator() {
    ui::Form1->BitBtn2Click();
    return QTest::qWaitForWindowActive(ui::Form2);
}

} // namespace dorun::testing
