// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFocusEvent;
class QLineEdit;

namespace dorun::ui {

// A masked field entered from the keyboard (Tab, Backtab or a shortcut) selects its whole
// text, so that typing replaces the date instead of overwriting it position by position.
// Qt's masked QLineEdit only puts the cursor on the first empty position. Call after
// QLineEdit::focusInEvent.
void selectAllOnKeyboardEntry(QLineEdit *field, const QFocusEvent *event);

} // namespace dorun::ui
