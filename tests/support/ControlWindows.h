// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <initializer_list>
#include <memory>

namespace dorun::testing {

// A window holding the controls one below the other in the order given, which is also their
// Tab order; not yet shown.
template <class Window = QWidget>
std::unique_ptr<Window> windowWith(std::initializer_list<QWidget *> controls) {
    auto window = std::make_unique<Window>();
    auto *layout = new QVBoxLayout(window.get());
    for (QWidget *control : controls)
        layout->addWidget(control);
    return window;
}

// Shows the window and makes it the active one, as a click on it would; false when it does
// not become active.
inline bool showActive(QWidget *window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace dorun::testing
