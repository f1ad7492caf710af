// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/KeyboardEntry.h"

#include <QFocusEvent>
#include <QKeyEvent>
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

std::optional<QChar> typedCharacter(const QKeyEvent *event) {
    const QString typed = event->text();
    if (typed.size() != 1 || !typed[0].isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return std::nullopt;
    return typed[0];
}

} // namespace dorun::ui
