// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ControlWindows.h"
#include "household/DateModel.h"
#include "ui/controls/AccessibleLineEdit.h"
#include "ui/controls/DateEdit.h"
#include "ui/controls/MaskDateEdit.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/MonthCalendarAccessible.h"
#include "ui/controls/Notification.h"
#include "ui/controls/SpinEdit.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

using dorun::EncodeDate;
using dorun::ui::AccessibleLineEdit;
using dorun::ui::DateEdit;
using dorun::ui::MaskDateEdit;
using dorun::ui::MonthCalendar;
using dorun::ui::MonthCalendarAccessible;
using dorun::ui::Notification;
using dorun::ui::SpinEdit;

namespace {

// The first interface below `root`, depth first, with this role.
QAccessibleInterface *descendantWithRole(QAccessibleInterface *root, QAccessible::Role role) {
    for (int index = 0; index < root->childCount(); ++index) {
        QAccessibleInterface *child = root->child(index);
        if (!child)
            continue;
        if (child->role() == role)
            return child;
        if (QAccessibleInterface *found = descendantWithRole(child, role))
            return found;
    }
    return nullptr;
}

} // namespace

class TestAccessibleControls : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { dorun::ui::InstallAccessibleLineEdits(); }

    // A screen reader reads a field's text in runs of equal attributes: the whole text is one
    // run, so none of it is lost (Qt's own interface made single characters of it, and the
    // last one went missing).
    void fieldTextIsOneRun() {
        QLineEdit field(QStringLiteral(" 23411"));
        field.setAccessibleName(QStringLiteral("Anna, Tage dann"));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&field);
        QVERIFY(dynamic_cast<AccessibleLineEdit *>(accessible));
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Anna, Tage dann"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral(" 23411"));
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 6);
        for (int offset = 0; offset <= 6; ++offset) {
            int start = -1, end = -1;
            QCOMPARE(text->attributes(offset, &start, &end), QString());
            QCOMPARE(std::pair(start, end), std::pair(0, 6));
            start = end = -1;
            QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
                     QStringLiteral(" 23411"));
        }
        QCOMPARE(text->text(1, 3), QStringLiteral("23"));
    }

    void fieldSelectionCaretAndEditing() {
        QLineEdit field(QStringLiteral(" 05.03.2024"));
        field.resize(120, 24);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&field);
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(accessible->state().editable);

        field.selectAll();
        int start = -1, end = -1;
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 11));
        text->setSelection(0, 1, 3);
        QCOMPARE(field.selectedText(), QStringLiteral("05"));
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
        text->setCursorPosition(4);
        QCOMPARE(text->cursorPosition(), 4);
        // A character's place on the screen leads back to the character.
        for (int offset : {1, 4, 10})
            QCOMPARE(text->offsetAtPoint(text->characterRect(offset).center()), offset);

        QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
        QVERIFY(editable);
        editable->replaceText(1, 3, QStringLiteral("19"));
        QCOMPARE(field.text(), QStringLiteral(" 19.03.2024"));
        editable->deleteText(0, 1);
        editable->insertText(0, QStringLiteral("x"));
        QCOMPARE(field.text(), QStringLiteral("x19.03.2024"));
        field.setReadOnly(true);
        editable->deleteText(0, 3);
        QCOMPARE(field.text(), QStringLiteral("x19.03.2024"));
        QVERIFY(accessible->state().readOnly);
        QVERIFY(!accessible->state().editable);
    }

    // The drop-down calendar is a pop-up window of its own, which Qt leaves out of the
    // program's windows: it is a dialog inside its date field, so that a screen reader finds
    // it from the window down and follows the focus into its day cells.
    void dropDownIsADialogInsideItsField() {
        auto *field = new DateEdit;
        field->setAccessibleName(QStringLiteral("Geburtstag von Person 2"));
        const auto window = dorun::testing::windowWith({field});
        QVERIFY(dorun::testing::showActive(window.get()));
        field->setDateText(QStringLiteral("06.03.2024"));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("06.03.2024"));
        QVERIFY(accessible->state().hasPopup);
        QVERIFY(!accessible->state().expanded);
        const int closedChildren = accessible->childCount();

        field->openDropDown();
        QVERIFY(accessible->state().expanded);
        QCOMPARE(accessible->childCount(), closedChildren + 1);
        QAccessibleInterface *dialog = accessible->child(closedChildren);
        QVERIFY(dialog);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Kalender"));
        QCOMPARE(dialog->parent(), accessible);
        QCOMPARE(accessible->indexOfChild(dialog), closedChildren);
        QAccessibleInterface *table = descendantWithRole(dialog, QAccessible::Table);
        QVERIFY(table);
        QCOMPARE(table->childCount(), 31);
        QAccessibleInterface *sixth = table->child(5);
        QCOMPARE(sixth->role(), QAccessible::Cell);
        QCOMPARE(sixth->text(QAccessible::Name), QStringLiteral("Mittwoch, 6. März 2024"));
        QVERIFY(sixth->state().selected);
        QTRY_VERIFY(sixth->state().focused);
        QCOMPARE(table->focusChild(), sixth);

        field->dropDown()->close();
        QTRY_VERIFY(!field->dropDown());
        QVERIFY(!accessible->state().expanded);
        QCOMPARE(accessible->childCount(), closedChildren);
    }

    // Each day cell stands for one date: a move to another month or year gives the new day
    // another cell, named by its own date. A screen reader follows the focus to it and says
    // the new date; a cell that only changed its name it would pass over in silence.
    void anotherMonthGivesOtherCells_data() {
        QTest::addColumn<int>("fromYear");
        QTest::addColumn<int>("fromMonth");
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<std::function<void(MonthCalendar &)>>("move");
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QString>("toName");
        QTest::newRow("next month")
            << 1962 << 7 << 23 << std::function([](MonthCalendar &c) { c.NextMonth(); }) << 23
            << QStringLiteral("Donnerstag, 23. August 1962");
        QTest::newRow("previous month, shorter")
            << 2024 << 3 << 31 << std::function([](MonthCalendar &c) { c.PrevMonth(); }) << 29
            << QStringLiteral("Donnerstag, 29. Februar 2024");
        QTest::newRow("next year")
            << 1962 << 8 << 23 << std::function([](MonthCalendar &c) { c.NextYear(); }) << 23
            << QStringLiteral("Freitag, 23. August 1963");
        QTest::newRow("previous year")
            << 1963 << 7 << 23 << std::function([](MonthCalendar &c) { c.PrevYear(); }) << 23
            << QStringLiteral("Montag, 23. Juli 1962");
    }

    void anotherMonthGivesOtherCells() {
        QFETCH(int, fromYear);
        QFETCH(int, fromMonth);
        QFETCH(int, fromDay);
        QFETCH(std::function<void(MonthCalendar &)>, move);
        QFETCH(int, toDay);
        QFETCH(QString, toName);
        MonthCalendar calendar;
        calendar.setCalendarDate(EncodeDate(fromYear, unsigned(fromMonth), unsigned(fromDay)));
        auto *table = dynamic_cast<MonthCalendarAccessible *>(
            QAccessible::queryAccessibleInterface(&calendar));
        QVERIFY(table);
        const QAccessible::Id before = QAccessible::uniqueId(table->dayCell(unsigned(toDay)));
        // A move within the month keeps the cells.
        calendar.setCalendarDate(EncodeDate(fromYear, unsigned(fromMonth), 1));
        QCOMPARE(QAccessible::uniqueId(table->dayCell(unsigned(toDay))), before);

        calendar.setCalendarDate(EncodeDate(fromYear, unsigned(fromMonth), unsigned(fromDay)));
        move(calendar);
        QAccessibleInterface *after = table->dayCell(unsigned(toDay));
        QVERIFY(QAccessible::uniqueId(after) != before);
        QVERIFY(!QAccessible::accessibleInterface(before));
        QCOMPARE(after->text(QAccessible::Name), toName);
        QVERIFY(after->state().selected);
        QCOMPARE(table->indexOfChild(after), toDay - 1);
        QCOMPARE(table->child(toDay - 1), after);
    }

    // Only the day the focus entered the calendar on says what the calendar is, and only
    // until the first move: a screen reader says it once, and then the dates alone.
    void enteredDaySaysWhatTheCalendarIs() {
        MonthCalendar calendar;
        calendar.setCalendarDate(EncodeDate(2024, 3, 5));
        auto *table = dynamic_cast<MonthCalendarAccessible *>(
            QAccessible::queryAccessibleInterface(&calendar));
        QVERIFY(table);
        const QString described =
            QStringLiteral("Monatskalender, Tag mit den Pfeiltasten wählen, Monat mit Bild auf "
                           "und Bild ab, Jahr mit Strg und Bild auf oder Bild ab");
        QCOMPARE(table->dayCell(5)->text(QAccessible::Description), QString());
        table->markEntered();
        QCOMPARE(table->dayCell(5)->text(QAccessible::Description), described);
        QCOMPARE(table->dayCell(6)->text(QAccessible::Description), QString());
        calendar.setCalendarDate(EncodeDate(2024, 3, 6));
        QCOMPARE(table->dayCell(6)->text(QAccessible::Description), QString());
        table->forgetEntered();
        calendar.setCalendarDate(EncodeDate(2024, 3, 5));
        QCOMPARE(table->dayCell(5)->text(QAccessible::Description), QString());
    }

    // A masked date field is given as shown, an empty position as a blank, so that the text,
    // the caret and the selection count the same positions; an incomplete one says so first
    // in its description. The settings window's field also names the key of its calendar.
    void maskedDateFieldAsShown() {
        auto *settings = new DateEdit;
        settings->setToolTip(QStringLiteral("Geburtstag eintragen"));
        auto *calculator = new MaskDateEdit;
        calculator->setToolTip(QStringLiteral("Gezieltes Datum"));
        const auto window = dorun::testing::windowWith({settings, calculator});
        QVERIFY(dorun::testing::showActive(window.get()));
        const QString key = QStringLiteral("Kalender mit Alt und Pfeil nach unten");

        settings->setDateText(QStringLiteral("05.01."));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(settings);
        QAccessibleTextInterface *text = accessible->textInterface();
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("05.01.    "));
        QCOMPARE(text->characterCount(), 10);
        QCOMPARE(text->text(0, 10), QStringLiteral("05.01.    "));
        QCOMPARE(accessible->text(QAccessible::Description),
                 QStringLiteral("unvollständig, Geburtstag eintragen, ") + key);
        settings->selectAll();
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 10));
        settings->setCursorPosition(7);
        QCOMPARE(text->cursorPosition(), 7);
        QCOMPARE(text->text(text->cursorPosition() - 1, text->cursorPosition() + 1),
                 QStringLiteral("  "));
        // Edited through the interface, a blank is an empty position.
        accessible->editableTextInterface()->replaceText(6, 8, QStringLiteral("19"));
        QCOMPARE(settings->displayText(), QStringLiteral("05.01.19__"));
        settings->setDateText(QStringLiteral("05.01.1970"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("05.01.1970"));
        QCOMPARE(accessible->text(QAccessible::Description),
                 QStringLiteral("Geburtstag eintragen, ") + key);

        // The calculator's field: incomplete while a required position is empty.
        QAccessibleInterface *target = QAccessible::queryAccessibleInterface(calculator);
        calculator->setMaskedText(QStringLiteral(" 05.03.2024"));
        QCOMPARE(target->text(QAccessible::Value), QStringLiteral(" 05.03.2024"));
        QCOMPARE(target->text(QAccessible::Description), QStringLiteral("Gezieltes Datum"));
        calculator->setMaskedText(QStringLiteral(" 05.03.20"));
        QCOMPARE(target->text(QAccessible::Value), QStringLiteral(" 05.03.20  "));
        QCOMPARE(target->textInterface()->characterCount(), 11);
        QCOMPARE(target->text(QAccessible::Description),
                 QStringLiteral("unvollständig, Gezieltes Datum"));
    }

    // The lead-days field is a spin button: its value is the text's whole number, stepped or
    // typed, while its text stays readable as the right-aligned field shows it, without the
    // leading blank. Emptied, it is said to be empty.
    void spinFieldIsASpinButton() {
        SpinEdit field;
        field.setAccessibleName(QStringLiteral("Tage im Voraus"));
        field.setText(QStringLiteral(" 20"));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&field);
        QCOMPARE(accessible->role(), QAccessible::SpinBox);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Tage im Voraus"));
        QAccessibleValueInterface *value = accessible->valueInterface();
        QVERIFY(value);
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("20"));
        QCOMPARE(accessible->text(QAccessible::Description), QString());
        field.setCursorPosition(3);
        QCOMPARE(text->cursorPosition(), 2);
        text->setCursorPosition(1);
        QCOMPARE(field.cursorPosition(), 2);
        QCOMPARE(value->currentValue().toLongLong(), 20);
        field.stepBy(1);
        QCOMPARE(value->currentValue().toLongLong(), 21);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("21"));
        field.setText(QString());
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral(" "));
        QCOMPARE(text->cursorPosition(), 0);
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("leer"));
        field.setText(QStringLiteral("-"));
        QCOMPARE(accessible->text(QAccessible::Description), QString());
        QCOMPARE(value->currentValue().toLongLong(), 0);
        QCOMPARE(value->minimumStepSize().toLongLong(), 1);
        QVERIFY(value->minimumValue().toLongLong() < -2147483648LL);
        QVERIFY(value->maximumValue().toLongLong() > 2147483647LL);

        value->setCurrentValue(-5);
        QCOMPARE(field.text(), QStringLiteral("-5"));
        field.setEditorEnabled(false);
        value->setCurrentValue(7);
        QCOMPARE(field.text(), QStringLiteral("-5"));
    }

    // An announcement shows the notification with its text, without pixels and without taking
    // the focus. (Being shown again at each announcement is what a screen reader presents; the
    // end-to-end test with a screen reader shows that.)
    void notificationShowsItsTextAgain() {
        QWidget window;
        window.resize(100, 100);
        QLineEdit focused(&window);
        auto *notification = new Notification(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        focused.setFocus();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(notification);
        QCOMPARE(accessible->role(), QAccessible::Notification);
        QVERIFY(!notification->isVisible());

        notification->announce(QStringLiteral("Freitag, 19. Juni 1987"));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Freitag, 19. Juni 1987"));
        QVERIFY(notification->isVisible());
        QVERIFY(notification->size().isEmpty());
        QVERIFY(focused.hasFocus());
    }
};

QTEST_MAIN(TestAccessibleControls)
#include "tst_accessiblecontrols.moc"
