// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/KeyboardEntry.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace dorun::ui {

void selectAllOnKeyboardEntry(QLineEdit *field, const QFocusEvent *event) {
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        field->selectAll();
        break;
    default:
        break;
    }
}

} // namespace dorun::ui
