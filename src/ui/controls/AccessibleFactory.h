// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>

namespace dorun::ui {

// Installs Factory with Qt's accessibility the first time this is called, and never again. Qt
// keeps a widget's interface once it has made one: a control calls this before anything can
// ask for its interface.
template <QAccessible::InterfaceFactory Factory> void InstallAccessibleFactoryOnce() {
    static const bool installed = (QAccessible::installFactory(Factory), true);
    Q_UNUSED(installed);
}

} // namespace dorun::ui
