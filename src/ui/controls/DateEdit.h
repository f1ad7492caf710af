// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "household/DateModel.h"
#include "ui/controls/AccessibleLineEdit.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QString>

class QLabel;
class QToolButton;

namespace dorun::ui {

class MonthCalendar;

// The month calendar that drops down under a date entry field: a heading with the shown
// month between buttons for a year and a month back and forward, and the month grid below.
// A click on a day, or Enter, picks the selected date; Escape or a click outside closes it
// without picking. The calendar's keys move the date (Page Up and Page Down turn the months,
// with Ctrl the years).
class DateDropDown : public QFrame {
    Q_OBJECT

  public:
    explicit DateDropDown(QWidget *parent = nullptr);

    MonthCalendar *calendar() const { return calendar_; }
    QLabel *heading() const { return heading_; }

  signals:
    void picked(dorun::TDateTime date);

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    QToolButton *navigationButton(const QString &picture, const QString &name);
    // The heading names the calendar's month.
    void showMonth();

    MonthCalendar *calendar_;
    QLabel *heading_;
};

// A date entry field: ten characters, day, month and four-digit year, each position
// optional, "_" for an empty one, "." between the parts. Only digits can be typed (a typed
// "." skips to the next part; anything else is refused with a beep); leaving the field never
// complains. Entered by Tab, Backtab or a shortcut, it selects its whole text. The button at
// its right edge (or Alt+Down) drops down a month calendar under the field, opened on the
// field's date, or on today where it holds no real date (none, or the day 0 of a date never
// entered, 30.12.1899); a picked day goes into the field as dd.mm.yyyy.
class DateEdit : public QLineEdit, public IncompleteEntry {
    Q_OBJECT
    Q_PROPERTY(QString buttonHint READ buttonHint WRITE setButtonHint)

  public:
    static constexpr int Length = 10;

    explicit DateEdit(QWidget *parent = nullptr);

    // Splits the text at the separators into day, month and year. A part longer than its
    // positions loses characters at its front, a shorter one leaves the front positions
    // empty; characters other than digits leave their position empty.
    void setDateText(const QString &text);
    // The eight digit positions in order, empty ones at the start dropped and the others as
    // blanks, right-aligned in eight positions, with "." after the second and the fourth:
    // "05.03.1970", " 5.03.1970", "  .03.1970", "05.03.70  ", "  .  .    ".
    QString dateText() const;
    // Whether any of the eight digit positions is empty.
    bool isEntryIncomplete() const override;

    QString buttonHint() const;
    void setButtonHint(const QString &hint);
    QToolButton *dropDownButton() const { return button_; }

    // The drop-down, while it is open.
    DateDropDown *dropDown() const { return dropDown_; }
    void openDropDown();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    // The date the drop-down opens on: the field's, or today when it holds none.
    TDateTime shownDate() const;
    void pick(TDateTime date);
    void placeButton();

    QToolButton *button_;
    QPointer<DateDropDown> dropDown_;
};

} // namespace dorun::ui
