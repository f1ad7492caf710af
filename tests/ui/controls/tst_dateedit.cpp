// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/DateEdit.h"

#include "ControlWindows.h"
#include "TestSupport.h"
#include "household/DateModel.h"
#include "ui/ErrorGuard.h"
#include "ui/controls/MonthCalendar.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using dorun::EncodeDate;
using dorun::ui::DateEdit;

// Each test function gets a fresh window from init: a plain line edit first, so that Tab from it
// lands in the date field, then the date field. cleanup tears the window down and fails the test
// if any message box was shown in the meantime.
class TestDateEdit : public QObject {
    Q_OBJECT

    dorun::testing::FixedToday today{2024, 3, 5};
    // Set as the program's message boxes in initTestCase, so every box shown is recorded in
    // `shown`. init empties it and cleanup expects it to be empty still, so any complaint from the
    // field fails the test.
    dorun::testing::RecordingMessageBoxes boxes;
    std::unique_ptr<QWidget> window;
    // Both controls are owned by `window`, so these pointers dangle once cleanup resets it, until
    // the next init sets them again.
    DateEdit *field = nullptr;
    QLineEdit *other = nullptr;

    // Opens the calendar the way a user would, by clicking the field's drop-down button. It waits
    // until the pop-up is exposed so that later clicks and keys reach it.
    void openByButton() {
        QTest::mouseClick(field->dropDownButton(), Qt::LeftButton);
        QVERIFY(field->dropDown());
        QVERIFY(QTest::qWaitForWindowExposed(field->dropDown()));
    }

  private slots:
    void initTestCase() { dorun::ui::SetMessageBoxes(&boxes); }

    void init() {
        boxes.shown.clear();
        other = new QLineEdit;
        field = new DateEdit;
        // The height of 25 is what dropDownOpensOnTheFieldsDateOrToday relies on when it expects
        // the pop-up at the field's point (0, 25).
        field->setFixedSize(97, 25);
        window = dorun::testing::windowWith({other, field});
        QVERIFY(dorun::testing::showActive(window.get()));
    }

    void cleanup() {
        window.reset();
        // This check runs after the window is gone, so boxes shown while it closed count as well.
        QVERIFY(boxes.shown.empty());
    }

    void setAndRead_data() {
        // `shown` has an underscore for each empty position and `read` has a blank. Parts are
        // right-aligned into their widths: "5.3.1970" gives day "_5" and month "_3". Over-long
        // parts keep their last digits: "123" becomes "23" and "78901" becomes "8901".
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("read");
        QTest::newRow("leading blank falls away") << " 05.03.1970"
                                                  << "05.03.1970"
                                                  << "05.03.1970";
        QTest::newRow("complete") << "30.12.1899"
                                  << "30.12.1899"
                                  << "30.12.1899";
        QTest::newRow("short parts fill from the back") << "5.3.1970"
                                                        << "_5._3.1970"
                                                        << " 5. 3.1970";
        QTest::newRow("long parts lose their front") << "123.456.78901"
                                                     << "23.56.8901"
                                                     << "23.56.8901";
        QTest::newRow("blank in the month") << "05. 3.1970"
                                            << "05._3.1970"
                                            << "05. 3.1970";
        QTest::newRow("day empty") << "  .03.1970"
                                   << "__.03.1970"
                                   << "  .03.1970";
        // Written with the full length of 10, "70" stays at the front of the year. The next row
        // has no trailing blanks, so the year part "70" is right-aligned into four places as
        // "__70".
        QTest::newRow("two digits typed into the year") << "05.03.70  "
                                                        << "05.03.70__"
                                                        << "05.03.70  ";
        QTest::newRow("two-digit year written") << "05.03.70"
                                                << "05.03.__70"
                                                << "05.03.  70";
        QTest::newRow("emptied") << "  .  .    "
                                 << "__.__.____"
                                 << "  .  .    ";
        QTest::newRow("nothing") << ""
                                 << "__.__.____"
                                 << "  .  .    ";
        QTest::newRow("letters leave positions empty") << "1a.03.1970"
                                                       << "1_.03.1970"
                                                       << "1 .03.1970";
        // Without dots all eight digits count as the day, and the day keeps its last two:
        // "05031970" becomes "70".
        QTest::newRow("no separators: all in the day") << "05031970"
                                                       << "70.__.____"
                                                       << "70.  .    ";
    }

    void setAndRead() {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        QFETCH(QString, read);
        field->setDateText(written);
        QCOMPARE(field->displayText(), shown);
        QCOMPARE(field->dateText(), read);
        // The length holds for every row, including "" and all-blank input: 10 characters, as in "
        // .  .    ".
        QCOMPARE(field->dateText().size(), DateEdit::Length);
    }

    // Entered by Tab, the field selects everything, so typing replaces the date; a typed
    // "." skips the rest of a part, and other characters are refused.
    void typingAfterTabReplacesTheDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");
        // Typing fills a part from the front: "1." leaves the day's second position blank ("1 ").
        // setDateText right-aligns instead, so "5.3.1970" there gives " 5".
        QTest::newRow("short parts") << "1.1.2000"
                                     << "1 .1 .2000";
        QTest::newRow("full date") << "05031970"
                                   << "05.03.1970";
        QTest::newRow("letters and blanks refused") << "0a5 x03-19/70"
                                                    << "05.03.1970";
        QTest::newRow("only a year begun") << "05.03.70"
                                           << "05.03.70  ";
    }

    void typingAfterTabReplacesTheDate() {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        field->setDateText(QStringLiteral("24.12.1962"));
        other->setFocus(Qt::OtherFocusReason);
        // Tab on `other` moves the focus forward to the field, and a Tab focus reason is what
        // makes the field select all.
        QTest::keyClick(other, Qt::Key_Tab);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText().size(), DateEdit::Length);
        QTest::keyClicks(field, typed);
        QCOMPARE(field->dateText(), read);
        QCOMPARE(field->displayText().size(), DateEdit::Length);
    }

    void focusByBacktabOrShortcutSelectsAllButAClickDoesNot() {
        field->setDateText(QStringLiteral("24.12.1962"));
        for (auto reason : {Qt::BacktabFocusReason, Qt::ShortcutFocusReason}) {
            other->setFocus(Qt::OtherFocusReason);
            field->setFocus(reason);
            QCOMPARE(field->selectedText().size(), DateEdit::Length);
        }
        other->setFocus(Qt::OtherFocusReason);
        // A click well inside the 97 by 25 field puts the caret there without selecting.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 12));
        QVERIFY(field->hasFocus());
        QVERIFY(!field->hasSelectedText());
    }

    void leavingNeverComplains() {
        field->setFocus(Qt::TabFocusReason);
        // 31 February is no date and the year is empty. Leaving by Tab still shows no box, which
        // cleanup checks, and the text stays as typed.
        QTest::keyClicks(field, "31.02.");
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(other->hasFocus());
        QCOMPARE(field->dateText(), QStringLiteral("31.02.    "));
    }

    void dropDownOpensOnTheFieldsDateOrToday_data() {
        QTest::addColumn<QString>("text");
        // `opensOn` is the EncodeDate value the calendar starts on. Text that is no real date
        // falls back to the fixed today, 5 March 2024.
        QTest::addColumn<double>("opensOn");
        QTest::newRow("a date") << "05.03.1970" << EncodeDate(1970, 3, 5);
        // A blank before the single day digit still reads as day 5.
        QTest::newRow("blank in the day") << " 5.03.1970" << EncodeDate(1970, 3, 5);
        QTest::newRow("year 50") << "15.06.0050" << EncodeDate(50, 6, 15);
        QTest::newRow("no such day") << "31.02.1970" << EncodeDate(2024, 3, 5);
        QTest::newRow("emptied") << "  .  .    " << EncodeDate(2024, 3, 5);
        // The day 0 an absent person's date shows: no real date.
        QTest::newRow("never entered") << "30.12.1899" << EncodeDate(2024, 3, 5);
        // The day after day 0 is a real date, so the calendar opens on it.
        QTest::newRow("the day after") << "31.12.1899" << EncodeDate(1899, 12, 31);
    }

    void dropDownOpensOnTheFieldsDateOrToday() {
        QFETCH(QString, text);
        QFETCH(double, opensOn);
        field->setDateText(text);
        openByButton();
        QCOMPARE(field->dropDown()->calendar()->CalendarDate(), opensOn);
        QCOMPARE(field->dropDown()->heading()->text(),
                 QString::fromStdString(dorun::FormatDateTime("mmmm yyyy", opensOn)));
        // Under the field (the offscreen platform may shift a popup by its frame margins).
        const QPoint offset = field->dropDown()->pos() - field->mapToGlobal(QPoint(0, 25));
        QVERIFY2(offset.manhattanLength() <= 4,
                 qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
        QVERIFY(field->dropDown()->calendar()->hasFocus());
        // Escape closes the pop-up. QTRY_VERIFY polls because the drop-down may go away only after
        // events have been processed.
        QTest::keyClick(field->dropDown()->calendar(), Qt::Key_Escape);
        QTRY_VERIFY(!field->dropDown());
        // The field keeps its text exactly, even where that text was no date.
        QCOMPARE(field->dateText(), text);
    }

    void aClickedDayLandsInTheField() {
        // With the day blank the text is no date, so the calendar opens on today. Clicking day 17
        // then takes month and year from the calendar (March 2024), not the 1970 in the field.
        field->setDateText(QStringLiteral("  .03.1970"));
        openByButton();
        const auto *calendar = field->dropDown()->calendar();
        QCOMPARE(calendar->CalendarDate(), EncodeDate(2024, 3, 5));
        QTest::mouseClick(field->dropDown()->calendar(), Qt::LeftButton, {},
                          calendar->dayCellRect(17).center());
        QTRY_VERIFY(!field->dropDown());
        QCOMPARE(field->dateText(), QStringLiteral("17.03.2024"));
        // A picked day counts as a user's edit of the field.
        QVERIFY(field->isModified());
    }

    // The day already selected is picked as well; the months and years turn by keys and by
    // the heading's buttons.
    void keysAndButtonsTurnTheMonthsThenEnterPicks() {
        field->setDateText(QStringLiteral("05.03.1970"));
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(field->dropDown());
        auto *calendar = field->dropDown()->calendar();
        // Worked through: 05.03.1970, then PageDown to April 1970, then Ctrl+PageUp back a year to
        // April 1969. The day stays 5.
        QTest::keyClick(calendar, Qt::Key_PageDown);
        QTest::keyClick(calendar, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(calendar->CalendarDate(), EncodeDate(1969, 4, 5));
        auto *yearForward = field->dropDown()->findChild<QToolButton *>("year-forward");
        QVERIFY(yearForward);
        QTest::mouseClick(yearForward, Qt::LeftButton);
        QCOMPARE(field->dropDown()->heading()->text(), QStringLiteral("April 1970"));
        // After the heading's year button gives April 1970, Enter picks the still-selected day 5,
        // giving 05.04.1970.
        QTest::keyClick(calendar, Qt::Key_Return);
        QTRY_VERIFY(!field->dropDown());
        QCOMPARE(field->dateText(), QStringLiteral("05.04.1970"));
    }

    void escapeOrAClickOutsideChangesNothing() {
        field->setDateText(QStringLiteral("05.03.1970"));
        openByButton();
        // Right moves the selection to 6 March only inside the calendar. Escape discards that
        // move, so the field is unchanged.
        QTest::keyClick(field->dropDown()->calendar(), Qt::Key_Right);
        QTest::keyClick(field->dropDown()->calendar(), Qt::Key_Escape);
        QTRY_VERIFY(!field->dropDown());
        QCOMPARE(field->dateText(), QStringLiteral("05.03.1970"));

        openByButton();
        // Same as above, but the pop-up is dismissed by a click on the other field instead of
        // Escape.
        QTest::keyClick(field->dropDown()->calendar(), Qt::Key_Right);
        // Through the window system, as a real click comes, so that Qt sees it outside.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          other->mapTo(window.get(), QPoint(3, 3)));
        QTRY_VERIFY(!field->dropDown());
        QCOMPARE(field->dateText(), QStringLiteral("05.03.1970"));
    }
};

// QTEST_MAIN builds the application and runs each private slot in declaration order, with init
// before and cleanup after every test function.
QTEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
