// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>

#include <optional>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;

namespace dorun::ui {

// A masked field entered from the keyboard (Tab, Backtab or a shortcut) selects its whole
// text, so that typing replaces the date instead of overwriting it position by position.
// Qt's masked QLineEdit only puts the cursor on the first empty position. Call after
// QLineEdit::focusInEvent.
void selectAllOnKeyboardEntry(QLineEdit *field, const QFocusEvent *event);

// The one printable character a key press types into a field, if any: none for control keys
// and for shortcuts with Ctrl or Alt. Fields that take only some characters refuse the others.
std::optional<QChar> typedCharacter(const QKeyEvent *event);

} // namespace dorun::ui
