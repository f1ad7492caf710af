// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;

namespace dorun::ui {

// A masked field entered from the keyboard (Tab, Backtab or a shortcut) selects its whole
// text, so that typing replaces the date instead of overwriting it position by position.
// Qt's masked QLineEdit only puts the cursor on the first empty position. Call after
// QLineEdit::focusInEvent.
void selectAllOnKeyboardEntry(QLineEdit *field, const QFocusEvent *event);

// For fields that take only some characters: a key press that types one printable character
// (not a control key, not a shortcut with Ctrl or Alt) that the field does not take is refused
// aloud, with a beep, and goes no further. True when the key was refused.
bool refuseCharacterAloud(QKeyEvent *event, bool (*takes)(QChar));

// The fields take the digits 0 to 9 only, not the other digits of Unicode.
constexpr bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace dorun::ui
