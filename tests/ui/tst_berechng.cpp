// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Berechng.h"

#include "LayoutTable.h"
#include "ProgramSteps.h"
#include "TestTexts.h"
#include "household/DateModel.h"
#include "ui/Einstell.h"
#include "ui/Main.h"
#include "ui/Program.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using dorun::EncodeDate;
using dorun::ui::MaskDateEdit;

namespace {

// Text of the error box that appears when the date field holds an incomplete date and something
// tries to take the focus from it; both refused-click tests expect exactly this one box.
const QString FieldError = QStringLiteral("Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um "
                                          "die Änderungen rückgängig zu machen.");

// What the window shows: caption, month panel, date field, and the counts of person 1 and
// of the marriage.
struct Shown {
    QString caption, panel, date, person1, married;
    // The defaulted comparison checks all five texts in order, so one QCOMPARE covers caption,
    // panel, date field and both counts at once.
    bool operator==(const Shown &) const = default;
};

// Lets QCOMPARE print a failing Shown as its five texts joined by " | " instead of an opaque
// value.
char *toString(const Shown &s) {
    return QTest::toString(
        QStringList{s.caption, s.panel, s.date, s.person1, s.married}.join(QStringLiteral(" | ")));
}

void pressEnter(QLineEdit *field) { QTest::keyClick(field, Qt::Key_Return); }

// setText alone emits no returnPressed, so the Enter key press is what makes the window act on the
// typed text.
void typeAndEnter(QLineEdit *field, const QString &text) {
    field->setText(text);
    pressEnter(field);
}

} // namespace

class TestBerechng : public QObject {
    Q_OBJECT

    // Today is 5 March 2024; person 1 was born on 1 February 1960, person 2 on
    // 24 December 1962, the wedding was on 1 January 2000.
    dorun::testing::FixedToday today{2024, 3, 5};
    // Records the message boxes instead of showing them; errors() reads their texts, and init()
    // empties the record before each test.
    dorun::testing::RecordingMessageBoxes boxes;
    QTemporaryDir folder;
    // Raised by the end handler installed in initTestCase, so a test can see that Fertig ended the
    // program without the process quitting.
    int programEnds = 0;
    // Rebuilt in init() and destroyed in cleanup(), so every test starts from a freshly created
    // window set reading the same household file.
    std::unique_ptr<dorun::ui::Program> program;

    // The date field's text as maskLength shows it, with the leading blank, for example "
    // 05.03.2024".
    QString dateField() const { return program->Form2->MaskEdit1->maskedText(); }

    Shown shown() const {
        return {program->Form2->windowTitle(), program->Form2->PanelDatum->text(), dateField(),
                program->Form2->Edit2Name1->text(), program->Form2->Edit2Hochzeit->text()};
    }

    // Looks a count field up by object name, so data rows can name the field as a string.
    QLineEdit *countField(const QString &name) const {
        return program->Form2->findChild<QLineEdit *>(name);
    }

    // What the window last told assistive tools through its notification; empty before that.
    QString announced() const {
        return program->Form2->findChild<dorun::ui::Notification *>()->text();
    }

    QStringList errors() const { return dorun::testing::errorTexts(boxes); }

    void showCalculator() {
        QVERIFY(dorun::testing::showMainWindowActive(*program));
        QVERIFY(dorun::testing::openCalculator(*program));
    }

    void setCalendar(int y, unsigned m, unsigned d) {
        // Moves the calendar directly, without a click or a key; the window follows through the
        // calendar's change event, as the tests after it show.
        program->Form2->Calendar1->setCalendarDate(EncodeDate(y, m, d));
    }

  private slots:
    void initTestCase() {
        // The household file is written once into this folder, and every program created in init()
        // reads it.
        QVERIFY(folder.isValid());
        dorun::testing::writeHousehold(folder.filePath("DORUN.INI").toStdString(),
                                       {"Anna", "Bernd", "", ""},
                                       {"01.02.1960", "24.12.1962", "", ""});
        // Installed once for the whole test case; each call only counts, so Fertig never ends the
        // test process.
        dorun::ui::SetProgramEndHandler([this] { ++programEnds; });
    }

    void init() {
        boxes.shown.clear();
        programEnds = 0;
        // The recorded boxes are handed to the program, so every error box the window raises lands
        // in boxes.shown.
        program =
            std::make_unique<dorun::ui::Program>(boxes, folder.filePath("DORUN.INI").toStdString());
    }

    void cleanup() { program.reset(); }

    // Before the first showing the window already shows today, but the counts stay at their plain
    // "0" with no leading blank.
    void creationShowsTodayButLeavesTheCounts() {
        QVERIFY(boxes.shown.empty());
        QCOMPARE(shown(), (Shown{"Dienstag, 5. März 2024", "März 2024", " 05.03.2024", "0", "0"}));
        QCOMPARE(program->Form2->Label2Name1->text(), QStringLiteral("Anna ist dann"));
    }

    // The counts are filled on the first showing: 1 January 2000 to 5 March 2024 is 24 years with
    // 6 leap days (8766 days), plus 31 + 29 + 4 days into 2024, giving 8830.
    void firstShowingCountsOnToday() {
        showCalculator();
        QCOMPARE(shown(),
                 (Shown{"Dienstag, 5. März 2024", "März 2024", " 05.03.2024", " 23409", " 8830"}));
        QCOMPARE(program->Form2->Edit2Name2->text(), QStringLiteral(" 22352"));
        QVERIFY(!program->Form1->isVisible());
        // After showing, the focus lands on Fertig, not on the first entry of the tab order.
        QVERIFY(program->Form2->Fertig->hasFocus());
    }

    // Every control where the window's layout puts it, in its font, with its hint, and in
    // plain black text but for the white on the date panel.
    void layout_data() {
        using dorun::testing::layoutRow;
        // Each row gives an object name, the control's geometry in window pixels, a number and a
        // flag checked by verifyLayoutRow, and the control's hint where one is given.
        dorun::testing::addLayoutColumns();
        layoutRow("Label4", {69, 17, 78, 15}, 12, true);
        layoutRow("Label2Tage3", {216, 98, 45, 15}, 12, true);
        layoutRow("Label2Tage2", {216, 71, 45, 15}, 12, true);
        layoutRow("Label2Tage1", {216, 44, 45, 15}, 12, true);
        layoutRow("Label8", {216, 17, 93, 15}, 12, true);
        layoutRow("Label2Tage4", {216, 125, 45, 15}, 12, true);
        layoutRow("Label2Name1", {9, 44, 140, 17}, 12, true);
        layoutRow("Label2Name2", {9, 71, 140, 17}, 12, true);
        layoutRow("Label2Name3", {9, 98, 140, 17}, 12, true);
        layoutRow("Label2Name4", {9, 125, 140, 17}, 12, true);
        layoutRow("PanelDatum", {28, 155, 270, 28}, 15, true);
        layoutRow("Calendar1", {30, 185, 267, 112}, 12, true, "Klicken Sie auf einen Tag");
        layoutRow("BtnJahrPlus", {121, 337, 82, 21}, 12, false, "Nächstes Jahr");
        layoutRow("BtnJahrMinus", {27, 337, 82, 21}, 12, false, "Vorheriges Jahr");
        layoutRow("BtnMonatMinus", {27, 310, 82, 21}, 12, false, "Vorheriger Monat");
        layoutRow("BtnMonatPlus", {121, 310, 82, 21}, 12, false, "Nächster Monat");
        layoutRow("Edit2Name3", {155, 94, 55, 23}, 12, true, "Geben Sie Anzahl der Tage ein");
        layoutRow("Edit2Name2", {155, 67, 55, 23}, 12, true, "Geben Sie Anzahl der Tage ein");
        layoutRow("Edit2Name1", {155, 40, 55, 23}, 12, true, "Geben Sie Anzahl der Tage ein");
        layoutRow("Edit2Hochzeit", {155, 13, 55, 23}, 12, true,
                  "Geben Sie Anzahl der Hochzeitstage ein");
        layoutRow("Edit2Name4", {155, 121, 55, 23}, 12, true, "Geben Sie Anzahl der Tage ein");
        layoutRow("BtnHeute", {27, 371, 82, 27}, 16, false, "Heutiges Datum");
        layoutRow("Fertig", {216, 371, 81, 27}, 16, false, "Programmende");
        layoutRow("Einstellungen", {216, 337, 81, 21}, 11, false, "Grundeinstellungen");
        layoutRow("BitBtn1", {121, 371, 82, 27}, 16, false, "Hinweise des Autors");
        layoutRow("MaskEdit1", {216, 310, 81, 21}, 14, true, "Gezieltes Datum");
    }

    void layout() {
        dorun::testing::verifyLayoutRow(program->Form2);
        // verifyLayoutRow's own failed checks only return from that helper; stopping here keeps
        // the colour check from running on a control that was not found.
        if (QTest::currentTestFailed())
            return;
        QFETCH(QString, name);
        // Only PanelDatum differs: its text is white, every other control's is black.
        QCOMPARE(program->Form2->findChild<QWidget *>(name)->palette().color(QPalette::Active,
                                                                             QPalette::WindowText),
                 name == "PanelDatum" ? QColor(Qt::white) : QColor(Qt::black));
    }

    // White, centred text on the navy of an active title bar (fixed, as its white is, so that
    // it stays readable in any colour scheme), also while the window is inactive.
    void monthPanelWhiteOnTheTitleBarColour() {
        const QLabel *panel = program->Form2->PanelDatum;
        const QColor titleBar(0, 0, 128);
        // The Inactive group is checked too, so the panel keeps white on navy when another window
        // is active.
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(panel->palette().color(group, QPalette::WindowText), QColor(Qt::white));
            QCOMPARE(panel->palette().color(group, QPalette::Window), titleBar);
        }
        QVERIFY(panel->autoFillBackground());
        QCOMPARE(panel->alignment(), Qt::AlignCenter);
        QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    }

    void tabOrderAndAccessibleNames() {
        QStringList order;
        QWidget *widget = program->Form2->Calendar1;
        // Walks the focus chain once around from Calendar1 and collects only the widgets that Tab
        // can reach.
        do {
            if (widget->focusPolicy() & Qt::TabFocus)
                order << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != program->Form2->Calendar1);
        const QStringList expected = {
            "Calendar1",    "Fertig",      "Edit2Hochzeit", "Edit2Name1",    "Edit2Name2",
            "Edit2Name3",   "Edit2Name4",  "MaskEdit1",     "BtnMonatMinus", "BtnMonatPlus",
            "BtnJahrMinus", "BtnJahrPlus", "Einstellungen", "BtnHeute",      "BitBtn1"};
        // The order already starts at Calendar1; mid() trims it to the expected length, so only
        // these fifteen stops and their order are compared.
        QCOMPARE(order.mid(order.indexOf("Calendar1"), expected.size()), expected);
        for (QWidget *child : program->Form2->findChildren<QWidget *>()) {
            QVERIFY2(!child->objectName().isEmpty(), qPrintable(child->metaObject()->className()));
            // The notification has a text only once it has something to say.
            if (!qobject_cast<QLabel *>(child) && !qobject_cast<dorun::ui::Notification *>(child))
                QVERIFY2(!child->accessibleName().isEmpty(), qPrintable(child->objectName()));
        }
    }

    // Enter on a count moves the calendar to the day the row reaches it; every field then
    // shows its count on that day with a blank in front.
    void typedCounts_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ownText");
        QTest::addColumn<QString>("date");
        // Person 1, born 1 February 1960, is 10000 days old on 19 June 1987; the field shows the
        // count with a leading blank.
        QTest::newRow("10000 days of person 1") << "Edit2Name1"
                                                << "10000"
                                                << " 10000"
                                                << " 19.06.1987";
        // Text that cannot be read counts as 0, so the calendar moves to the wedding day itself,
        // without an error box.
        QTest::newRow("abc married") << "Edit2Hochzeit"
                                     << "abc"
                                     << " 0"
                                     << " 01.01.2000";
        // Here the trailing letter leaves a count of 12 without its sign, which is 12 days after
        // the wedding: 13 January 2000.
        QTest::newRow("-12x counts 12") << "Edit2Hochzeit"
                                        << "-12x"
                                        << " 12"
                                        << " 13.01.2000";
        // A negative count moves the calendar before the wedding: 12 days before 1 January 2000 is
        // 20 December 1999.
        QTest::newRow("-12") << "Edit2Hochzeit"
                             << "-12"
                             << " -12"
                             << " 20.12.1999";
        // With a leading $ the count is read as hexadecimal, 1F = 31, so the date is 31 days after
        // the wedding: 1 February 2000.
        QTest::newRow("$1F is hexadecimal") << "Edit2Hochzeit"
                                            << "$1F"
                                            << " 31"
                                            << " 01.02.2000";
        QTest::newRow("empty") << "Edit2Hochzeit"
                               << ""
                               << " 0"
                               << " 01.01.2000";
        QTest::newRow("leading zeros") << "Edit2Name1"
                                       << "0012"
                                       << " 12"
                                       << " 13.02.1960";
        // A trailing blank is accepted: 12 days after 24 December 1962 is 5 January 1963.
        QTest::newRow("trailing blank") << "Edit2Name2"
                                        << "12 "
                                        << " 12"
                                        << " 05.01.1963";
        // The largest count the calendar accepts from the wedding, reaching 31 December 9999; one
        // more gives the error tested below.
        QTest::newRow("last day of the range") << "Edit2Hochzeit"
                                               << " 2921939"
                                               << " 2921939"
                                               << " 31.12.9999";
        QTest::newRow("first day of the range") << "Edit2Hochzeit"
                                                << "-730119"
                                                << " -730119"
                                                << " 01.01.0001";
    }

    void typedCounts() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, ownText);
        QFETCH(QString, date);
        showCalculator();
        QLineEdit *sender = countField(field);
        // Shows that Enter reached the field itself: returnPressed must fire exactly once, not be
        // swallowed by the window.
        QSignalSpy enterReachedTheField(sender, &QLineEdit::returnPressed);
        typeAndEnter(sender, typed);
        QCOMPARE(sender->text(), ownText);
        QCOMPARE(dateField(), date);
        QCOMPARE(enterReachedTheField.size(), 1);
        // No input in these rows raises a box, not even "abc" or the empty text.
        QVERIFY(errors().isEmpty());
    }

    void tenThousandDaysOfPersonOne() {
        showCalculator();
        typeAndEnter(program->Form2->Edit2Name1, "10000");
        QCOMPARE(shown(),
                 (Shown{"Freitag, 19. Juni 1987", "Juni 1987", " 19.06.1987", " 10000", " -4579"}));
        QCOMPARE(program->Form2->Edit2Name2->text(), QStringLiteral(" 8943"));
        // After the Enter, the notification carries the new caption for assistive tools.
        QCOMPARE(announced(), QStringLiteral("Freitag, 19. Juni 1987"));
    }

    // A screen reader says the window's description after its title: which window this is,
    // and the counts of the date as sentences. Each count field is named after its person.
    void descriptionAndFieldNamesForScreenReaders() {
        showCalculator();
        QCOMPARE(program->Form2->accessibleDescription(),
                 QStringLiteral("Datumsrechner. Wir sind dann 8830 Tage verheiratet. Anna ist dann "
                                "23409 Tage alt. Bernd ist dann 22352 Tage alt."));
        QCOMPARE(program->Form2->Edit2Name1->accessibleName(), QStringLiteral("Anna, Tage dann"));
        QCOMPARE(program->Form2->Edit2Name2->accessibleName(), QStringLiteral("Bernd, Tage dann"));
        // Showing the window announces nothing; only the later Enter on Bernd's field changes the
        // date.
        QVERIFY(announced().isEmpty());
        // 10000 days after 24 December 1962 puts Anna at 11057 days and the marriage 3522 days in
        // the future.
        typeAndEnter(program->Form2->Edit2Name2, "10000");
        QCOMPARE(
            program->Form2->accessibleDescription(),
            QStringLiteral("Datumsrechner. Wir sind dann -3522 Tage verheiratet. Anna ist dann "
                           "11057 Tage alt. Bernd ist dann 10000 Tage alt."));
    }

    void typingWithoutEnterChangesNothing() {
        showCalculator();
        program->Form2->Edit2Name1->setFocus();
        program->Form2->Edit2Name1->selectAll();
        QTest::keyClicks(program->Form2->Edit2Name1, "777");
        // The field keeps the typed "777" without its leading blank, while the date and the other
        // count stay as shown.
        QCOMPARE(shown(),
                 (Shown{"Dienstag, 5. März 2024", "März 2024", " 05.03.2024", "777", " 8830"}));
    }

    // Counts the calendar cannot show: the error box, and nothing changes.
    void countsBeyondTheCalendar_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("before year 1") << "Edit2Hochzeit"
                                       << "-730120"
                                       << "Ungültiges Argument für Datumskodierung.";
        QTest::newRow("after year 9999") << "Edit2Name1"
                                         << "2936519"
                                         << "Ungültiges Argument für Datumskodierung.";
        QTest::newRow("largest 32-bit count") << "Edit2Name1"
                                              << "2147483647"
                                              << "Ungültiges Argument für Datumskodierung.";
        QTest::newRow("smallest 32-bit count") << "Edit2Name2"
                                               << "-2147483648"
                                               << "Ungültiges Argument für Datumskodierung.";
        QTest::newRow("beyond 32 bits") << "Edit2Hochzeit"
                                        << "99999999999"
                                        << "'99999999999' ist kein gültiger Integerwert.";
    }

    void countsBeyondTheCalendar() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        showCalculator();
        QLineEdit *sender = countField(field);
        sender->setText(typed);
        // Taken after setText, so the unchanged state being compared already includes the typed
        // text.
        const Shown before = shown();
        const QString person2 = program->Form2->Edit2Name2->text();
        pressEnter(sender);
        QCOMPARE(errors(), QStringList{error});
        QCOMPARE(shown(), before);
        QCOMPARE(program->Form2->Edit2Name2->text(), person2);
        // The calendar's date must be the same as after the first showing, so a refused count
        // moves nothing.
        QCOMPARE(program->Form2->Calendar1->CalendarDate(), 45356.0);
    }

    // Each move button makes one calendar move; the window follows through the change event.
    void moveButtons_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("captions"); // the caption at each refresh
        QTest::newRow("NextMonth into a leap February")
            << QDate(2024, 1, 31) << "BtnMonatPlus" << QStringList{"Donnerstag, 29. Februar 2024"};
        QTest::newRow("NextMonth into a common February")
            << QDate(2023, 1, 31) << "BtnMonatPlus" << QStringList{"Dienstag, 28. Februar 2023"};
        QTest::newRow("PrevMonth from 31 March")
            << QDate(2024, 3, 31) << "BtnMonatMinus" << QStringList{"Donnerstag, 29. Februar 2024"};
        QTest::newRow("NextMonth from 30 November")
            << QDate(2024, 11, 30) << "BtnMonatPlus" << QStringList{"Montag, 30. Dezember 2024"};
        QTest::newRow("NextYear from 29 February refreshes twice")
            << QDate(2024, 2, 29) << "BtnJahrPlus"
            << QStringList{"Mittwoch, 28. Februar 2024", "Freitag, 28. Februar 2025"};
        QTest::newRow("PrevYear") << QDate(2024, 3, 5) << "BtnJahrMinus"
                                  << QStringList{"Sonntag, 5. März 2023"};
        // In year 1 the button raises no box and the calendar does not change, so no refresh is
        // recorded.
        QTest::newRow("PrevYear in year 1 does nothing")
            << QDate(1, 1, 1) << "BtnJahrMinus" << QStringList{};
    }

    void moveButtons() {
        QFETCH(QDate, start);
        QFETCH(QString, button);
        QFETCH(QStringList, captions);
        showCalculator();
        setCalendar(start.year(), static_cast<unsigned>(start.month()),
                    static_cast<unsigned>(start.day()));
        QStringList seen;
        QStringList counts;
        // Connected after setCalendar, so only the refreshes caused by the click are recorded,
        // each with the title and married count of that moment.
        connect(program->Form2->Calendar1, &dorun::ui::MonthCalendar::changed, this, [&] {
            seen << program->Form2->windowTitle();
            counts << program->Form2->Edit2Hochzeit->text();
        });
        const QString before = program->Form2->windowTitle();
        QTest::mouseClick(program->Form2->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(seen, captions);
        // Without a refresh the title stays as it was before the click.
        QCOMPARE(program->Form2->windowTitle(), captions.isEmpty() ? before : captions.last());
        QCOMPARE(announced(), program->Form2->windowTitle());
        QVERIFY(errors().isEmpty());
        if (!captions.isEmpty()) {
            const auto date = program->Form2->Calendar1->CalendarDate();
            // The married count at the last refresh equals the calendar's date minus the wedding
            // day, shown with a leading blank.
            QCOMPARE(counts.last(), " " + QString::number(date - EncodeDate(2000, 1, 1)));
        }
    }

    void movesBeyondTheRangeShowTheErrorAndKeepTheDate_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("button");
        // Each row starts at the edge of the range, so the move would leave the years 1 to 9999.
        QTest::newRow("NextMonth in December 9999") << QDate(9999, 12, 31) << "BtnMonatPlus";
        QTest::newRow("NextYear in 9999") << QDate(9999, 5, 1) << "BtnJahrPlus";
        QTest::newRow("PrevMonth in January 0001") << QDate(1, 1, 31) << "BtnMonatMinus";
    }

    void movesBeyondTheRangeShowTheErrorAndKeepTheDate() {
        QFETCH(QDate, start);
        QFETCH(QString, button);
        showCalculator();
        setCalendar(start.year(), static_cast<unsigned>(start.month()),
                    static_cast<unsigned>(start.day()));
        const Shown before = shown();
        QTest::mouseClick(program->Form2->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(errors(), QStringList{"Ungültiges Argument für Datumskodierung."});
        QCOMPARE(shown(), before);
        // The refused move announces nothing.
        QVERIFY(announced().isEmpty());
    }

    void clickingTheSelectedDayKeepsTypedCounts() {
        showCalculator();
        program->Form2->Edit2Name1->setText("777");
        auto *calendar = program->Form2->Calendar1;
        // Day 5 is already selected, so clicking it causes no refresh, and the typed "777" stays.
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayCellRect(5).center());
        QCOMPARE(program->Form2->Edit2Name1->text(), QStringLiteral("777"));
        // Day 6 is a real change: every count grows by one day, to 23410 and 8831.
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayCellRect(6).center());
        QCOMPARE(shown(),
                 (Shown{"Mittwoch, 6. März 2024", "März 2024", " 06.03.2024", " 23410", " 8831"}));
    }

    // A click on a day while the date field refuses to be left: one error box, the field
    // keeps the focus and its text, and the calendar stays where it was.
    void dayClickRefusedByTheDateFieldPicksNothing() {
        showCalculator();
        auto *field = program->Form2->MaskEdit1;
        field->setFocus(Qt::TabFocusReason);
        // The cursor goes to the end of the mask, so Backspace removes the last year digit and
        // leaves " 05.03.202 ".
        field->setCursorPosition(MaskDateEdit::Length);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->maskedText(), QStringLiteral(" 05.03.202 "));
        auto *calendar = program->Form2->Calendar1;
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayCellRect(6).center());
        // The click on a day produces one box and no date change.
        QCOMPARE(errors(), QStringList{FieldError});
        QVERIFY(field->hasFocus());
        QCOMPARE(field->maskedText(), QStringLiteral(" 05.03.202 "));
        QCOMPARE(calendar->CalendarDate(), 45356.0);
    }

    // The same for a click on "Heute": the button does not go down and the date stays.
    void buttonClickRefusedByTheDateFieldDoesNothing() {
        showCalculator();
        setCalendar(2020, 12, 24);
        auto *field = program->Form2->MaskEdit1;
        field->setFocus(Qt::TabFocusReason);
        field->setCursorPosition(MaskDateEdit::Length);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::mouseClick(program->Form2->BtnHeute, Qt::LeftButton);
        QCOMPARE(errors(), QStringList{FieldError});
        QVERIFY(field->hasFocus());
        // The refused click must not leave the button pressed down.
        QVERIFY(!program->Form2->BtnHeute->isDown());
        QCOMPARE(field->maskedText(), QStringLiteral(" 24.12.202 "));
        QCOMPARE(program->Form2->Calendar1->CalendarDate(), EncodeDate(2020, 12, 24));
    }

    // Enter in the date field moves the calendar to the typed date, shown in full.
    void dateFieldEnter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("caption");
        QTest::newRow("full date") << " 24.12.2020"
                                   << " 24.12.2020"
                                   << "Donnerstag, 24. Dezember 2020";
        // A two-digit year is completed to 2024, and the field is rewritten as a full date.
        QTest::newRow("two-digit year") << " 05.03.24  "
                                        << " 05.03.2024"
                                        << "Dienstag, 5. März 2024";
        // Single-digit day and month are padded to two digits, as " 05.03.2024".
        QTest::newRow("one-digit day and month") << " 5 .3 .2024"
                                                 << " 05.03.2024"
                                                 << "Dienstag, 5. März 2024";
    }

    void dateFieldEnter() {
        QFETCH(QString, typed);
        QFETCH(QString, date);
        QFETCH(QString, caption);
        showCalculator();
        // The calendar is moved away from today first; otherwise the rows that expect today would
        // pass without the Enter doing anything.
        typeAndEnter(program->Form2->Edit2Name1, "10000"); // away from today first
        program->Form2->MaskEdit1->setMaskedText(typed);
        pressEnter(program->Form2->MaskEdit1);
        QCOMPARE(program->Form2->MaskEdit1->maskedText(), date);
        QCOMPARE(program->Form2->windowTitle(), caption);
        QCOMPARE(announced(), caption);
        QVERIFY(errors().isEmpty());
    }

    void typedDigitsInTheDateField() {
        showCalculator();
        auto *field = program->Form2->MaskEdit1;
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // After Backspace the whole mask is empty, showing placeholder underscores behind the
        // leading blank.
        QCOMPARE(field->displayText(), QStringLiteral(" __.__.____"));
        // The digits fill the mask from the left, so "241220" stops after two year digits.
        QTest::keyClicks(field, "241220");
        QCOMPARE(field->displayText(), QStringLiteral(" 24.12.20__"));
        pressEnter(field);
        QCOMPARE(field->maskedText(), QStringLiteral(" 24.12.2020"));
        // The year "20" is completed to 2020, and 24 December 2020 lies 7663 days after the
        // wedding.
        QCOMPARE(program->Form2->Edit2Hochzeit->text(), QStringLiteral(" 7663"));
    }

    void invalidDateInTheDateFieldChangesNothing() {
        showCalculator();
        const Shown before = shown();
        QCOMPARE(before.date, QStringLiteral(" 05.03.2024"));
        program->Form2->MaskEdit1->setMaskedText(" 31.02.2024");
        pressEnter(program->Form2->MaskEdit1);
        // February has no 31st, so the box quotes the field's text and the date is refused.
        QCOMPARE(errors(), QStringList{"' 31.02.2024' ist kein gültiges Datum."});
        QVERIFY(announced().isEmpty());
        // The field keeps the invalid text, while the caption, panel and counts still show the
        // earlier date.
        QCOMPARE(shown(), (Shown{before.caption, before.panel, " 31.02.2024", before.person1,
                                 before.married}));
        QCOMPARE(program->Form2->Calendar1->CalendarDate(), 45356.0);
    }

    void heuteAndEveryActivationReturnToToday() {
        showCalculator();
        setCalendar(2020, 12, 24);
        QCOMPARE(program->Form2->Edit2Hochzeit->text(), QStringLiteral(" 7663"));
        // Heute returns to 5 March 2024 and announces the caption.
        QTest::mouseClick(program->Form2->BtnHeute, Qt::LeftButton);
        QCOMPARE(shown(),
                 (Shown{"Dienstag, 5. März 2024", "März 2024", " 05.03.2024", " 23409", " 8830"}));
        QCOMPARE(announced(), QStringLiteral("Dienstag, 5. März 2024"));

        setCalendar(2020, 12, 24);
        // Opening the settings window leaves the calculator visible and still on 24 December 2020.
        QTest::mouseClick(program->Form2->Einstellungen, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program->Form3));
        QVERIFY(program->Form2->isVisible());
        QCOMPARE(program->Form2->MaskEdit1->maskedText(), QStringLiteral(" 24.12.2020"));
        program->Form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program->Form2));
        // Activating the calculator again brings it back to today.
        QCOMPARE(shown(),
                 (Shown{"Dienstag, 5. März 2024", "März 2024", " 05.03.2024", " 23409", " 8830"}));
    }

    void closeBoxReturnsToTheMainWindowAndFertigEndsTheProgram() {
        showCalculator();
        // The close box only leaves the calculator: the main window becomes active again and no
        // program end is counted.
        program->Form2->close();
        QVERIFY(QTest::qWaitForWindowActive(program->Form1));
        QVERIFY(!program->Form2->isVisible());
        QCOMPARE(programEnds, 0);
        QVERIFY(dorun::testing::openCalculator(*program));
        // Fertig in the reopened calculator ends the program exactly once.
        QTest::mouseClick(program->Form2->Fertig, Qt::LeftButton);
        QCOMPARE(programEnds, 1);
    }

    // The calculator alone, with the test as its owner: each way out is a request, and the
    // window shows, hides or closes nothing for it; a close hides the window and says so.
    void aloneItsWaysOutAreRequests_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("request");
        QTest::newRow("Fertig") << "Fertig"
                                << "endRequested";
        QTest::newRow("Einstellungen") << "Einstellungen"
                                       << "settingsRequested";
        QTest::newRow("Info") << "BitBtn1"
                              << "infoRequested";
    }

    void aloneItsWaysOutAreRequests() {
        QFETCH(QString, button);
        QFETCH(QString, request);
        // The program is destroyed first, so the window created directly below has no owner that
        // would react to its signals.
        program.reset();
        dorun::ui::TForm2 window;
        QStringList requests;
        using dorun::ui::TForm2;
        connect(&window, &TForm2::endRequested, this, [&] { requests << "endRequested"; });
        connect(&window, &TForm2::settingsRequested, this,
                [&] { requests << "settingsRequested"; });
        connect(&window, &TForm2::infoRequested, this, [&] { requests << "infoRequested"; });
        connect(&window, &TForm2::closed, this, [&] { requests << "closed"; });
        window.ShowForm();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(window.findChild<QPushButton *>(button), Qt::LeftButton);
        // The click emits only its own request; the window stays visible and opens nothing else.
        QCOMPARE(requests, QStringList{request});
        QVERIFY(window.isVisible());
        window.close();
        // Closing emits closed after the request and hides the window, and the program end handler
        // is never called.
        QCOMPARE(requests, (QStringList{request, "closed"}));
        QVERIFY(window.isHidden());
        QCOMPARE(programEnds, 0);
    }
};

QTEST_MAIN(TestBerechng)
#include "tst_berechng.moc"
