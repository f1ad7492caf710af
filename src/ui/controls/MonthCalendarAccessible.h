// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include "household/DateModel.h"

#include <array>
#include <optional>

namespace dorun::ui {

class MonthCalendar;

// What assistive tools see of a MonthCalendar: a table with one cell per day of the shown
// month, each named by its full date ("Mittwoch, 6. März 2024"), the calendar's date selected.
// A plain widget would be a nameless filler, and a screen reader would hear nothing of a move.
class MonthCalendarAccessible : public QAccessibleWidget {
  public:
    static constexpr int MaxDays = 31;

    explicit MonthCalendarAccessible(MonthCalendar *calendar);
    ~MonthCalendarAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    // The cell of a day of the shown month, 1..31; null for a day the month does not have.
    // Each cell stands for one date: the same day of another month is another cell.
    QAccessibleInterface *dayCell(unsigned day) const;

    // The description of a day's cell: on the day the focus entered the calendar on, while it
    // is still there, what the control is and which keys move in it by day, month and year.
    // A table is said only as the
    // place of its cells, so without this a screen reader would say a date and nothing of the
    // calendar it lies in; on every later move the date alone is said.
    QString cellDescription(TDateTime date) const;
    // The focus has entered the calendar on its date.
    void markEntered();
    // The focus has left the day it entered on.
    void forgetEntered();

  private:
    MonthCalendar *calendar() const;
    void forgetCells() const;

    // Cells are made on first use and kept while their month is shown.
    mutable std::array<QAccessible::Id, MaxDays> cellIds_{};
    mutable int cellsMonth_ = 0;
    std::optional<TDateTime> entered_;
};

// Called by the calendar when its date has moved: while the calendar has the keyboard focus the
// focus goes to the new day's cell, so that a screen reader says the new date (it says nothing for
// a cell that only changed its name, as the same day of another month would be).
void ReportCalendarMove(MonthCalendar *calendar, bool monthChanged);
// The focus to the selected day's cell, once the calendar itself has been reported focused.
void ReportSelectedDayFocus(MonthCalendar *calendar);

} // namespace dorun::ui
