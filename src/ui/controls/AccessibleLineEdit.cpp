// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/AccessibleLineEdit.h"

#include "ui/ErrorGuard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace dorun::ui {

namespace {

// Answers for the QLineEdit level of an object's classes, so that a control of our own with an
// interface of its own (a date or spin field) is asked for that first.
QAccessibleInterface *accessibleLineEdit(const QString &className, QObject *object) {
    if (className != QLatin1String("QLineEdit"))
        return nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return new AccessibleLineEdit(edit);
    return nullptr;
}

// Holds back a line edit's entry (selecting its text, placing its caret) until Qt has told
// assistive tools that the field has the focus. A screen reader that hears of the selection
// first reads the text for it, and once more for the focus; one that hears of the caret first
// takes the focus as already known and says nothing at all.
class EntryAfterFocusReport : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive() || watched == entering_)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        runGuardedLater(this,
                        [this, edit = QPointer<QLineEdit>(edit), reason] { enter(edit, reason); });
        return true;
    }

  private:
    void enter(QLineEdit *edit, Qt::FocusReason reason) {
        // The focus may have moved on meanwhile; then the field was never entered.
        if (!edit || !edit->hasFocus())
            return;
        entering_ = edit;
        QFocusEvent entry(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(edit, &entry);
        entering_ = nullptr;
    }

    QObject *entering_ = nullptr;
};

} // namespace

AccessibleLineEdit::AccessibleLineEdit(QLineEdit *edit, QAccessible::Role role)
    : QAccessibleWidget(edit, role) {}

QLineEdit *AccessibleLineEdit::lineEdit() const { return static_cast<QLineEdit *>(widget()); }

QString AccessibleLineEdit::fieldText() const {
    const QString mask = lineEdit()->inputMask();
    if (mask.isEmpty())
        return lineEdit()->text();
    // The mask's blank character follows its ";", a blank when none is given.
    const QString blank = mask.section(u';', 1);
    QString shown = lineEdit()->displayText();
    if (!blank.isEmpty())
        shown.replace(blank.front(), u' ');
    return shown;
}

QString AccessibleLineEdit::presentedText() const { return fieldText(); }

int AccessibleLineEdit::toPresented(int fieldOffset) const {
    return std::clamp(fieldOffset - presentedStart(), 0, int(presentedText().size()));
}

int AccessibleLineEdit::toField(int presentedOffset) const {
    return std::clamp(presentedOffset + presentedStart(), 0, int(fieldText().size()));
}

QString AccessibleLineEdit::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return presentedText();
    const QString own = QAccessibleWidget::text(t);
    if (t == QAccessible::Description)
        if (const auto *entry = dynamic_cast<const IncompleteEntry *>(lineEdit());
            entry && entry->isEntryIncomplete())
            return own.isEmpty() ? QStringLiteral("unvollständig")
                                 : QStringLiteral("unvollständig, ") + own;
    return own;
}

void AccessibleLineEdit::setText(QAccessible::Text t, const QString &text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    if (!lineEdit()->isReadOnly())
        lineEdit()->setText(text);
}

QAccessible::State AccessibleLineEdit::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !lineEdit()->isReadOnly();
    state.readOnly = lineEdit()->isReadOnly();
    state.selectableText = true;
    return state;
}

void *AccessibleLineEdit::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void AccessibleLineEdit::selection(int selectionIndex, int *startOffset, int *endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText())
        return;
    *startOffset = toPresented(lineEdit()->selectionStart());
    *endOffset = toPresented(lineEdit()->selectionStart() + lineEdit()->selectionLength());
}

int AccessibleLineEdit::selectionCount() const { return lineEdit()->hasSelectedText() ? 1 : 0; }

void AccessibleLineEdit::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void AccessibleLineEdit::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        lineEdit()->setSelection(toField(startOffset), toField(endOffset) - toField(startOffset));
}

int AccessibleLineEdit::cursorPosition() const { return toPresented(lineEdit()->cursorPosition()); }

void AccessibleLineEdit::setCursorPosition(int position) {
    lineEdit()->setCursorPosition(toField(position));
}

QString AccessibleLineEdit::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset)
        return {};
    return presentedText().mid(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::characterCount() const { return static_cast<int>(presentedText().size()); }

QRect AccessibleLineEdit::characterRect(int presentedOffset) const {
    const QString shown = lineEdit()->displayText();
    const int offset = presentedOffset + presentedStart();
    if (presentedOffset < 0 || offset >= shown.size())
        return {};
    // The caret's place shows where the text starts, whatever its alignment and scrolling.
    const QFontMetrics metrics(lineEdit()->font());
    const QRect caret = lineEdit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int textLeft =
        caret.center().x() - metrics.horizontalAdvance(shown.left(lineEdit()->cursorPosition()));
    const int left = textLeft + metrics.horizontalAdvance(shown.left(offset));
    const QRect local(left, caret.top(), metrics.horizontalAdvance(shown.at(offset)),
                      caret.height());
    return QRect(lineEdit()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleLineEdit::offsetAtPoint(const QPoint &point) const {
    return toPresented(lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point)));
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex) {
    lineEdit()->setCursorPosition(toField(endIndex));
    lineEdit()->setCursorPosition(toField(startIndex));
}

QString AccessibleLineEdit::attributes(int offset, int *startOffset, int *endOffset) const {
    // No attributes, over the whole text.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void AccessibleLineEdit::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, {});
}

void AccessibleLineEdit::insertText(int offset, const QString &text) {
    replaceText(offset, offset, text);
}

void AccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString &text) {
    if (lineEdit()->isReadOnly())
        return;
    // A mask takes a blank in a position as an empty one.
    QString changed = fieldText();
    const int start = toField(startOffset);
    const int end = std::max(start, toField(endOffset));
    changed.replace(start, end - start, text);
    lineEdit()->setText(changed);
}

void InstallAccessibleLineEdits() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleLineEdit);
        qApp->installEventFilter(new EntryAfterFocusReport(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace dorun::ui
