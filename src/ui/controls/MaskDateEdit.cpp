// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/MaskDateEdit.h"

#include "ui/ErrorGuard.h"
#include "ui/controls/KeyboardEntry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace dorun::ui {

namespace {

// Qt's mask for " !90/90/0000;1;_": in Qt's notation "0" is an optional digit and "9" a
// required one; the blank and the separators are literals and part of the text.
const QString QtInputMask = QStringLiteral(" 09.09.9999;_");
constexpr QChar EmptyPosition = u'_';

// What each of the eleven positions holds.
enum class Position { Literal, OptionalDigit, RequiredDigit };
constexpr Position Layout[MaskDateEdit::Length] = {
    Position::Literal,       Position::OptionalDigit, Position::RequiredDigit,
    Position::Literal,       Position::OptionalDigit, Position::RequiredDigit,
    Position::Literal,       Position::RequiredDigit, Position::RequiredDigit,
    Position::RequiredDigit, Position::RequiredDigit};
constexpr char Literals[MaskDateEdit::Length + 1] = "   .  .    ";

// Only a move between controls of the window enters or leaves the field; another window (the
// error box among them) taking the activation and giving it back does neither.
bool isWindowSwitch(const QFocusEvent *event) {
    return event->reason() == Qt::ActiveWindowFocusReason ||
           event->reason() == Qt::PopupFocusReason;
}

} // namespace

MaskDateEdit::MaskDateEdit(QWidget *parent) : QLineEdit(parent) {
    setInputMask(QtInputMask);
    setAccessibleName(QStringLiteral("Datum"));
}

QString MaskDateEdit::maskedText() const {
    // displayText() keeps every position (text() drops the empty ones); an empty position
    // shows the blank character and reads as a blank.
    QString shown = displayText();
    shown.replace(EmptyPosition, u' ');
    return shown;
}

void MaskDateEdit::setMaskedText(const QString &text) {
    // Qt's mask takes a blank in a digit position as an empty position, but would shift
    // other characters to the next position that accepts them: keep every position in place.
    QString filled = QString::fromLatin1(Literals);
    for (int i = 0; i < Length; ++i)
        if (Layout[i] != Position::Literal && i < text.size() && isAsciiDigit(text[i]))
            filled[i] = text[i];
    setText(filled);
}

void MaskDateEdit::initStyleOption(QStyleOptionFrame *option) const {
    QLineEdit::initStyleOption(option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    const int room = height() - 2 * frame;
    QFont fitting = font();
    fitting.setPixelSize(QFontInfo(fitting).pixelSize());
    while (QFontMetrics(fitting).height() > room && fitting.pixelSize() > 1)
        fitting.setPixelSize(fitting.pixelSize() - 1);
    option->fontMetrics = QFontMetrics(fitting);
}

bool MaskDateEdit::requiredPositionsFilled() const {
    const QString shown = displayText();
    for (int i = 0; i < Length; ++i)
        if (Layout[i] == Position::RequiredDigit && !isAsciiDigit(shown[i]))
            return false;
    return true;
}

void MaskDateEdit::focusInEvent(QFocusEvent *event) {
    // While a change is pending (the focus taken back after a failed check, or handed back
    // by a closing box, whatever reason that gives), Escape still brings back the text from
    // before the change.
    if (!isModified())
        textAtFocus_ = maskedText();
    QLineEdit::focusInEvent(event);
    selectAllOnKeyboardEntry(this, event);
}

void MaskDateEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    if (isWindowSwitch(event))
        return;
    Guarded([this] { checkOnLeaving(); });
}

void MaskDateEdit::checkOnLeaving() {
    if (!isModified())
        return;
    if (requiredPositionsFilled()) {
        // Left with a good change: that is the text the field is entered with next time.
        setModified(false);
        return;
    }
    QApplication::beep();
    setFocus(Qt::OtherFocusReason);
    throw EDBEditError();
}

void MaskDateEdit::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (isModified())
            setMaskedText(textAtFocus_);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace dorun::ui
