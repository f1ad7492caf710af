// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/MonthCalendar.h"

#include "household/Errors.h"
#include "ui/ErrorGuard.h"
#include "ui/controls/AccessibleFactory.h"
#include "ui/controls/MonthCalendarAccessible.h"
#include "ui/controls/Readable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace dorun::ui {

namespace {

using namespace std::chrono;

int yearOf(const year_month_day &date) { return static_cast<int>(date.year()); }
unsigned monthOf(const year_month_day &date) { return static_cast<unsigned>(date.month()); }
unsigned dayOf(const year_month_day &date) { return static_cast<unsigned>(date.day()); }

// qobject_cast also matches subclasses of MonthCalendar. Other objects get null, so other
// factories are still asked.
QAccessibleInterface *accessibleCalendar(const QString &, QObject *object) {
    if (auto *calendar = qobject_cast<MonthCalendar *>(object))
        return new MonthCalendarAccessible(calendar);
    return nullptr;
}

} // namespace

// date_ starts as Date(), decoded into year, month and day.
MonthCalendar::MonthCalendar(QWidget *parent) : QWidget(parent), date_(DecodeDate(Date())) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Before anything asks for the calendar's accessible interface, which Qt then keeps.
    InstallAccessibleFactoryOnce<accessibleCalendar>();
    setAccessibleName(QStringLiteral("Monatskalender"));
}

TDateTime MonthCalendar::CalendarDate() const { return FromSysDays(sys_days{date_}); }

// An out-of-range date throws before store, so the calendar keeps its date and emits nothing.
void MonthCalendar::setCalendarDate(TDateTime date) {
    if (!IsInDateRange(date))
        throw EConvertError(DateEncodingError);
    store(DecodeDate(date));
}

// The day is clamped to the target month's length: 31 March 2024 gives m = 2 and DaysInMonth(2024,
// 2) = 29, so the date becomes 29 February 2024. January wraps to December of the year before.
void MonthCalendar::PrevMonth() {
    int y = yearOf(date_);
    unsigned m = monthOf(date_) - 1;
    if (m == 0) {
        m = 12;
        --y;
    }
    // Before year 1 the move fails in EncodeDate, with the date unchanged.
    moveTo(y, m, std::min(dayOf(date_), DaysInMonth(y, m)));
}

// The same clamping applies here: 31 January 2023 becomes 28 February 2023, and December wraps to
// January of the next year.
void MonthCalendar::NextMonth() {
    int y = yearOf(date_);
    unsigned m = monthOf(date_) + 1;
    if (m == 13) {
        m = 1;
        ++y;
    }
    // After year 9999 the move fails in EncodeDate, with the date unchanged.
    moveTo(y, m, std::min(dayOf(date_), DaysInMonth(y, m)));
}

// In year 1 this returns without any change or error. From 29 February, the first moveTo goes to
// 28 February of the same year, so 29.2.2024 becomes 28.2.2023, with changed emitted twice.
void MonthCalendar::PrevYear() {
    if (yearOf(date_) <= 1)
        return;
    if (monthOf(date_) == 2 && dayOf(date_) == 29)
        moveTo(yearOf(date_), 2, 28);
    moveTo(yearOf(date_) - 1, monthOf(date_), dayOf(date_));
}

void MonthCalendar::NextYear() {
    // Fails before the 29 February step, so that a failing move changes nothing.
    if (yearOf(date_) >= 9999)
        throw EConvertError(DateEncodingError);
    if (monthOf(date_) == 2 && dayOf(date_) == 29)
        moveTo(yearOf(date_), 2, 28);
    moveTo(yearOf(date_) + 1, monthOf(date_), dayOf(date_));
}

// If EncodeDate throws, store is never reached and date_ stays as it was.
void MonthCalendar::moveTo(int y, unsigned m, unsigned d) {
    store(DecodeDate(EncodeDate(y, m, d)));
}

// monthChanged is computed before date_ is overwritten. The repaint and the accessibility report
// come before changed, so listeners see them already done.
void MonthCalendar::store(year_month_day date) {
    const bool monthChanged = date.year() != date_.year() || date.month() != date_.month();
    date_ = date;
    update();
    ReportCalendarMove(this, monthChanged);
    emit changed(this);
}

// The result is 0 for Sunday through 6 for Saturday, so the grid's columns count from Sunday. A
// month starting on a Wednesday gives 3.
int MonthCalendar::firstDayColumn() const {
    return static_cast<int>(weekday{sys_days{date_.year() / date_.month() / 1}}.c_encoding());
}

unsigned MonthCalendar::daysInShownMonth() const {
    return DaysInMonth(yearOf(date_), monthOf(date_));
}

unsigned MonthCalendar::selectedDay() const { return dayOf(date_); }

// Row 0 holds the weekday names, so days start in row 1. In a month whose first day is in column
// 3, column 3 of row 1 gives 0 + 3 - 3 + 1 = 1. Cells before the first day or after the last give
// nullopt.
std::optional<unsigned> MonthCalendar::dayAt(int column, int row) const {
    if (column < 0 || column >= Columns || row < 1 || row >= Rows)
        return std::nullopt;
    const int day = (row - 1) * Columns + column - firstDayColumn() + 1;
    if (day < 1 || day > static_cast<int>(daysInShownMonth()))
        return std::nullopt;
    return static_cast<unsigned>(day);
}

// Only the day rows are searched, so a point on the heading row or outside the widget gives
// nullopt.
std::optional<unsigned> MonthCalendar::dayAt(QPoint position) const {
    for (int row = 1; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            if (cellRect(column, row).contains(position))
                return dayAt(column, row);
    return std::nullopt;
}

// Because of integer division, widths that Columns does not divide give cells differing by one
// pixel, while the last edge still lands exactly on width().
QRect MonthCalendar::cellRect(int column, int row) const {
    // The cells share the whole area; the edges fall on whole pixels.
    const int left = column * width() / Columns;
    const int right = (column + 1) * width() / Columns;
    const int top = row * height() / Rows;
    const int bottom = (row + 1) * height() / Rows;
    return QRect(left, top, right - left, bottom - top);
}

// This is the inverse of dayAt: day 1 in a month starting in column 3 has index 3, which is column
// 3 of row 1.
QPoint MonthCalendar::cellOfDay(unsigned day) const {
    const int index = firstDayColumn() + static_cast<int>(day) - 1;
    return QPoint(index % Columns, 1 + index / Columns);
}

QRect MonthCalendar::dayCellRect(unsigned day) const {
    const QPoint cell = cellOfDay(day);
    return cellRect(cell.x(), cell.y());
}

QSize MonthCalendar::sizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(Columns * (metrics.horizontalAdvance(QStringLiteral("00")) + 12),
                 Rows * (metrics.height() + 2));
}

void MonthCalendar::pickDay(unsigned day) {
    if (day == selectedDay())
        return;
    moveTo(yearOf(date_), monthOf(date_), day);
}

// Buttons other than the left one go to QWidget's handler. Any exception from picking is caught by
// Guarded.
void MonthCalendar::mousePressEvent(QMouseEvent *event) {
    Guarded([&] {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        // The click has already asked for the focus; a control that refused to give it up
        // (a date field failing its check) keeps it, and then nothing is picked.
        if (window()->focusWidget() != this)
            return;
        if (const auto day = dayAt(event->position().toPoint())) {
            pickDay(*day);
            emit picked(CalendarDate());
        }
    });
}

// A move that would leave the date range is ignored, with no error.
void MonthCalendar::moveByDays(int days) {
    const TDateTime moved = CalendarDate() + days;
    if (IsInDateRange(moved))
        store(DecodeDate(moved));
}

// Keys not handled here go to QWidget, which ignores them, so they travel on to the parent, such
// as the drop-down's Enter and Escape. Exceptions from NextYear or EncodeDate are caught by
// Guarded.
void MonthCalendar::keyPressEvent(QKeyEvent *event) {
    Guarded([&] {
        const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
        switch (event->key()) {
        case Qt::Key_Left:
            moveByDays(-1);
            break;
        case Qt::Key_Right:
            moveByDays(1);
            break;
        case Qt::Key_Up:
            moveByDays(-7);
            break;
        case Qt::Key_Down:
            moveByDays(7);
            break;
        case Qt::Key_PageUp:
            ctrl ? PrevYear() : PrevMonth();
            break;
        case Qt::Key_PageDown:
            ctrl ? NextYear() : NextMonth();
            break;
        default:
            return QWidget::keyPressEvent(event);
        }
        event->accept();
    });
}

void MonthCalendar::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // Qt reports the calendar itself focused after this handler; the day follows it.
    runGuardedLater(this, [this] { ReportSelectedDayFocus(this); });
}

void MonthCalendar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPalette &colours = palette();
    // WA_OpaquePaintEvent means Qt does not clear the background first, so the whole area must be
    // filled here.
    painter.fillRect(rect(), colours.color(QPalette::Base));

    painter.setPen(colours.color(QPalette::Mid));
    for (int column = 1; column < Columns; ++column)
        painter.drawLine(cellRect(column, 0).topLeft(), cellRect(column, Rows - 1).bottomLeft());
    for (int row = 1; row < Rows; ++row)
        painter.drawLine(cellRect(0, row).topLeft(), cellRect(Columns - 1, row).topRight());

    painter.setPen(colours.color(QPalette::Text));
    for (int column = 0; column < Columns; ++column)
        painter.drawText(cellRect(column, 0), Qt::AlignCenter,
                         QString::fromStdString(ShortWeekdayNameOfDay(column + 1)));

    // Only the shown month's days are drawn, so cells before the first day and after the last stay
    // blank.
    const unsigned days = daysInShownMonth();
    for (unsigned day = 1; day <= days; ++day) {
        const QRect cell = dayCellRect(day);
        const bool isSelected = day == selectedDay();
        // The one-pixel inset on the left and top keeps the grid lines on those edges of the cell
        // visible.
        if (isSelected)
            painter.fillRect(cell.adjusted(1, 1, 0, 0), colours.color(QPalette::Highlight));
        const QColor text = isSelected ? ReadableOn(colours.color(QPalette::Highlight),
                                                    colours.color(QPalette::HighlightedText))
                                       : colours.color(QPalette::Text);
        painter.setPen(text);
        painter.drawText(cell, Qt::AlignCenter, QString::number(day));
        // The focus on the selected day, in its text's colour: the styles' own focus frame may
        // hardly differ from the highlight.
        if (isSelected && hasFocus())
            painter.drawRect(cell.adjusted(2, 2, -2, -2));
    }
}

} // namespace dorun::ui
