// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace dorun::ui {

// What assistive tools see of a one-line edit field: its name, its text, caret and selection.
// Qt's own interface reports an empty attribute run for every single character, which a
// screen reader joins into a text that lacks the last character (" 2341" for " 23411"); here
// the whole text is one run.
class AccessibleLineEdit : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
  public:
    explicit AccessibleLineEdit(QLineEdit *edit,
                                QAccessible::Role role = QAccessible::EditableText);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

  private:
    QLineEdit *lineEdit() const;
};

// Makes every QLineEdit of the program use AccessibleLineEdit and, while assistive tools
// listen, lets a field select its text or place its caret on entry only after its focus has
// been reported. Once per program, before the first window is made.
void InstallAccessibleLineEdits();

} // namespace dorun::ui
