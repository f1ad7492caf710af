// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/MonthCalendarAccessible.h"

#include "household/DateModel.h"
#include "ui/controls/MonthCalendar.h"

#include <QWidget>

#include <chrono>

namespace dorun::ui {

namespace {

using namespace std::chrono;

// The month a date lies in, as one number: months since the start of year 0.
int monthKey(TDateTime date) {
    const year_month_day ymd = DecodeDate(date);
    // March 2024 gives 2024 * 12 + 3 = 24291. Months run 1 to 12, so each year and month gets a
    // key of its own, and two dates share a key only when they lie in the same month of the same
    // year.
    return static_cast<int>(ymd.year()) * 12 + static_cast<int>(static_cast<unsigned>(ymd.month()));
}

// One day cell of the grid, standing for one date: its name is that date in full. It is valid
// while the calendar shows that date's month.
class DayCellAccessible : public QAccessibleInterface {
  public:
    // The day number is decoded once here, so that rect() can find the cell's area without
    // decoding the date again.
    DayCellAccessible(MonthCalendar *calendar, TDateTime date)
        : calendar_(calendar), date_(date), day_(static_cast<unsigned>(DecodeDate(date).day())) {}

    // A cell stays valid only while its calendar exists and shows the month of the cell's date.
    // After the month turns, the old cells report themselves invalid and give empty text and an
    // empty area.
    bool isValid() const override {
        return calendar_ && monthKey(calendar_->CalendarDate()) == monthKey(date_);
    }
    // The cell has no QObject of its own; assistive tools reach it through the table's child,
    // childAt and focus queries.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override {
        return calendar_ ? calendar_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(calendar_);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // An invalid cell gives no text. A valid one gives its full date as the name; the table
    // supplies any description.
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return QString::fromStdString(DateCaption(date_));
        // The parent table gives a description only on the day the focus entered on. If the
        // calendar's interface is some other type, the cast fails and the cell has no description.
        if (t == QAccessible::Description)
            if (auto *table = dynamic_cast<MonthCalendarAccessible *>(parent()))
                return table->cellDescription(date_);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    // dayCellRect is in the calendar's own coordinates. Its top left corner is mapped to screen
    // coordinates and the size is kept; childAt maps the other way.
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect cell = calendar_->dayCellRect(day_);
        return QRect(calendar_->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    // With the calendar on 6 March and holding the focus, the cell for 6 March is selected and
    // focused, and the cell for 7 March is neither. Without the focus, 6 March is only selected.
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        const bool selected = calendar_->CalendarDate() == date_;
        state.selected = selected;
        state.focused = selected && calendar_->hasFocus();
        if (!calendar_->isVisible())
            state.invisible = true;
        return state;
    }

  private:
    // Turns null when the calendar is deleted, so isValid becomes false instead of reaching a
    // deleted widget.
    QPointer<MonthCalendar> calendar_;
    TDateTime date_;
    // The day number, 1 to 31, that dayCellRect takes.
    unsigned day_;
};

// Null when the calendar's interface is not a MonthCalendarAccessible.
MonthCalendarAccessible *accessibleOf(MonthCalendar *calendar) {
    return dynamic_cast<MonthCalendarAccessible *>(QAccessible::queryAccessibleInterface(calendar));
}

// A focus event on the cell, which leads a screen reader to say the cell's name.
void sendFocus(QAccessibleInterface *cell) {
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

unsigned selectedDayOf(const MonthCalendar *calendar) {
    return static_cast<unsigned>(DecodeDate(calendar->CalendarDate()).day());
}

} // namespace

MonthCalendarAccessible::MonthCalendarAccessible(MonthCalendar *calendar)
    : QAccessibleWidget(calendar, QAccessible::Table) {}

// The cells are registered with Qt's accessibility cache and can be deleted only through their
// ids, so any still registered are released here.
MonthCalendarAccessible::~MonthCalendarAccessible() { forgetCells(); }

// This is const so that the const dayCell can call it; the ids are mutable. An id of 0 marks a
// slot with no cell made.
void MonthCalendarAccessible::forgetCells() const {
    for (QAccessible::Id &id : cellIds_) {
        if (id)
            QAccessible::deleteAccessibleInterface(id);
        id = 0;
    }
}

// The widget is the MonthCalendar handed to the constructor, so the cast holds.
MonthCalendar *MonthCalendarAccessible::calendar() const {
    return static_cast<MonthCalendar *>(widget());
}

// One child per day, 28 to 31; the headings and the empty cells are not children.
int MonthCalendarAccessible::childCount() const {
    return static_cast<int>(calendar()->daysInShownMonth());
}

// For day 31 while April is shown, daysInShownMonth is 30, so the result is null. The 31 slots
// cover the days of any month.
QAccessibleInterface *MonthCalendarAccessible::dayCell(unsigned day) const {
    const TDateTime shown = calendar()->CalendarDate();
    if (day < 1 || day > calendar()->daysInShownMonth())
        return nullptr;
    // The cells of a month shown before are not this month's days.
    if (monthKey(shown) != cellsMonth_) {
        // cellsMonth_ starts at 0, which no date in years 1 to 9999 can give (the lowest key is
        // 13). So the first call also lands here.
        forgetCells();
        cellsMonth_ = monthKey(shown);
    }
    // This is a reference, so the id registered below is written back into the slot.
    QAccessible::Id &id = cellIds_[day - 1];
    if (!id) {
        // The cell's date is built from the shown year and month and the asked day.
        const year_month_day ymd = DecodeDate(shown);
        id = QAccessible::registerAccessibleInterface(
            new DayCellAccessible(calendar(), EncodeDate(static_cast<int>(ymd.year()),
                                                         static_cast<unsigned>(ymd.month()), day)));
    }
    return QAccessible::accessibleInterface(id);
}

// Index 0 is day 1. An index past the month's end, such as 30 in February, makes dayCell return
// null.
QAccessibleInterface *MonthCalendarAccessible::child(int index) const {
    return index >= 0 ? dayCell(static_cast<unsigned>(index) + 1) : nullptr;
}

int MonthCalendarAccessible::indexOfChild(const QAccessibleInterface *child) const {
    // Cells kept from a month shown earlier do not belong to this table. Only cells already made
    // are compared; none is created here.
    if (cellsMonth_ != monthKey(calendar()->CalendarDate()))
        return -1;
    for (int day = 1; day <= childCount(); ++day)
        if (cellIds_[day - 1] && QAccessible::accessibleInterface(cellIds_[day - 1]) == child)
            return day - 1;
    return -1;
}

// The global point is mapped into the calendar, then the day cells are tested in order. A point on
// a heading or an empty cell gives null.
QAccessibleInterface *MonthCalendarAccessible::childAt(int x, int y) const {
    const QPoint local = calendar()->mapFromGlobal(QPoint(x, y));
    for (int day = 1; day <= childCount(); ++day)
        if (calendar()->dayCellRect(static_cast<unsigned>(day)).contains(local))
            return dayCell(static_cast<unsigned>(day));
    return nullptr;
}

// The selected day's cell while the calendar has the keyboard focus, otherwise null.
QAccessibleInterface *MonthCalendarAccessible::focusChild() const {
    return calendar()->hasFocus() ? dayCell(selectedDayOf(calendar())) : nullptr;
}

QString MonthCalendarAccessible::cellDescription(TDateTime date) const {
    // All three must hold. Say the focus entered on 6 March and an arrow key moved to 7 March:
    // ReportCalendarMove cleared entered_, so even a move back to 6 March gives no description.
    if (!entered_ || *entered_ != date || calendar()->CalendarDate() != date)
        return {};
    return QStringLiteral("Monatskalender, Tag mit den Pfeiltasten wählen, Monat mit Bild auf "
                          "und Bild ab, Jahr mit Strg und Bild auf oder Bild ab");
}

void MonthCalendarAccessible::markEntered() { entered_ = calendar()->CalendarDate(); }

void MonthCalendarAccessible::forgetEntered() { entered_.reset(); }

void ReportCalendarMove(MonthCalendar *calendar, bool monthChanged) {
    // Nothing is built or sent while no assistive tool is listening.
    if (!QAccessible::isActive())
        return;
    MonthCalendarAccessible *table = accessibleOf(calendar);
    if (!table)
        return;
    // No event for the description the entered day loses: a screen reader would say the
    // change aloud while the day still has the focus.
    table->forgetEntered();
    // A month turn changes both the number of cells and the dates they stand for, so the table
    // reports its children reordered before the focus moves.
    if (monthChanged) {
        QAccessibleEvent reordered(calendar, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
    }
    // Without the keyboard focus no focus event is sent, so a move made by code elsewhere is not
    // spoken.
    if (calendar->hasFocus())
        sendFocus(table->dayCell(selectedDayOf(calendar)));
}

void ReportSelectedDayFocus(MonthCalendar *calendar) {
    if (!QAccessible::isActive() || !calendar->hasFocus())
        return;
    MonthCalendarAccessible *table = accessibleOf(calendar);
    if (!table)
        return;
    // The entered date is stored before the events, so the cell's description already holds the
    // key help when the screen reader asks for it.
    table->markEntered();
    QAccessibleInterface *cell = table->dayCell(selectedDayOf(calendar));
    QAccessibleEvent described(cell, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    // The description event comes first, then focus, so the cell is spoken with its new
    // description.
    sendFocus(cell);
}

} // namespace dorun::ui
