// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

#include <cstdint>

class QToolButton;

namespace dorun::ui {

// A spin field for whole numbers without limits. The up and down buttons at its right edge,
// and the Up and Down keys, read the text as a whole number (0 when it is none), add or
// subtract 1 and write the plain decimal text of the result. Until then the text stays as it
// was assigned or typed. Typing takes digits, "+" and "-" only (anything else is refused with
// a beep); pasted text is not filtered. Enter is left to the window. Disabled, nothing can
// be typed, pasted or stepped; with the editor disabled nothing can be typed or pasted, but
// the buttons and keys still step.
class SpinEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool editorEnabled READ editorEnabled WRITE setEditorEnabled)

  public:
    explicit SpinEdit(QWidget *parent = nullptr);

    bool editorEnabled() const { return !isReadOnly(); }
    void setEditorEnabled(bool enabled);

    // The text's whole number: blanks around it and a sign allowed, 0 for any other text.
    std::int64_t wholeNumber() const;
    // Adds steps to the whole number and shows the result's plain decimal text.
    void stepBy(int steps);

    QToolButton *upButton() const { return up_; }
    QToolButton *downButton() const { return down_; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    QToolButton *stepButton(Qt::ArrowType arrow, const QString &name, int steps);
    void placeButtons();

    QToolButton *up_;
    QToolButton *down_;
};

} // namespace dorun::ui
