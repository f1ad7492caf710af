// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/DateModel.h"

#include <QWidget>

#include <chrono>
#include <optional>

namespace dorun::ui {

// A month grid of seven columns and seven rows: the weekday headings "So" to "Sa" on top,
// below them the days of the shown month only, day 1 in the first day row. One date is
// selected; every write of it, and every move, raises `changed` at once (a direct
// connection runs the receiver nested inside the write) with the calendar as sender.
// Picking a day with the mouse raises it only for a different day. The arrow keys move the
// date by a day or a week, across the edges of rows and months (the month turns with them);
// Page Up and Page Down by a month, with Ctrl by a year, as PrevMonth and the others do.
// A click on a day of the shown month also raises `picked`, for the day already selected
// as well: the user has chosen that date.
// Dates run from 1 January 0001 to 31 December 9999.
class MonthCalendar : public QWidget {
    Q_OBJECT

  public:
    static constexpr int Columns = 7;
    static constexpr int Rows = 7; // the heading row and six day rows

    // Starts on today's date; no change event is raised for it.
    explicit MonthCalendar(QWidget *parent = nullptr);

    TDateTime CalendarDate() const;
    // Shows the date's month with the date selected and raises `changed`, also when the date
    // is the one already shown. A date outside the range throws EConvertError and is not
    // stored.
    void setCalendarDate(TDateTime date);

    // The same day number one month back or forward, or that month's last day.
    void PrevMonth();
    void NextMonth();
    // One year back or forward; 29 February first becomes 28 February, with a change event
    // of its own. In year 1, PrevYear does nothing.
    void PrevYear();
    void NextYear();

    // The days of the shown month, 28..31: the day cells there are.
    unsigned daysInShownMonth() const;
    // The area of a cell; column 0 is Sunday, row 0 the headings.
    QRect cellRect(int column, int row) const;
    // The cell (column, row) that holds a day of the shown month, and its area.
    QPoint cellOfDay(unsigned day) const;
    QRect dayCellRect(unsigned day) const;

    QSize sizeHint() const override;

  signals:
    void changed(dorun::ui::MonthCalendar *sender);
    void picked(dorun::TDateTime date);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

  private:
    // Column of day 1 in the first day row.
    int firstDayColumn() const;
    unsigned selectedDay() const;
    // The day shown in a cell, none for the headings and the empty cells.
    std::optional<unsigned> dayAt(int column, int row) const;
    std::optional<unsigned> dayAt(QPoint position) const;
    // Moves the selection to another day of the shown month, as the user picks it.
    void pickDay(unsigned day);
    // Moves the date by days, as far as the range goes: a move beyond it does nothing.
    void moveByDays(int days);
    // Stores a day of the range (EncodeDate throws outside it) and raises the change event.
    void moveTo(int year, unsigned month, unsigned day);
    void store(std::chrono::year_month_day date);

    std::chrono::year_month_day date_;
};

} // namespace dorun::ui
