// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace dorun::ui {

// A field whose entry can be incomplete, as a date with empty positions: assistive tools say
// "unvollständig" with its description.
class IncompleteEntry {
  public:
    virtual bool isEntryIncomplete() const = 0;

  protected:
    ~IncompleteEntry() = default;
};

// What assistive tools see of a one-line edit field: its name, its text, caret and selection.
// Qt's own interface reports an empty attribute run for every single character, which a
// screen reader joins into a text that lacks the last character (" 2341" for " 23411"); here
// the whole text is one run. A field with an input mask is given as shown, an empty position
// as a blank, so that the text, the caret and the selection count the same positions (Qt's
// own text drops the empty positions while caret and selection count them). An incomplete
// entry says so first in its description.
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

  protected:
    QLineEdit *lineEdit() const;
    // The text as assistive tools get it, and where it begins in the field's own text: all of
    // it from the start, unless a control shows less (a right-aligned number without its
    // leading blanks).
    virtual QString presentedText() const;
    virtual int presentedStart() const { return 0; }
    // The field's own text: as shown, an empty position of its mask as a blank.
    QString fieldText() const;

  private:
    int toPresented(int fieldOffset) const;
    int toField(int presentedOffset) const;
};

// Makes every QLineEdit of the program use AccessibleLineEdit and, while assistive tools
// listen, lets a field select its text or place its caret on entry only after its focus has
// been reported. Once per program, before the first window is made.
void InstallAccessibleLineEdits();

} // namespace dorun::ui
