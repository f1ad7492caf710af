// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/MonthCalendar.h"

#include "TestTexts.h"
#include "household/Errors.h"
#include "ui/ErrorGuard.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using dorun::EncodeDate;
using dorun::TDateTime;
using dorun::ui::MonthCalendar;

namespace {

// Every change event as the receiver saw it: the sender and the date at that moment.
struct ChangeLog {
    // The two vectors grow together: entry i of dates and of senders comes from the same emission.
    std::vector<TDateTime> dates;
    std::vector<MonthCalendar *> senders;
    // The date is read inside the slot, so it records what CalendarDate() returns at the moment
    // the signal fires; with the calendar as context object, the connection ends when the calendar
    // is destroyed.
    explicit ChangeLog(MonthCalendar &calendar) {
        QObject::connect(&calendar, &MonthCalendar::changed, &calendar,
                         [this](MonthCalendar *sender) {
                             senders.push_back(sender);
                             dates.push_back(sender->CalendarDate());
                         });
    }
};

// Names the four public stepping methods, so data rows can choose one as a value.
enum class Move { PrevMonth, NextMonth, PrevYear, NextYear };

// Each case returns the void result of the chosen call; Move has no other values.
void run(MonthCalendar &calendar, Move move) {
    switch (move) {
    case Move::PrevMonth:
        return calendar.PrevMonth();
    case Move::NextMonth:
        return calendar.NextMonth();
    case Move::PrevYear:
        return calendar.PrevYear();
    case Move::NextYear:
        return calendar.NextYear();
    }
}

using Dates = QList<double>;

} // namespace

// Needed so Move can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Move)

class TestMonthCalendar : public QObject {
    Q_OBJECT

    dorun::testing::FixedToday today{2024, 3, 5};
    // Installed in initTestCase, so the errors that moves out of range raise are recorded rather
    // than lost.
    dorun::testing::RecordingMessageBoxes boxes;

    // A calendar of the window's size on the given date, shown, with no event recorded yet.
    std::unique_ptr<MonthCalendar> calendarOn(TDateTime date) {
        auto calendar = std::make_unique<MonthCalendar>();
        // At 112 pixels high the seven rows are 16 pixels each, the height
        // gridSharesTheAreaSevenBySeven checks.
        calendar->resize(267, 112);
        // The date is set before any ChangeLog is connected, so this first change never appears in
        // a test's log.
        calendar->setCalendarDate(date);
        calendar->show();
        return calendar;
    }

  private slots:
    void initTestCase() { dorun::ui::SetMessageBoxes(&boxes); }

    void startsOnToday() {
        MonthCalendar calendar;
        // 45356 is 5 March 2024, the date today is fixed to, so a new calendar starts on it
        // without a date being set.
        QCOMPARE(calendar.CalendarDate(), 45356.0);
        QVERIFY(calendar.focusPolicy() & Qt::TabFocus);
        QVERIFY(!calendar.accessibleName().isEmpty());
    }

    // Assistive tools see a table of the shown month's days, each named by its full date, the
    // calendar's date selected; another month has cells of its own.
    void daysAreAccessibleCells() {
        auto calendar = calendarOn(EncodeDate(2024, 3, 5));
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(calendar.get());
        QCOMPARE(table->role(), QAccessible::Table);
        // One cell per day of March; a cell's index is its day minus one, so child(5) is 6 March.
        QCOMPARE(table->childCount(), 31);
        QAccessibleInterface *sixth = table->child(5);
        QCOMPARE(sixth->role(), QAccessible::Cell);
        QCOMPARE(sixth->text(QAccessible::Name), QStringLiteral("Mittwoch, 6. März 2024"));
        QCOMPARE(sixth->parent(), table);
        QCOMPARE(table->indexOfChild(sixth), 5);
        QStringList selected;
        for (int i = 0; i < table->childCount(); ++i)
            if (table->child(i)->state().selected)
                selected << table->child(i)->text(QAccessible::Name);
        QCOMPARE(selected, QStringList{"Dienstag, 5. März 2024"});
        // dayCellRect takes the day of the month, so 6 here is the same cell as child(5); it is
        // mapped to global coordinates because childAt and rect() work in screen coordinates.
        const QPoint centre = calendar->mapToGlobal(calendar->dayCellRect(6).center());
        QCOMPARE(table->childAt(centre.x(), centre.y()), sixth);
        QCOMPARE(sixth->rect().center(), centre);

        calendar->setCalendarDate(EncodeDate(2024, 2, 6));
        // February 2024 has 29 days, and the cells now belong to that month; the selection moves
        // to 6 February, index 5.
        QCOMPARE(table->childCount(), 29);
        QCOMPARE(table->child(5)->text(QAccessible::Name),
                 QStringLiteral("Dienstag, 6. Februar 2024"));
        QVERIFY(table->child(5)->state().selected);
        QVERIFY(!table->child(4)->state().selected);
    }

    // While the calendar has the keyboard focus, the selected day's cell has it, also after a
    // move: the cell a screen reader is told about. (That it is told, the end-to-end test with
    // a screen reader shows: events reach assistive tools only on a real desktop.)
    void selectedDayHasTheFocus() {
        auto calendar = calendarOn(EncodeDate(2024, 3, 5));
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(calendar.get());
        // Before the calendar has the keyboard focus, no cell has it.
        QCOMPARE(table->focusChild(), nullptr);
        // Keyboard focus can be given only inside the active window, so the test waits for
        // activation first.
        calendar->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(calendar.get()));
        calendar->setFocus(Qt::TabFocusReason);
        // child(4) is 5 March, the selected day.
        QCOMPARE(table->focusChild(), table->child(4));
        QVERIFY(table->child(4)->state().focused);

        QTest::keyClick(calendar.get(), Qt::Key_Right);
        // Right moves to 6 March 2024, and NextYear to 6 March 2025; the focus cell follows both
        // moves.
        calendar->NextYear();
        QCOMPARE(table->focusChild()->text(QAccessible::Name),
                 QStringLiteral("Donnerstag, 6. März 2025"));
        // Index 4 is now 5 March 2025, which is neither selected nor focused.
        QVERIFY(!table->child(4)->state().focused);

        calendar->clearFocus();
        QCOMPARE(table->focusChild(), nullptr);
        // Without the focus, 6 March 2025 stays selected but is no longer focused.
        QVERIFY(!table->child(5)->state().focused);
        QVERIFY(table->child(5)->state().selected);
    }

    // The headings are the weekday abbreviations, Sunday first.
    void headingsAreTheShortWeekdayNames() {
        auto calendar = calendarOn(45356);
        QImage painted = calendar->grab().toImage();
        // The expected image starts as a copy of the painted one; only the heading cells are
        // painted over, so the comparison also proves nothing else in the image was changed.
        QImage expected = painted;
        for (int column = 0; column < MonthCalendar::Columns; ++column) {
            const QRect cell = calendar->cellRect(column, 0);
            QPainter painter(&expected);
            // Inset by one pixel on each side, so the outermost pixels of each cell are kept as
            // the calendar painted them.
            painter.fillRect(cell.adjusted(1, 1, -1, -1),
                             calendar->palette().color(QPalette::Base));
            painter.setPen(calendar->palette().color(QPalette::Text));
            painter.setFont(calendar->font());
            painter.drawText(cell, Qt::AlignCenter,
                             QStringList{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"}[column]);
        }
        QCOMPARE(painted, expected);
    }

    void everyWriteRaisesTheChangeAtOnceWithTheCalendarAsSender() {
        auto calendar = calendarOn(45356);
        ChangeLog log(*calendar);
        // Writing the date the calendar already has still raises changed once.
        calendar->setCalendarDate(45356); // the date it already has
        QCOMPARE(log.dates, std::vector<TDateTime>{45356});
        calendar->setCalendarDate(21947);
        QCOMPARE(log.dates, (std::vector<TDateTime>{45356, 21947}));
        // Both emissions came at once, inside the set call, with the calendar itself as sender.
        QCOMPARE(log.senders, (std::vector<MonthCalendar *>(2, calendar.get())));
        QCOMPARE(calendar->CalendarDate(), 21947.0);
    }

    void moves_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<Move>("move");
        // The dates that changed reports, in order; an empty list means no signal, and the date
        // stays at the start.
        QTest::addColumn<Dates>("events");
        const auto d = [](int y, unsigned m, unsigned day) { return EncodeDate(y, m, day); };
        // A day that does not exist in the target month becomes that month's last day: 31 January
        // goes to 29 February in the leap year 2024 and to 28 February in 2023.
        QTest::newRow("NextMonth 31.01.2024")
            << d(2024, 1, 31) << Move::NextMonth << Dates{d(2024, 2, 29)};
        QTest::newRow("NextMonth 31.01.2023")
            << d(2023, 1, 31) << Move::NextMonth << Dates{d(2023, 2, 28)};
        QTest::newRow("PrevMonth 31.03.2024")
            << d(2024, 3, 31) << Move::PrevMonth << Dates{d(2024, 2, 29)};
        // A day that does exist is kept: 30 November goes to 30 December, not to the 31st.
        QTest::newRow("NextMonth 30.11.2024")
            << d(2024, 11, 30) << Move::NextMonth << Dates{d(2024, 12, 30)};
        QTest::newRow("NextMonth over the year")
            << d(2024, 12, 31) << Move::NextMonth << Dates{d(2025, 1, 31)};
        QTest::newRow("PrevMonth over the year")
            << d(2024, 1, 15) << Move::PrevMonth << Dates{d(2023, 12, 15)};
        // From 29 February a year step raises two changes: first 28 February of the same year,
        // then 28 February of the target year.
        QTest::newRow("NextYear 29.02.2024")
            << d(2024, 2, 29) << Move::NextYear << Dates{d(2024, 2, 28), d(2025, 2, 28)};
        QTest::newRow("PrevYear 29.02.2024")
            << d(2024, 2, 29) << Move::PrevYear << Dates{d(2024, 2, 28), d(2023, 2, 28)};
        QTest::newRow("NextYear 05.03.2024")
            << d(2024, 3, 5) << Move::NextYear << Dates{d(2025, 3, 5)};
        QTest::newRow("PrevYear in year 2") << d(2, 6, 1) << Move::PrevYear << Dates{d(1, 6, 1)};
        // In year 1, PrevYear does nothing and raises nothing, while PrevMonth in January 0001
        // throws (see the next test).
        QTest::newRow("PrevYear in year 1") << d(1, 6, 1) << Move::PrevYear << Dates{};
        QTest::newRow("NextMonth to the last month")
            << d(9999, 11, 30) << Move::NextMonth << Dates{d(9999, 12, 30)};
        QTest::newRow("PrevMonth to the first month")
            << d(1, 2, 28) << Move::PrevMonth << Dates{d(1, 1, 28)};
    }

    void moves() {
        QFETCH(double, start);
        QFETCH(Move, move);
        QFETCH(Dates, events);
        auto calendar = calendarOn(start);
        ChangeLog log(*calendar);
        run(*calendar, move);
        QCOMPARE(log.dates, std::vector<TDateTime>(events.begin(), events.end()));
        // With no event, the date must still be the start.
        QCOMPARE(calendar->CalendarDate(), events.isEmpty() ? start : events.last());
    }

    void movesBeyondTheRangeFailAndKeepTheDate_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<Move>("move");
        QTest::newRow("NextMonth in December 9999") << EncodeDate(9999, 12, 31) << Move::NextMonth;
        QTest::newRow("NextYear in 9999") << EncodeDate(9999, 1, 1) << Move::NextYear;
        QTest::newRow("PrevMonth in January 0001") << EncodeDate(1, 1, 1) << Move::PrevMonth;
    }

    void movesBeyondTheRangeFailAndKeepTheDate() {
        QFETCH(double, start);
        QFETCH(Move, move);
        auto calendar = calendarOn(start);
        ChangeLog log(*calendar);
        // The move throws EConvertError with this message, and the date and the log stay as they
        // were.
        QCOMPARE(dorun::testing::errorOf<dorun::EConvertError>([&] { run(*calendar, move); }),
                 QByteArray("Ungültiges Argument für Datumskodierung"));
        QVERIFY(log.dates.empty());
        QCOMPARE(calendar->CalendarDate(), start);
    }

    void writingADateOutsideTheRangeFails() {
        auto calendar = calendarOn(45356);
        ChangeLog log(*calendar);
        QVERIFY_THROWS_EXCEPTION(dorun::EConvertError,
                                 calendar->setCalendarDate(dorun::MaxDateTime + 1));
        // One day beyond either bound is refused with no change signal, while both bounds
        // themselves are accepted below and each raises changed.
        QVERIFY_THROWS_EXCEPTION(dorun::EConvertError,
                                 calendar->setCalendarDate(dorun::MinDateTime - 1));
        QVERIFY(log.dates.empty());
        QCOMPARE(calendar->CalendarDate(), 45356.0);
        calendar->setCalendarDate(dorun::MaxDateTime);
        calendar->setCalendarDate(dorun::MinDateTime);
        QCOMPARE(log.dates, (std::vector<TDateTime>{dorun::MaxDateTime, dorun::MinDateTime}));
    }

    void gridSharesTheAreaSevenBySeven() {
        auto calendar = calendarOn(45356);
        QCOMPARE(calendar->cellRect(0, 0).topLeft(), QPoint(0, 0));
        // The seven columns and seven rows cover the whole widget, down to its bottom-right pixel.
        QCOMPARE(calendar->cellRect(6, 6).bottomRight(), calendar->rect().bottomRight());
        QCOMPARE(calendar->cellRect(3, 0).height(), 16);
        // Neighbouring cells touch with no gap between them.
        QCOMPARE(calendar->cellRect(1, 1).left(), calendar->cellRect(0, 1).right() + 1);
    }

    // Day 1 sits in the first day row under its weekday (Sunday first); the cells before it
    // and after the month's last day are empty, the heading row is not a day.
    void clicksPickOnlyDaysOfTheShownMonth_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("days");
        // firstColumn is the weekday of the 1st, with Sunday as 0; days is the length of the
        // month.
        QTest::newRow("March 2024 starts on Friday") << 2024 << 3 << 5 << 31;
        QTest::newRow("September 2024 starts on Sunday") << 2024 << 9 << 0 << 30;
        QTest::newRow("February 2026 starts on Sunday") << 2026 << 2 << 0 << 28;
        QTest::newRow("June 2024 starts on Saturday") << 2024 << 6 << 6 << 30;
    }

    void clicksPickOnlyDaysOfTheShownMonth() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstColumn);
        QFETCH(int, days);
        const unsigned m = static_cast<unsigned>(month);
        auto calendar = calendarOn(EncodeDate(year, m, 15));
        ChangeLog log(*calendar);
        QSignalSpy picked(calendar.get(), &MonthCalendar::picked);
        const auto click = [&](int column, int row) {
            QTest::mouseClick(calendar.get(), Qt::LeftButton, {},
                              calendar->cellRect(column, row).center());
        };
        // Row 0 holds the headings; clicks there pick nothing.
        for (int column = 0; column < MonthCalendar::Columns; ++column)
            click(column, 0);
        // A cell before day 1 exists only when the month does not start on a Sunday.
        if (firstColumn > 0)
            click(firstColumn - 1, 1);
        const int afterLast = firstColumn + days;
        // For March 2024, afterLast is 5 + 31 = 36: column 1 of row 6, the empty cell after 31
        // March. For February 2026 it is 28: column 0 of row 5.
        click(afterLast % 7, 1 + afterLast / 7);
        QVERIFY(log.dates.empty());
        QCOMPARE(picked.count(), 0);

        click(firstColumn, 1);
        const int last = firstColumn + days - 1;
        // For March 2024, last is 35: column 0 of row 6, so 31 March is a Sunday.
        click(last % 7, 1 + last / 7);
        const std::vector<TDateTime> clicked{EncodeDate(year, m, 1),
                                             EncodeDate(year, m, static_cast<unsigned>(days))};
        QCOMPARE(log.dates, clicked);
        // Each click on a day of the month raises both changed and picked, with the clicked date.
        QCOMPARE(picked.count(), 2);
        QCOMPARE(picked.at(0).at(0).toDouble(), clicked[0]);
        QCOMPARE(picked.at(1).at(0).toDouble(), clicked[1]);
    }

    // No change, but the user has picked that day.
    void clickingTheSelectedDayRaisesOnlyPicked() {
        auto calendar = calendarOn(45356);
        calendar->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(calendar.get()));
        ChangeLog log(*calendar);
        QSignalSpy picked(calendar.get(), &MonthCalendar::picked);
        // dayCellRect(5) is 5 March, the date the calendar already has.
        QTest::mouseClick(calendar.get(), Qt::LeftButton, {}, calendar->dayCellRect(5).center());
        QVERIFY(log.dates.empty());
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).toDouble(), 45356.0);
        // The click also gives the calendar the keyboard focus.
        QVERIFY(calendar->hasFocus());
    }

    // The arrow keys move by a day or a week, across the edges of rows and months, within
    // the range; Page Up and Page Down by a month, with Ctrl by a year. March 2024 begins on a
    // Friday; 31 March is a Sunday, in the first column.
    void keysMoveTheDate_data() {
        QTest::addColumn<TDateTime>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<TDateTime>("moved"); // the start itself: nothing happens
        const TDateTime march5 = EncodeDate(2024, 3, 5);
        const TDateTime first = EncodeDate(1, 1, 1);
        const TDateTime last = EncodeDate(9999, 12, 31);
        QTest::newRow("left") << march5 << int(Qt::Key_Left) << false << EncodeDate(2024, 3, 4);
        QTest::newRow("right") << march5 << int(Qt::Key_Right) << false << EncodeDate(2024, 3, 6);
        QTest::newRow("down") << march5 << int(Qt::Key_Down) << false << EncodeDate(2024, 3, 12);
        // A week back from 5 March, Tuesday, is Tuesday 27 February.
        QTest::newRow("up into February")
            << march5 << int(Qt::Key_Up) << false << EncodeDate(2024, 2, 27);
        QTest::newRow("left from the 1st into February")
            << EncodeDate(2024, 3, 1) << int(Qt::Key_Left) << false << EncodeDate(2024, 2, 29);
        QTest::newRow("right at a row's end, Saturday to Sunday")
            << EncodeDate(2024, 3, 2) << int(Qt::Key_Right) << false << EncodeDate(2024, 3, 3);
        QTest::newRow("left at a row's start, Sunday to Saturday")
            << EncodeDate(2024, 3, 31) << int(Qt::Key_Left) << false << EncodeDate(2024, 3, 30);
        QTest::newRow("right from the 31st into April")
            << EncodeDate(2024, 3, 31) << int(Qt::Key_Right) << false << EncodeDate(2024, 4, 1);
        // A week after 29 March is 5 April, outside the grid of the shown month.
        QTest::newRow("down below the grid into April")
            << EncodeDate(2024, 3, 29) << int(Qt::Key_Down) << false << EncodeDate(2024, 4, 5);
        // At either bound a key that would leave the range changes nothing and raises no signal.
        QTest::newRow("left before the range") << first << int(Qt::Key_Left) << false << first;
        // first + 3 is 4 January 0001; a week before it lies outside the range.
        QTest::newRow("up before the range") << first + 3 << int(Qt::Key_Up) << false << first + 3;
        QTest::newRow("right after the range") << last << int(Qt::Key_Right) << false << last;
        // As with PrevMonth, 31 March becomes the last day of February, 29 in 2024.
        QTest::newRow("page up, to a shorter month")
            << EncodeDate(2024, 3, 31) << int(Qt::Key_PageUp) << false << EncodeDate(2024, 2, 29);
        QTest::newRow("page down")
            << march5 << int(Qt::Key_PageDown) << false << EncodeDate(2024, 4, 5);
        QTest::newRow("ctrl page up")
            << march5 << int(Qt::Key_PageUp) << true << EncodeDate(2023, 3, 5);
        QTest::newRow("ctrl page down")
            << march5 << int(Qt::Key_PageDown) << true << EncodeDate(2025, 3, 5);
    }

    void keysMoveTheDate() {
        QFETCH(TDateTime, start);
        QFETCH(int, key);
        QFETCH(bool, ctrl);
        QFETCH(TDateTime, moved);
        auto calendar = calendarOn(start);
        ChangeLog log(*calendar);
        QSignalSpy picked(calendar.get(), &MonthCalendar::picked);
        QTest::keyClick(calendar.get(), static_cast<Qt::Key>(key),
                        ctrl ? Qt::ControlModifier : Qt::NoModifier);
        // Keys only change the date; they never raise picked.
        QCOMPARE(picked.count(), 0);
        QCOMPARE(calendar->CalendarDate(), moved);
        if (moved == start)
            QVERIFY(log.dates.empty());
        else
            QCOMPARE(log.dates, std::vector<TDateTime>{moved});
    }

    void paintsTheSelectedDayHighlighted() {
        auto calendar = calendarOn(45356);
        const QImage image = calendar->grab().toImage();
        const QColor highlight = calendar->palette().color(QPalette::Highlight);
        const QColor base = calendar->palette().color(QPalette::Base);
        const auto colourNearCorner = [&](QRect cell) {
            // Reads one pixel three pixels inside the cell's top-left corner, where the cell's
            // fill shows.
            return image.pixelColor(cell.topLeft() + QPoint(3, 3));
        };
        QCOMPARE(colourNearCorner(calendar->dayCellRect(5)), highlight);
        QCOMPARE(colourNearCorner(calendar->dayCellRect(6)), base);
        // 45357 is the next day, 6 March; the highlight moves to that cell.
        calendar->setCalendarDate(45357);
        const QImage after = calendar->grab().toImage();
        QCOMPARE(after.pixelColor(calendar->dayCellRect(6).topLeft() + QPoint(3, 3)), highlight);
    }
};

QTEST_MAIN(TestMonthCalendar)
#include "tst_monthcalendar.moc"
