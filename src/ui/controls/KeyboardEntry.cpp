// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/KeyboardEntry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace dorun::ui {

// Focus from a mouse click or any other reason keeps Qt's own cursor placement.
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

// Key presses with no text, several characters, or Ctrl or Alt are left to the field. Accepting a
// refused key keeps it from reaching the parent widget.
bool refuseCharacterAloud(QKeyEvent *event, bool (*takes)(QChar)) {
    const QString typed = event->text();
    if (typed.size() != 1 || !typed[0].isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || takes(typed[0]))
        return false;
    QApplication::beep();
    event->accept();
    return true;
}

} // namespace dorun::ui
