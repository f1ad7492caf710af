// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/SpinEdit.h"

#include "ui/ErrorGuard.h"
#include "ui/controls/KeyboardEntry.h"
#include "ui/controls/SpinEditAccessible.h"
#include "ui/controls/TextRoom.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

#include <limits>

namespace dorun::ui {

// The buttons are made in the initializer list as children of the field. Installing the factory
// here makes the field's first interface a SpinEditAccessible. Placing the buttons now puts them
// right before the first resize.
SpinEdit::SpinEdit(QWidget *parent)
    : QLineEdit(parent), up_(stepButton(Qt::UpArrow, QStringLiteral("Hochzählen"), 1)),
      down_(stepButton(Qt::DownArrow, QStringLiteral("Herunterzählen"), -1)) {
    InstallSpinEditAccessibles();
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    up_->setObjectName(QStringLiteral("upButton"));
    down_->setObjectName(QStringLiteral("downButton"));
    placeButtons();
}

// The button takes no focus, so a click leaves the keyboard focus in the text. While the button is
// held it repeats, stepping each time. steps is +1 or -1 and is captured by value.
QToolButton *SpinEdit::stepButton(Qt::ArrowType arrow, const QString &name, int steps) {
    auto *button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setAutoRepeat(true);
    button->setAccessibleName(name);
    connectGuarded(button, &QToolButton::clicked, this,
                   [steps](SpinEdit *edit) { edit->stepBy(steps); });
    return button;
}

// Read-only blocks typing and pasting only, since stepBy does not check it.
void SpinEdit::setEditorEnabled(bool enabled) { setReadOnly(!enabled); }

std::int64_t SpinEdit::wholeNumber() const {
    static const QRegularExpression wholeNumberText(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    const QString shown = text();
    // " -12 " gives -12, while "1.5" and "" give 0. A digit run too long for 64 bits passes the
    // pattern, but toLongLong then fails and gives 0.
    if (!wholeNumberText.match(shown).hasMatch())
        return 0;
    bool ok = false;
    const qlonglong value = shown.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

void SpinEdit::stepBy(int steps) {
    using Limits = std::numeric_limits<std::int64_t>;
    // The new value is clamped to the 64-bit range. With value at the maximum and steps 1, the
    // value is more than max - 1, so it stays at the maximum. For steps of 0 or less, min - steps
    // cannot overflow.
    const std::int64_t value = wholeNumber();
    // Beyond 64 bits the value stays at the end of the range.
    const std::int64_t stepped =
        steps > 0 ? (value > Limits::max() - steps ? Limits::max() : value + steps)
                  : (value < Limits::min() - steps ? Limits::min() : value + steps);
    {
        // The new value is reported alone.
        const QuietReports quiet;
        // The text is set inside QuietReports, so Qt's reports of the new text, caret and
        // selection are dropped. When the scope ends the handler is restored, and the value change
        // below gets through.
        setText(QString::number(stepped));
    }
    ReportSpinValue(this);
}

void SpinEdit::keyPressEvent(QKeyEvent *event) {
    // Up and Down step even in a read-only field. The event is accepted here and never reaches
    // QLineEdit.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        Guarded([&] { stepBy(event->key() == Qt::Key_Up ? 1 : -1); });
        event->accept();
        return;
    }
    // Digits and signs; a read-only field refuses nothing, as it takes nothing.
    const auto takes = [](QChar c) { return isAsciiDigit(c) || c == u'+' || c == u'-'; };
    // A refused character returns here and does not reach QLineEdit.
    if (!isReadOnly() && refuseCharacterAloud(event, takes))
        return;
    QLineEdit::keyPressEvent(event);
}

// The buttons follow the field's new height.
void SpinEdit::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    placeButtons();
}

// With height 24 and a frame of 1: inner is 22, the buttons are 14 wide, the up button is 11 high
// from y 1 and the down button 11 high from y 12. With inner 21, they are 10 and 11 high. The text
// keeps 14 pixels free on the right.
void SpinEdit::placeButtons() {
    // One above the other inside the frame at the right edge; the text ends before them.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int inner = std::max(0, height() - 2 * frame);
    const int buttonWidth = std::max(1, inner * 2 / 3);
    const int upper = inner / 2;
    up_->setGeometry(width() - frame - buttonWidth, frame, buttonWidth, upper);
    down_->setGeometry(width() - frame - buttonWidth, frame + upper, buttonWidth, inner - upper);
    KeepTextRoom(this, QMargins(0, 0, buttonWidth, 0));
}

} // namespace dorun::ui
