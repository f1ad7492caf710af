// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/Errors.h"
#include "ui/controls/AccessibleLineEdit.h"

#include <QLineEdit>
#include <QString>

namespace dorun::ui {

// The field's own check failed: a required position was left empty.
class EDBEditError : public DorunError {
  public:
    EDBEditError()
        : DorunError("Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die Änderungen "
                     "rückgängig zu machen") {}
};

// The masked date field " !90/90/0000;1;_": eleven positions, a fixed blank, the day and the
// month in two digits each (the first optional), the year in four digits, separated by a
// fixed ".". Only digits can be typed; an empty position shows as "_" and reads as a blank.
// Entered by Tab, Backtab or a shortcut, the field selects its whole text.
// Leaving the field after a change with a required position empty beeps, reports the error
// and keeps the focus; Escape brings back the text the field had when it got the focus.
class MaskDateEdit : public QLineEdit, public IncompleteEntry {
    Q_OBJECT

  public:
    static constexpr int Length = 11;

    explicit MaskDateEdit(QWidget *parent = nullptr);

    // The eleven characters: the fixed blank, digits and separators, a blank for every empty
    // position.
    QString maskedText() const;
    // Fills every position from the text's character at the same place; a position whose
    // character is not a digit stays empty. Not a change by the user.
    void setMaskedText(const QString &text);

    // True when every required position holds a digit.
    bool requiredPositionsFilled() const;
    // A required position is empty.
    bool isEntryIncomplete() const override { return !requiredPositionsFilled(); }

  protected:
    // Some styles (Adwaita, and the others of its family) draw a field flat where it is not
    // tall enough for its text and their own frame, as this fixed-height field is not: they
    // are told the text is as tall as the frame leaves room for, so that it is framed like the
    // window's other fields.
    void initStyleOption(QStyleOptionFrame *option) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    // Beeps, takes the focus back and throws EDBEditError when the user changed the field
    // and left a required position empty.
    void checkOnLeaving();

    QString textAtFocus_;
};

} // namespace dorun::ui
