// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window in process: its refill on opening, its layout, the save that writes
// all or nothing, its place on the screen and its keys, with a temporary settings file.
#include "ui/Einstell.h"

#include "FileFixtures.h"
#include "LayoutTable.h"
#include "ProgramSteps.h"
#include "TestSupport.h"
#include "household/Haushalt.h"
#include "household/ProfileFile.h"
#include "ui/Berechng.h"
#include "ui/ErrorGuard.h"
#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/controls/DateEdit.h"
#include "ui/controls/MonthCalendar.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <functional>
#include <sstream>

using namespace dorun;
using namespace dorun::ui;
using dorun::testing::FixedToday;
using dorun::testing::readFile;
using dorun::testing::RecordingMessageBoxes;

namespace {

const char *const AnnaAndBernd = "[Namen]\nName1=Anna\nDatum1=01.02.1960\n"
                                 "Name3=Bernd\nDatum3=15.07.1962\n"
                                 "[Hochzeit]\nDatum=01.01.2000\nWarnen=1\nVoraus=14\n";

// What a save may change: the household record, field by field.
QStringList recordOf(const THaushalt &h) {
    QStringList fields;
    for (int person = 1; person <= PersonCount; ++person)
        fields << QString::fromStdString(PersonName(h, person))
               << QString::number(PersonBirthDate(h, person));
    fields << QString::number(h.HochDatum) << QString::number(h.Warnen)
           << QString::number(h.Voraus);
    return fields;
}

// Section and key of every key line, in the order of the file.
QStringList keyOrder(const std::string &text) {
    QStringList keys;
    QString section;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const QString l = QString::fromStdString(line).trimmed();
        if (l.startsWith('['))
            section = l.mid(1, l.indexOf(']') - 1);
        else if (l.contains('='))
            keys << section + "/" + l.left(l.indexOf('=')).trimmed();
    }
    return keys;
}

const QStringList FifteenKeys = {
    "Namen/Name1",     "Namen/Name2",     "Namen/Name3",    "Namen/Name4",     "Namen/Datum1",
    "Namen/Datum2",    "Namen/Datum3",    "Namen/Datum4",   "Hochzeit/Datum",  "Hochzeit/Warnen",
    "Hochzeit/Voraus", "Fenster_2/Links", "Fenster_2/Oben", "Fenster_3/Links", "Fenster_3/Oben"};

} // namespace

class TestEinstell : public QObject {
    Q_OBJECT

    FixedToday today{2024, 3, 5};
    RecordingMessageBoxes boxes;
    QTemporaryDir folder;
    std::unique_ptr<Program> program;

    std::filesystem::path file() const { return folder.filePath("dorun/DORUN.INI").toStdString(); }

    QString value(const char *section, const char *key) const {
        return QString::fromStdString(ProfileFile(file()).ReadString(section, key, "<fehlt>"));
    }

    // The questions asked, as caption and text.
    QStringList questions() const {
        QStringList texts;
        for (const auto &box : boxes.shown)
            if (box.kind == MessageKind::Question)
                texts << QString::fromStdString(box.caption + ": " + box.text);
        return texts;
    }

    QStringList errors() const {
        QStringList texts;
        for (const auto &box : boxes.shown)
            if (box.kind == MessageKind::Error && box.caption == "Dorun")
                texts << QString::fromStdString(box.text);
        return texts;
    }

    // Starts the program on the given file contents (none when null), keeping the calendar
    // file when one is given.
    void start(const char *iniText, const std::filesystem::path &calendarFile = {}) {
        std::filesystem::remove_all(file().parent_path());
        if (iniText) {
            std::filesystem::create_directories(file().parent_path());
            std::ofstream(file()) << iniText;
        }
        program = std::make_unique<Program>(boxes, file(), calendarFile);
    }

    // The user's way: the main window, "Individuell", "Einstellungen".
    void openSettings() {
        QVERIFY(dorun::testing::showMainWindowActive(*program));
        QVERIFY(dorun::testing::openCalculator(*program));
        QTest::mouseClick(program->Form2->Einstellungen, Qt::LeftButton);
        QVERIFY(program->Form3->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(program->Form3));
    }

    void save() { QTest::mouseClick(program->Form3->BitBtn1, Qt::LeftButton); }

    // What the window shows, name and date of each person, then wedding, box, lead days.
    QStringList entries() const {
        QStringList shown;
        for (int person = 0; person < PersonCount; ++person)
            shown << program->Form3->NameFields()[person]->text()
                  << program->Form3->BirthDateFields()[person]->dateText();
        shown << program->Form3->MaskInit3DateHoch->dateText()
              << (program->Form3->HochWarnen->isChecked() ? "ticked" : "cleared")
              << program->Form3->HochVoraus->text();
        return shown;
    }

    void typeInto(QLineEdit *field, const QString &text) {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        qApp->setQuitOnLastWindowClosed(false);
        SetProgramEndHandler([] {});
    }

    void init() {
        Haushalt = THaushalt{};
        boxes.shown.clear();
        boxes.answers.clear();
    }

    void cleanup() { program.reset(); }

    // Four-digit years although the short date format has two; " 14" for 14 lead days; a
    // date never read shows as day 0.
    void firstOpeningFillsTheWindow() {
        start(AnnaAndBernd);
        QCOMPARE(program->Form3->Init3Name1->text(), QStringLiteral("Init3Name1"));
        QCOMPARE(program->Form3->MaskInit3Date1->displayText(), QStringLiteral("__.__.____"));
        QCOMPARE(program->Form3->HochVoraus->text(), QStringLiteral("0"));
        openSettings();
        QCOMPARE(ShortDateFormat, std::string("dd.mm.yy"));
        QCOMPARE(entries(),
                 (QStringList{"Anna", "01.02.1960", "", "30.12.1899", "Bernd", "15.07.1962", "",
                              "30.12.1899", "01.01.2000", "ticked", " 14"}));
        QCOMPARE(program->Form3->MaskInit3Date1->displayText(), QStringLiteral("01.02.1960"));
        QVERIFY(program->Form3->HochVoraus->isEnabled());
        QVERIFY(program->Form3->BitBtn2->hasFocus());
        QCOMPARE(program->Form3->pos(), QPoint(510, 215));
        QVERIFY(program->Form2->isVisible());
        QVERIFY(boxes.shown.empty());
    }

    void layout_data() {
        dorun::testing::addLayoutColumns();
        QTest::addColumn<QString>("accessibleName");
        const auto row = [](const char *name, QRect designed, int fontSize, bool bold,
                            const char *hint, const char *accessible) {
            dorun::testing::layoutRow(name, designed, fontSize, bold, hint)
                << QString::fromUtf8(accessible);
        };
        for (int i = 1; i <= 4; ++i) {
            const int top = 192 + 24 * (i - 1);
            const QByteArray n = QByteArray::number(i);
            row("Init3Name" + n, {26, top, 87, 25}, 12, true, "Namen eintragen",
                "Name von Person " + n);
            row("MaskInit3Date" + n, {112, top, 97, 25}, 12, true, "Geburtstag eintragen",
                "Geburtstag von Person " + n);
        }
        row("MaskInit3DateHoch", {224, 192, 97, 25}, 12, true, "Hochzeitstag eingeben",
            "Hochzeitstag");
        row("HochWarnen", {262, 245, 13, 13}, 12, false, "", "Hochzeitstag ankündigen");
        row("HochVoraus", {224, 264, 57, 25}, 12, true, "", "Tage im Voraus");
        row("BitBtn1", {93, 307, 84, 27}, 12, true, "Daten speichern und zurück", "Speichern");
        row("BitBtn2", {195, 307, 84, 27}, 12, true, "Daten nicht speichern und zurück", "Abbruch");
        row("RichEdit1", {24, 8, 337, 153}, 12, false, "", "Hinweise zur Eingabe");
        row("Label5", {26, 166, 41, 16}, 13, true, "", "Name:");
        row("Label6", {114, 166, 45, 16}, 13, true, "", "Datum:");
        row("Label7", {229, 166, 59, 16}, 13, true, "", "Hochzeit:");
        row("Label1", {285, 237, 71, 15}, 12, false, "", "Hochzeitstag");
        row("Label2", {285, 250, 65, 15}, 12, false, "", "ankündigen");
        row("Label3", {285, 272, 87, 15}, 12, false, "", "Tage im Voraus");
    }

    void layout() {
        start(AnnaAndBernd);
        dorun::testing::verifyLayoutRow(program->Form3);
        if (QTest::currentTestFailed())
            return;
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        auto *control = program->Form3->findChild<QWidget *>(name);
        if (auto *label = qobject_cast<QLabel *>(control)) {
            // A label's text is what a reader says.
            QCOMPARE(label->text(), accessibleName);
            QCOMPARE(label->textFormat(), Qt::PlainText);
        } else {
            QCOMPARE(control->accessibleName(), accessibleName);
        }
    }

    void windowDesign() {
        start(AnnaAndBernd);
        QCOMPARE(program->Form3->windowTitle(), QStringLiteral("Einstellungen"));
        QCOMPARE(program->Form3->size(), QSize(387, 357));
        QCOMPARE(program->Form3->minimumSize(), program->Form3->maximumSize());
        QVERIFY(!program->Form3->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!program->Form3->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QStringList order;
        QWidget *w = program->Form3->Init3Name1;
        do {
            order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != program->Form3->Init3Name1 && order.size() < 40);
        order.removeIf([this](const QString &n) {
            const auto *control = program->Form3->findChild<QWidget *>(n);
            return !control || !(control->focusPolicy() & Qt::TabFocus);
        });
        QCOMPARE(order, (QStringList{"Init3Name1", "MaskInit3Date1", "Init3Name2", "MaskInit3Date2",
                                     "Init3Name3", "MaskInit3Date3", "Init3Name4", "MaskInit3Date4",
                                     "MaskInit3DateHoch", "HochWarnen", "HochVoraus", "BitBtn1",
                                     "BitBtn2"}));
        // The pictures are ours and drawn; the date fields' buttons say what they pick.
        QCOMPARE(program->Form3->BitBtn1->glyph(), QStringLiteral(":/pictures/diskette.svg"));
        QCOMPARE(program->Form3->BitBtn2->glyph(), QStringLiteral(":/pictures/cross.svg"));
        QCOMPARE(program->Form3->BitBtn2->glyphSize(), QSize(18, 18));
        QVERIFY(program->Form3->BitBtn1->isDefault());
        QVERIFY(!program->Form3->BitBtn2->isDefault());
        QVERIFY(!SvgPixmap(program->Form3->BitBtn1->glyph(), QSize(16, 16), 1).isNull());
        QVERIFY(!SvgPixmap(program->Form3->BitBtn2->glyph(), QSize(18, 18), 1).isNull());
        QCOMPARE(program->Form3->MaskInit3Date2->buttonHint(),
                 QStringLiteral("Geburtstag auswählen"));
        QCOMPARE(program->Form3->MaskInit3DateHoch->buttonHint(),
                 QStringLiteral("Hochzeitstag auswählen"));
        QCOMPARE(program->Form3->HochVoraus->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        // The instruction: ten lines, disabled, no frame, no tab stop.
        QCOMPARE(program->Form3->RichEdit1->toPlainText().split('\n'),
                 (QStringList{"Geben Sie bitte Namen und Geburtsdaten ein!", "",
                              "Das Hochzeitsdatum muß angegeben werden.", "",
                              "Leere Namensfelder bewirken, daß das ",
                              "Namensfeld später nicht angezeigt wird.", "",
                              "Achten Sie darauf, daß die eingegebenen Namen ",
                              "genau ins Fenster passen.", ""}));
        QVERIFY(!program->Form3->RichEdit1->isEnabled());
        QCOMPARE(program->Form3->RichEdit1->frameShape(), QFrame::NoFrame);
        QCOMPARE(program->Form3->RichEdit1->focusPolicy(), Qt::NoFocus);
        // The box never takes the focus: a screen reader says it as the window's description,
        // after the title, in sentences.
        QCOMPARE(
            QAccessible::queryAccessibleInterface(program->Form3)->text(QAccessible::Description),
            QStringLiteral("Geben Sie bitte Namen und Geburtsdaten ein! Das Hochzeitsdatum "
                           "muß angegeben werden. Leere Namensfelder bewirken, daß das "
                           "Namensfeld später nicht angezeigt wird. Achten Sie darauf, daß "
                           "die eingegebenen Namen genau ins Fenster passen."));
    }

    // The untouched window of a first start writes every key, in the order of the save, and
    // reloads; the calculator goes back to the centre and the window closes.
    void untouchedSaveWithoutFile() {
        start(nullptr);
        QCOMPARE(boxes.shown.size(), size_t(1)); // the missing wedding date
        openSettings();
        program->Form2->move(20, 30);
        program->Form3->move(40, 50);
        save();
        QCOMPARE(errors(), QStringList());
        QCOMPARE(keyOrder(readFile(file())), FifteenKeys);
        QCOMPARE(value("Namen", "Name1"), QString());
        QCOMPARE(value("Namen", "Datum1"), QStringLiteral("30.12.1899"));
        QCOMPARE(value("Hochzeit", "Datum"), QStringLiteral("30.12.1899"));
        QCOMPARE(value("Hochzeit", "Warnen"), QStringLiteral("0"));
        QCOMPARE(value("Hochzeit", "Voraus"), QStringLiteral("0"));
        QCOMPARE(value("Fenster_2", "Links"), QStringLiteral("20"));
        QCOMPARE(value("Fenster_2", "Oben"), QStringLiteral("30"));
        QCOMPARE(value("Fenster_3", "Links"), QStringLiteral("40"));
        QCOMPARE(value("Fenster_3", "Oben"), QStringLiteral("50"));
        QCOMPARE(boxes.shown.size(), size_t(1)); // no second warning: the date is stored
        QVERIFY(!program->Form3->isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(program->Form2->pos(),
                 QPoint((screen.width() - program->Form2->frameGeometry().width()) / 2,
                        (screen.height() - program->Form2->frameGeometry().height()) / 2));
    }

    // Typed names and dates go to the file and into Haushalt and the other windows; a date
    // typed after Tab replaces the old one.
    void typedEntriesAreSavedAndReloaded() {
        start(AnnaAndBernd);
        openSettings();
        typeInto(program->Form3->Init3Name2, QStringLiteral("Carla"));
        typeInto(program->Form3->MaskInit3Date2, QStringLiteral("1.1.2000"));
        typeInto(program->Form3->Init3Name1, QString());
        QTest::keyClick(program->Form3->HochVoraus, Qt::Key_Up);
        save();
        QCOMPARE(errors(), QStringList());
        QCOMPARE(value("Namen", "Name1"), QString());
        QCOMPARE(value("Namen", "Name2"), QStringLiteral("Carla"));
        QCOMPARE(value("Namen", "Datum2"), QStringLiteral("1 .1 .2000"));
        QCOMPARE(value("Namen", "Datum1"), QStringLiteral("01.02.1960"));
        QCOMPARE(value("Hochzeit", "Voraus"), QStringLiteral("15"));
        QCOMPARE(keyOrder(readFile(file())).size(), 15);
        QCOMPARE(Haushalt.Name2, std::string("Carla"));
        QCOMPARE(Haushalt.Datum2, EncodeDate(2000, 1, 1));
        QCOMPARE(Haushalt.Voraus, 15);
        QCOMPARE(program->Form1->Label1Name2->text(), QStringLiteral("Carla ist heute"));
        QVERIFY(program->Form1->Label1Name1->isHidden());
        QVERIFY(!program->Form3->isVisible());
    }

    // Dates of the years 1 to 99 keep their century on every way: read from the file, shown
    // in the fields, picked on the drop-down calendar, saved and reloaded.
    void yearsBelow100KeepTheirCentury() {
        start("[Namen]\nName1=Anna\nDatum1=31.12.0099\n[Hochzeit]\nDatum=15.06.0050\n");
        QCOMPARE(Haushalt.HochDatum, EncodeDate(50, 6, 15));
        openSettings();
        QCOMPARE(program->Form3->MaskInit3DateHoch->dateText(), QStringLiteral("15.06.0050"));
        QTest::mouseClick(program->Form3->MaskInit3Date1->dropDownButton(), Qt::LeftButton);
        QVERIFY(program->Form3->MaskInit3Date1->dropDown());
        auto *calendar = program->Form3->MaskInit3Date1->dropDown()->calendar();
        QCOMPARE(calendar->CalendarDate(), EncodeDate(99, 12, 31));
        QTest::keyClick(calendar, Qt::Key_Left);
        QTest::keyClick(calendar, Qt::Key_Return);
        QTRY_VERIFY(!program->Form3->MaskInit3Date1->dropDown());
        save();
        QCOMPARE(errors(), QStringList());
        QCOMPARE(value("Namen", "Datum1"), QStringLiteral("30.12.0099"));
        QCOMPARE(value("Hochzeit", "Datum"), QStringLiteral("15.06.0050"));
        QCOMPARE(Haushalt.Datum1, EncodeDate(99, 12, 30));
        QCOMPARE(Haushalt.HochDatum, EncodeDate(50, 6, 15));
    }

    // Whatever would fail the save or the reload is found before anything is written: the
    // file stays byte for byte, Haushalt and the window stay, and one error box tells why.
    void failingSaveWritesNothing_data() {
        QTest::addColumn<std::function<void()>>("enter");
        QTest::addColumn<QString>("error");
        QTest::newRow("lead days emptied")
            << std::function<void()>([this] { typeInto(program->Form3->HochVoraus, QString()); })
            << "'' ist kein gültiger Integerwert.";
        QTest::newRow("lead days pasted") << std::function<void()>([this] {
            QApplication::clipboard()->setText(QStringLiteral("7 Tage"));
            program->Form3->HochVoraus->setFocus(Qt::TabFocusReason);
            program->Form3->HochVoraus->selectAll();
            QTest::keyClick(program->Form3->HochVoraus, Qt::Key_V, Qt::ControlModifier);
        }) << "'7 Tage' ist kein gültiger Integerwert.";
        QTest::newRow("lead days a lone sign")
            << std::function<void()>([this] { typeInto(program->Form3->HochVoraus, "-"); })
            << "'-' ist kein gültiger Integerwert.";
        QTest::newRow("lead days beyond 32 bits")
            << std::function<void()>([this] { typeInto(program->Form3->HochVoraus, "2147483648"); })
            << "'2147483648' ist kein gültiger Integerwert.";
        QTest::newRow("wedding date emptied") << std::function<void()>([this] {
            typeInto(program->Form3->MaskInit3DateHoch, QString());
        }) << "'  .  .    ' ist kein gültiges Datum.";
        QTest::newRow("no such birth date") << std::function<void()>([this] {
            typeInto(program->Form3->MaskInit3Date3, "31021970");
        }) << "'31.02.1970' ist kein gültiges Datum.";
        QTest::newRow("birth date of a new name") << std::function<void()>([this] {
            typeInto(program->Form3->Init3Name4, "Dora");
            typeInto(program->Form3->MaskInit3Date4, "05.");
        }) << "'05.  .    ' ist kein gültiges Datum.";
        QTest::newRow("lead days before the dates") << std::function<void()>([this] {
            typeInto(program->Form3->MaskInit3DateHoch, QString());
            typeInto(program->Form3->HochVoraus, "1-");
        }) << "'1-' ist kein gültiger Integerwert.";
    }

    void failingSaveWritesNothing() {
        QFETCH(std::function<void()>, enter);
        QFETCH(QString, error);
        start(AnnaAndBernd);
        openSettings();
        const std::string before = readFile(file());
        const QStringList record = recordOf(Haushalt);
        program->Form2->move(20, 30);
        enter();
        const QStringList typed = entries();
        save();
        QCOMPARE(errors(), QStringList{error});
        QCOMPARE(readFile(file()), before);
        QCOMPARE(recordOf(Haushalt), record);
        QVERIFY(program->Form3->isVisible());
        QCOMPARE(entries(), typed);
        QCOMPARE(program->Form2->pos(), QPoint(20, 30));
        QCOMPARE(program->Form1->Label1Name1->text(), QStringLiteral("Anna ist heute"));
    }

    // An unreadable birth date next to an empty name is never read back: no failure.
    void badBirthDateOfNoOneIsSaved() {
        start(AnnaAndBernd);
        openSettings();
        typeInto(program->Form3->MaskInit3Date2, "31021970");
        save();
        QCOMPARE(errors(), QStringList());
        QCOMPARE(value("Namen", "Datum2"), QStringLiteral("31.02.1970"));
        QVERIFY(!program->Form3->isVisible());
    }

    void refusedWriteKeepsTheOldFile() {
        start(AnnaAndBernd);
        openSettings();
        const std::string before = readFile(file());
        typeInto(program->Form3->Init3Name2, QStringLiteral("Carla"));
        {
            dorun::testing::FileSizeLimit limit(16);
            save();
        }
        QCOMPARE(errors(), QStringList{"Kann nicht nach DORUN.INI schreiben."});
        QCOMPARE(readFile(file()), before);
        QCOMPARE(Haushalt.Name2, std::string());
        QVERIFY(program->Form3->isVisible());
        QCOMPARE(program->Form3->Init3Name2->text(), QStringLiteral("Carla"));
    }

    // The calendar file follows the settings: written at start-up, left as it is by a save
    // that fails, replaced after one that succeeds.
    void calendarFileFollowsTheSettings() {
        const std::filesystem::path calendar =
            folder.filePath("data/dorun/dorun.ics").toStdString();
        std::filesystem::remove_all(calendar.parent_path());
        start(AnnaAndBernd, calendar);
        const std::string started = readFile(calendar);
        QVERIFY(started.find("SUMMARY:Geburtstag von Anna\r\n") != std::string::npos);
        QVERIFY(started.find("SUMMARY:Geburtstag von Carla") == std::string::npos);

        openSettings();
        typeInto(program->Form3->Init3Name2, QStringLiteral("Carla"));
        typeInto(program->Form3->MaskInit3Date2, QStringLiteral("29.02.2000"));
        typeInto(program->Form3->HochVoraus, QStringLiteral("-"));
        save();
        QCOMPARE(errors(), QStringList{"'-' ist kein gültiger Integerwert."});
        QCOMPARE(readFile(calendar), started);

        typeInto(program->Form3->HochVoraus, QStringLiteral("3"));
        save();
        QCOMPARE(errors(), QStringList{"'-' ist kein gültiger Integerwert."});
        const std::string saved = readFile(calendar);
        QVERIFY(saved.find("SUMMARY:Geburtstag von Carla\r\n") != std::string::npos);
        QVERIFY(saved.find("DTSTART;VALUE=DATE:20000229\r\n") != std::string::npos);
        QVERIFY(saved.find("TRIGGER:-P3D\r\n") != std::string::npos);
    }

    // Clearing the box disables the lead days; their text is still saved.
    void leadDaysFollowTheBoxAndAreSavedWhileOff() {
        start(AnnaAndBernd);
        openSettings();
        typeInto(program->Form3->HochVoraus, " 7");
        QTest::mouseClick(program->Form3->HochWarnen, Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(!program->Form3->HochWarnen->isChecked());
        QVERIFY(!program->Form3->HochVoraus->isEnabled());
        QVERIFY(!program->Form3->HochVoraus->editorEnabled());
        QTest::mouseClick(program->Form3->HochWarnen, Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(program->Form3->HochVoraus->isEnabled());
        QVERIFY(program->Form3->HochVoraus->editorEnabled());
        QTest::mouseClick(program->Form3->HochWarnen, Qt::LeftButton, {}, QPoint(6, 6));
        save();
        QCOMPARE(errors(), QStringList());
        QCOMPARE(value("Hochzeit", "Warnen"), QStringLiteral("0"));
        QCOMPARE(value("Hochzeit", "Voraus"), QStringLiteral("7"));
        QCOMPARE(Haushalt.Warnen, false);
    }

    // The stored place when it is 0 or more; from a place the screen does not show whole, the
    // window is moved just far enough to lie wholly on it, and the file keeps the place.
    void savedPlace_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QPoint>("place");
        // Where the window fits wholly into the screen's bottom right corner.
        const QPoint lastFit(-2, -2);
        QTest::newRow("0, 0") << "Links=0\nOben=0\n" << QPoint(0, 0);
        QTest::newRow("-1 and missing") << "Links=-1\n" << QPoint(510, 215);
        QTest::newRow("nothing stored") << "" << QPoint(510, 215);
        QTest::newRow("top only") << "Links=-20\nOben=10\n" << QPoint(510, 10);
        QTest::newRow("off every screen") << "Links=5000\nOben=4000\n" << lastFit;
        QTest::newRow("wholly on the screen") << "Links=700\nOben=500\n" << QPoint(700, 500);
        QTest::newRow("partly on the screen") << "Links=1100\nOben=900\n" << lastFit;
        QTest::newRow("not a number") << "Links=abc\nOben=0x10\n" << QPoint(510, 16);
    }

    void savedPlace() {
        QFETCH(QString, stored);
        QFETCH(QPoint, place);
        const std::string text = std::string(AnnaAndBernd) + "[Fenster_3]\n" + stored.toStdString();
        start(text.c_str());
        openSettings();
        if (place == QPoint(-2, -2)) {
            const QRect area = program->Form3->screen()->availableGeometry();
            place = area.bottomRight() + QPoint(1, 1) -
                    QPoint(program->Form3->frameGeometry().width(),
                           program->Form3->frameGeometry().height());
        }
        QCOMPARE(program->Form3->pos(), place);
        QCOMPARE(readFile(file()), text);
    }

    // Going to the calculator and back keeps what was typed; "Abbruch" or the close box and
    // opening again show the stored values; "Einstellungen" while open changes nothing.
    void typedEntriesStayUntilTheWindowIsOpenedAgain() {
        start(AnnaAndBernd);
        openSettings();
        const QStringList stored = entries();
        typeInto(program->Form3->Init3Name1, QStringLiteral("Anne"));
        program->Form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program->Form2));
        QTest::mouseClick(program->Form2->Einstellungen, Qt::LeftButton);
        program->Form3->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program->Form3));
        QCOMPARE(program->Form3->Init3Name1->text(), QStringLiteral("Anne"));

        program->Form2->move(20, 30);
        QTest::mouseClick(program->Form3->BitBtn2, Qt::LeftButton);
        QVERIFY(!program->Form3->isVisible());
        QVERIFY(program->Form2->pos() != QPoint(20, 30));
        QCOMPARE(readFile(file()), std::string(AnnaAndBernd));
        QCOMPARE(program->Form3->Init3Name1->text(), QStringLiteral("Anne"));
        QTest::mouseClick(program->Form2->Einstellungen, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program->Form3));
        QCOMPARE(entries(), stored);

        typeInto(program->Form3->Init3Name1, QStringLiteral("Anne"));
        program->Form2->move(20, 30);
        program->Form3->close();
        QVERIFY(!program->Form3->isVisible());
        QCOMPARE(program->Form2->pos(), QPoint(20, 30));
        QCOMPARE(readFile(file()), std::string(AnnaAndBernd));
        QTest::mouseClick(program->Form2->Einstellungen, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program->Form3));
        QCOMPARE(entries(), stored);
    }

    // Another program saved since the window's entries were read (before it was opened, or
    // while it is open), whether or not the window has taken it in by then: a field changed
    // only there is saved as it is there, a field typed here as typed, without a question.
    // Only a field changed on both sides asks, naming it ("Nein" writes nothing and keeps the
    // window with its entries; "Ja" saves them); a file that cannot be read any more asks
    // whether to save over it. A file the program saved itself asks nothing.
    void saveOverAnOutsideChange_data() {
        QTest::addColumn<bool>("changedBeforeOpening");
        QTest::addColumn<QString>("typedName3");      // "": Name2 is typed instead
        QTest::addColumn<QByteArray>("outsideName3"); // and the birth date
        QTest::addColumn<QString>("question");        // "": none
        QTest::newRow("another field, changed before the window opened")
            << true << QString() << QByteArray("Berta\nDatum3=15.07.1962") << QString();
        QTest::newRow("another field, changed while the window is open")
            << false << QString() << QByteArray("Berta\nDatum3=15.07.1962") << QString();
        QTest::newRow("the same field")
            << false << "Bernhard" << QByteArray("Berta\nDatum3=15.07.1962")
            << "Bestätigen: Name von Person 3 wurde inzwischen geändert: „Berta“ (hier "
               "eingegeben: „Bernhard“)\nTrotzdem speichern?";
        QTest::newRow("a file that cannot be read any more")
            << false << QString() << QByteArray("Berta\nDatum3=31.02.1962")
            << "Bestätigen: DORUN.INI wurde inzwischen geändert. Trotzdem speichern?";
    }
    void saveOverAnOutsideChange() {
        QFETCH(bool, changedBeforeOpening);
        QFETCH(QString, typedName3);
        QFETCH(QByteArray, outsideName3);
        QFETCH(QString, question);
        std::string outside = AnnaAndBernd;
        const std::string stored = "Bernd\nDatum3=15.07.1962";
        outside.replace(outside.find(stored), stored.size(), outsideName3.toStdString());
        const auto changeOutside = [&] { dorun::testing::writeFile(file(), outside); };
        start(AnnaAndBernd);
        if (changedBeforeOpening)
            changeOutside();
        openSettings();
        if (typedName3.isEmpty())
            typeInto(program->Form3->Init3Name2, QStringLiteral("Carla"));
        else
            typeInto(program->Form3->Init3Name3, typedName3);
        if (!changedBeforeOpening)
            changeOutside();

        if (!question.isEmpty()) {
            const QStringList typed = entries();
            boxes.answers = {false};
            save();
            QCOMPARE(questions(), QStringList{question});
            QCOMPARE(readFile(file()), outside);
            QVERIFY(program->Form3->isVisible());
            QCOMPARE(entries(), typed);
            QCOMPARE(Haushalt.Name3, std::string("Bernd"));
            boxes.shown.clear();
            boxes.answers = {true};
        }
        save();
        QCOMPARE(questions(), question.isEmpty() ? QStringList() : QStringList{question});
        QVERIFY(!program->Form3->isVisible());
        if (typedName3.isEmpty()) {
            QCOMPARE(value("Namen", "Name2"), QStringLiteral("Carla"));
            QCOMPARE(value("Namen", "Name3"),
                     question.isEmpty() ? QStringLiteral("Berta") : QStringLiteral("Bernd"));
        } else {
            QCOMPARE(value("Namen", "Name3"), typedName3);
        }

        boxes.shown.clear();
        QTest::mouseClick(program->Form2->Einstellungen, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program->Form3));
        typeInto(program->Form3->Init3Name4, QStringLiteral("Dora"));
        save();
        QCOMPARE(questions(), QStringList());
        QCOMPARE(value("Namen", "Name4"), QStringLiteral("Dora"));
    }

    // Another program's save that comes while "Speichern" waits for the lock, after the window
    // could have looked at the file, is compared under the lock and merged like any change from
    // outside: another field is kept without a question; the same field asks, "Nein" keeps that
    // program's file and the window's entries, "Ja" saves over it. The busy cursor shows while
    // the save waits, and goes with it.
    void saveMergesAChangeMadeWhileItWaits_data() {
        QTest::addColumn<QString>("typedName3"); // "": Name2 is typed instead
        QTest::addColumn<QString>("question");   // "": none
        QTest::newRow("another field") << QString() << QString();
        QTest::newRow("the same field")
            << "Bernhard"
            << "Bestätigen: Name von Person 3 wurde inzwischen geändert: „Berta Lang“ (hier "
               "eingegeben: „Bernhard“)\nTrotzdem speichern?";
    }
    void saveMergesAChangeMadeWhileItWaits() {
        QFETCH(QString, typedName3);
        QFETCH(QString, question);
        std::string outside = AnnaAndBernd;
        outside.replace(outside.find("Bernd"), 5, "Berta Lang");
        start(AnnaAndBernd);
        openSettings();
        if (typedName3.isEmpty())
            typeInto(program->Form3->Init3Name2, QStringLiteral("Carla"));
        else
            typeInto(program->Form3->Init3Name3, typedName3);
        const QStringList typed = entries();

        boxes.answers = {false};
        Qt::CursorShape cursorWhileWaiting = Qt::ArrowCursor;
        {
            dorun::testing::LockHolder other(file().string() + ".lock", [&] {
                if (const QCursor *cursor = QGuiApplication::overrideCursor())
                    cursorWhileWaiting = cursor->shape();
                dorun::testing::writeFile(file(), outside);
            });
            save();
            QVERIFY(other.sawWaiter());
        }
        QCOMPARE(cursorWhileWaiting, Qt::WaitCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        if (typedName3.isEmpty()) {
            QCOMPARE(questions(), QStringList());
            QVERIFY(!program->Form3->isVisible());
            QCOMPARE(value("Namen", "Name2"), QStringLiteral("Carla"));
            QCOMPARE(value("Namen", "Name3"), QStringLiteral("Berta Lang"));
            return;
        }
        QCOMPARE(questions(), QStringList{question});
        QCOMPARE(readFile(file()), outside);
        QVERIFY(program->Form3->isVisible());
        QCOMPARE(entries(), typed);

        boxes.shown.clear();
        boxes.answers = {true};
        save();
        QCOMPARE(questions(), QStringList{question});
        QVERIFY(!program->Form3->isVisible());
        QCOMPARE(value("Namen", "Name3"), typedName3);
        QCOMPARE(value("Namen", "Name1"), QStringLiteral("Anna"));
    }

    // Enter saves from a field and presses a focused button; on the first opening that is
    // "Abbruch". Escape does nothing.
    void enterAndEscape() {
        start(AnnaAndBernd);
        openSettings();
        QTest::keyClick(program->Form3, Qt::Key_Escape);
        QVERIFY(program->Form3->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!program->Form3->isVisible());
        QCOMPARE(readFile(file()), std::string(AnnaAndBernd));
        // The window manager gives the activation back to the calculator.
        program->Form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program->Form2));

        QTest::mouseClick(program->Form2->Einstellungen, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program->Form3));
        QVERIFY(program->Form3->BitBtn2->hasFocus());
        for (QWidget *field : std::initializer_list<QWidget *>{program->Form3->Init3Name3,
                                                               program->Form3->MaskInit3Date3,
                                                               program->Form3->HochVoraus}) {
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClick(field, Qt::Key_Escape);
            QVERIFY(program->Form3->isVisible());
        }
        typeInto(program->Form3->Init3Name3, QStringLiteral("Bert"));
        QTest::keyClick(program->Form3->Init3Name3, Qt::Key_Return);
        QCOMPARE(errors(), QStringList());
        QVERIFY(!program->Form3->isVisible());
        QCOMPARE(value("Namen", "Name3"), QStringLiteral("Bert"));
        program->Form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program->Form2));

        // Opened again, the focus is where it was.
        QTest::mouseClick(program->Form2->Einstellungen, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program->Form3));
        QVERIFY(program->Form3->Init3Name3->hasFocus());
    }

    // The window alone, with the test as its owner: filled when it opens, at the place given;
    // "Speichern" hands the checked entries over and writes nothing itself, a failing check
    // hands nothing over; "Abbruch" asks to leave.
    void aloneItIsFilledAndHandsItsEntriesOver() {
        std::filesystem::remove_all(file().parent_path());
        SetMessageBoxes(&boxes);
        THaushalt household;
        household.Name2 = "Carla";
        household.Datum2 = EncodeDate(1990, 4, 3);
        household.HochDatum = EncodeDate(2000, 1, 1);
        household.Warnen = true;
        household.Voraus = 14;
        TForm3 window;
        int fills = 0;
        connect(&window, &TForm3::opening, this, [&] {
            ++fills;
            window.fill(household, WindowPos{40, 50});
        });
        std::vector<SettingsValues> saved;
        connect(&window, &TForm3::settingsSaved, this,
                [&](const SettingsValues &values) { saved.push_back(values); });
        int cancels = 0;
        connect(&window, &TForm3::cancelRequested, this, [&] { ++cancels; });

        window.ShowForm();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(fills, 1);
        QCOMPARE(window.pos(), QPoint(40, 50));
        QCOMPARE(window.Init3Name2->text(), QStringLiteral("Carla"));
        QCOMPARE(window.MaskInit3Date2->dateText(), QStringLiteral("03.04.1990"));
        QCOMPARE(window.HochVoraus->text(), QStringLiteral(" 14"));

        typeInto(window.Init3Name1, QStringLiteral("Anna"));
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QCOMPARE(saved.size(), size_t(1));
        QCOMPARE(saved[0].names, (std::array<std::string, 4>{"Anna", "Carla", "", ""}));
        QCOMPARE(saved[0].birthDates[1], std::string("03.04.1990"));
        QCOMPARE(saved[0].leadDays, std::string(" 14"));
        QVERIFY(saved[0].remind);
        QCOMPARE(QPoint(saved[0].settingsLeft, saved[0].settingsTop), window.pos());
        QVERIFY(!std::filesystem::exists(file()));
        QVERIFY(window.isVisible());

        window.HochVoraus->setText(QStringLiteral("viele"));
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QCOMPARE(saved.size(), size_t(1));
        QCOMPARE(errors(), QStringList{"'viele' ist kein gültiger Integerwert."});

        QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
        QCOMPARE(cancels, 1);
        QCOMPARE(fills, 1);
    }
};

QTEST_MAIN(TestEinstell)
#include "tst_einstell.moc"
