// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The program in process: start-up in its order, the main window, and the ways between the
// windows, on the offscreen platform with a fixed day and a temporary settings file.
#include "ProgramSteps.h"
#include "TestSupport.h"
#include "household/Haushalt.h"
#include "household/UserFolders.h"
#include "ui/Berechng.h"
#include "ui/Einstell.h"
#include "ui/Info.h"
#include "ui/Main.h"
#include "ui/Program.h"

#include <QApplication>
#include <QFile>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <pwd.h>
#include <unistd.h>

using namespace dorun;
using namespace dorun::ui;
using dorun::testing::FixedToday;
using dorun::testing::RecordingMessageBoxes;

namespace {

// Records the boxes and whether any window of the program was visible when each came.
class StartupBoxes : public RecordingMessageBoxes {
  public:
    void show(MessageKind kind, const std::string &caption, const std::string &text) override {
        for (QWidget *window : QApplication::topLevelWidgets())
            windowVisibleAtABox = windowVisibleAtABox || window->isVisible();
        RecordingMessageBoxes::show(kind, caption, text);
    }
    bool windowVisibleAtABox = false;
};

// Which persons' rows a window shows: "x" for a shown row, "-" for a hidden one, "?" for a row
// hidden in part.
template <class Count> QString rowsShown(const PersonRows<Count> &rows) {
    QString shown;
    for (const PersonRowControls<Count> &row : rows) {
        const int hidden =
            int(row.name->isHidden()) + int(row.count->isHidden()) + int(row.unit->isHidden());
        shown += hidden == 0 ? u'x' : hidden == 3 ? u'-' : u'?';
    }
    return shown;
}

const char *const AnnaAndBernd = "[Namen]\nName1=Anna\nDatum1=01.02.1960\n"
                                 "Name3=Bernd\nDatum3=15.07.1962\n"
                                 "[Hochzeit]\nDatum=01.01.2000\nWarnen=0\nVoraus=0\n";

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsFileLocation_data();
    void settingsFileLocation();
    void startWithoutFile();
    void namesOfPersonsOneAndThree();
    void namesAppliedAgain();
    void namesShowAsPlainText();
    void reloadTakesInTheFileWithoutABox();
    void badStoredDate_data();
    void badStoredDate();
    void reminderAtStartup_data();
    void reminderAtStartup();
    void noStartupReminderWhenOpenedFromTheNotification();
    void mainWindowDesign();
    void windowsKeepTheDefaultFont();
    void escapeEndsTheProgram_data();
    void escapeEndsTheProgram();
    void exactlyOneHeartAtEveryTick();
    void marriedCountBlinks();
    void countsFollowTheDate();
    void refreshComesWithTheShow();
    void individuellLeadsToCalculatorForGood();
    void fertigEndsTheProgram();
    void infoFromMainThenOk();
    void infoFromCalculatorThenOk();
    void infoCloseBoxKeepsCalculatorHidden();
    void placement();
    void enterAndSpaceClickTheFocusedButton();

  private:
    void start(const char *iniText, bool startupReminder = true);

    FixedToday today_{2024, 3, 5};
    QTemporaryDir dir_;
    StartupBoxes boxes_;
    int endRequests_ = 0;
    std::unique_ptr<Program> program_;
};

void TestProgram::initTestCase() {
    QVERIFY(dir_.isValid());
    qApp->setQuitOnLastWindowClosed(false);
}

void TestProgram::init() {
    Haushalt = THaushalt{};
    today_.set(std::chrono::year{2024} / 3 / 5);
    boxes_ = StartupBoxes{};
    endRequests_ = 0;
    SetProgramEndHandler([this] { ++endRequests_; });
    std::filesystem::remove_all(dir_.path().toStdString() + "/dorun");
}

void TestProgram::cleanup() {
    program_.reset();
    SetProgramEndHandler({});
}

// Creates the windows on the given file contents (none when null).
void TestProgram::start(const char *iniText, bool startupReminder) {
    const std::filesystem::path file = dir_.path().toStdString() + "/dorun/DORUN.INI";
    if (iniText) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << iniText;
    }
    program_ = std::make_unique<Program>(boxes_, file, std::filesystem::path(), startupReminder);
}

// Without an absolute HOME the home folder is the user database's, never "/" or the current
// folder.
void TestProgram::settingsFileLocation_data() {
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<QByteArray>("home"); // null: unset
    QTest::addColumn<QString>("expected");
    const QString databaseHome = QFile::decodeName(getpwuid(getuid())->pw_dir);
    QTest::newRow("set") << QByteArray("/srv/conf") << QByteArray("/home/u")
                         << "/srv/conf/dorun/DORUN.INI";
    QTest::newRow("empty") << QByteArray("") << QByteArray("/home/u")
                           << "/home/u/.config/dorun/DORUN.INI";
    QTest::newRow("relative") << QByteArray("conf") << QByteArray("/home/u")
                              << "/home/u/.config/dorun/DORUN.INI";
    QTest::newRow("HOME unset") << QByteArray("") << QByteArray()
                                << databaseHome + "/.config/dorun/DORUN.INI";
    QTest::newRow("HOME empty") << QByteArray("") << QByteArray("")
                                << databaseHome + "/.config/dorun/DORUN.INI";
    QTest::newRow("HOME relative")
        << QByteArray("") << QByteArray("ich") << databaseHome + "/.config/dorun/DORUN.INI";
}

void TestProgram::settingsFileLocation() {
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, expected);
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("XDG_CONFIG_HOME", xdgConfigHome);
    if (home.isNull())
        qunsetenv("HOME");
    else
        qputenv("HOME", home);
    const std::string path = UserSettingsFile().string();
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("HOME", savedHome);
    QCOMPARE(QString::fromStdString(path), expected);
}

void TestProgram::startWithoutFile() {
    start(nullptr);
    QCOMPARE(boxes_.shown.size(), size_t(1));
    QCOMPARE(boxes_.shown[0].kind, MessageKind::Warning);
    QCOMPARE(boxes_.shown[0].caption, std::string("Warnung"));
    QVERIFY(!boxes_.windowVisibleAtABox);

    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    QCOMPARE(program_->Form1->windowTitle(), QString("Dienstag, 5. März 2024"));
    QCOMPARE(rowsShown(program_->Form1->personRows()), QString("----"));
    QCOMPARE(rowsShown(program_->Form2->personRows()), QString("----"));
    QVERIFY(program_->Form1->TageHochzeit->isVisible());
    // Days since 30 December 1899.
    QCOMPARE(program_->Form1->TageHochzeit->text(), QString("45356"));
}

void TestProgram::namesOfPersonsOneAndThree() {
    start(AnnaAndBernd);
    QVERIFY(boxes_.shown.empty());
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    QCOMPARE(program_->Form1->Label1Name1->text(), QString("Anna ist heute"));
    QCOMPARE(program_->Form1->Label1Name3->text(), QString("Bernd ist heute"));
    QCOMPARE(program_->Form2->Label2Name1->text(), QString("Anna ist dann"));
    QCOMPARE(program_->Form2->Label2Name3->text(), QString("Bernd ist dann"));
    // Captions are written for absent persons too, on hidden labels.
    QCOMPARE(program_->Form1->Label1Name2->text(), QString(" ist heute"));
    QCOMPARE(program_->Form2->Label2Name4->text(), QString(" ist dann"));
    QCOMPARE(rowsShown(program_->Form1->personRows()), QString("x-x-"));
    QCOMPARE(rowsShown(program_->Form2->personRows()), QString("x-x-"));
    QCOMPARE(program_->Form1->TageName1->text(), QString("23409"));
    QCOMPARE(program_->Form1->TageHochzeit->text(), QString("8830"));
    // Counts of hidden rows are written as well: days since 30 December 1899.
    QCOMPARE(program_->Form1->TageName2->text(), QString("45356"));
    // What a screen reader says after the title: the shown rows as sentences.
    QCOMPARE(program_->Form1->accessibleDescription(),
             QString("Wir sind heute 8830 Tage verheiratet. Anna ist heute 23409 Tage alt. "
                     "Bernd ist heute 22514 Tage alt."));
}

void TestProgram::namesAppliedAgain() {
    start(AnnaAndBernd);
    // A name cleared and another given, as after a save in the settings window.
    Haushalt.Name1.clear();
    Haushalt.Name2 = "Carla";
    program_->ApplyNames();
    QCOMPARE(rowsShown(program_->Form1->personRows()), QString("-xx-"));
    QCOMPARE(rowsShown(program_->Form2->personRows()), QString("-xx-"));
    QCOMPARE(program_->Form1->Label1Name2->text(), QString("Carla ist heute"));
    QCOMPARE(program_->Form2->Label2Name2->text(), QString("Carla ist dann"));
    QCOMPARE(program_->Form1->Label1Name1->text(), QString(" ist heute"));
}

// The file changed from outside and read again: names and counts in the windows at once,
// without the start-up's warning of a missing wedding date or its reminder.
void TestProgram::reloadTakesInTheFileWithoutABox() {
    start(AnnaAndBernd);
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    std::ofstream(dir_.path().toStdString() + "/dorun/DORUN.INI")
        << "[Namen]\nName2=Carla\nDatum2=05.03.2000\n[Hochzeit]\nWarnen=1\nVoraus=30\n";
    program_->reloadSettings();
    QVERIFY(boxes_.shown.empty());
    QCOMPARE(rowsShown(program_->Form1->personRows()), QString("-x--"));
    QCOMPARE(rowsShown(program_->Form2->personRows()), QString("-x--"));
    QCOMPARE(program_->Form1->Label1Name2->text(), QString("Carla ist heute"));
    QCOMPARE(program_->Form1->TageName2->text(), QString("8766"));
    QCOMPARE(program_->Form2->Label2Name2->text(), QString("Carla ist dann"));
    QCOMPARE(program_->Form2->Edit2Name2->text(), QString(" 8766"));
    QCOMPARE(program_->Form2->Edit2Name2->accessibleName(), QString("Carla, Tage dann"));
}

// A name is text, not markup: no italics, no entity, no line break, no picture loaded.
void TestProgram::namesShowAsPlainText() {
    start("[Namen]\nName1=<i>Opa</i>\nDatum1=01.02.1960\nName2=Bernd &lt;3\nDatum2=01.02.1960\n"
          "Name3=<b>x</b><br>y\nDatum3=01.02.1960\nName4=<img src=\"/usr/share/pixmaps/x.png\">\n"
          "Datum4=01.02.1960\n[Hochzeit]\nDatum=01.01.2000\n");
    QVERIFY(boxes_.shown.empty());
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    for (int person = 1; person <= PersonCount; ++person) {
        const QString name = QString::fromStdString(PersonName(Haushalt, person));
        const std::pair<QLabel *, QString> labels[] = {
            {program_->Form1->personRows()[person - 1].name, name + " ist heute"},
            {program_->Form2->personRows()[person - 1].name, name + " ist dann"}};
        for (const auto &[label, caption] : labels) {
            QCOMPARE(label->text(), caption);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            // One line of text, as wide as its characters.
            QLabel oneLine(QStringLiteral("x"));
            oneLine.setTextFormat(Qt::PlainText);
            oneLine.setFont(label->font());
            QCOMPARE(label->sizeHint().height(), oneLine.sizeHint().height());
            QVERIFY2(label->sizeHint().width() >=
                         QFontMetrics(label->font()).horizontalAdvance(caption),
                     qPrintable(caption));
        }
    }
}

void TestProgram::badStoredDate_data() {
    QTest::addColumn<QByteArray>("storedDate");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("impossible") << QByteArray("31.02.1970");
    QTest::newRow("text") << QByteArray("<b>bald</b>");
}

void TestProgram::badStoredDate() {
    QFETCH(QByteArray, storedDate);
    // The reminder is on and due: it must not come after the failure.
    const QByteArray ini = "[Namen]\nName2=Carla\nDatum2=" + storedDate +
                           "\n[Hochzeit]\nDatum=06.03.2000\nWarnen=1\nVoraus=30\n";
    start(ini.constData());
    QCOMPARE(boxes_.shown.size(), size_t(1));
    QCOMPARE(boxes_.shown[0].kind, MessageKind::Error);
    QCOMPARE(boxes_.shown[0].caption, std::string("Dorun"));
    QCOMPARE(QString::fromStdString(boxes_.shown[0].text),
             "'" + QString::fromUtf8(storedDate) + "' ist kein gültiges Datum.");
    QVERIFY(!boxes_.windowVisibleAtABox);
    // The start-up went on after the failure: the info window has its text.
    QVERIFY(!program_->InfoBox->Memo1->toPlainText().isEmpty());

    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    QCOMPARE(rowsShown(program_->Form1->personRows()), QString("xxxx"));
    for (const PersonRowControls<QLabel> &row : program_->Form1->personRows())
        QCOMPARE(row.name->text(), row.name->objectName());
    // The wedding date was read before the failing birth date.
    QCOMPARE(program_->Form1->TageHochzeit->text(), QString("8765"));
    QCOMPARE(boxes_.shown.size(), size_t(1));
}

void TestProgram::reminderAtStartup_data() {
    QTest::addColumn<QByteArray>("warnen");
    QTest::newRow("on") << QByteArray("1");
    // Switched off with its lead still stored: the anniversary is due, and nothing comes.
    QTest::newRow("off") << QByteArray("0");
}

void TestProgram::reminderAtStartup() {
    QFETCH(QByteArray, warnen);
    const QByteArray ini = "[Namen]\nName1=Anna\nDatum1=01.02.1960\n"
                           "[Hochzeit]\nDatum=10.03.2000\nWarnen=" +
                           warnen + "\nVoraus=7\n";
    start(ini.constData());
    if (warnen == "0") {
        QVERIFY(boxes_.shown.empty());
        return;
    }
    QCOMPARE(boxes_.shown.size(), size_t(1));
    QCOMPARE(boxes_.shown[0].kind, MessageKind::Information);
    QCOMPARE(boxes_.shown[0].caption, std::string("Information"));
    QCOMPARE(boxes_.shown[0].text, std::string("Ihr habt in 5 Tagen Euren 24. Hochzeitstag!"));
    QVERIFY(!boxes_.windowVisibleAtABox);
    // Names were applied before the reminder came.
    QCOMPARE(program_->Form1->Label1Name1->text(), QString("Anna ist heute"));
}

// Opened from the login notification, the program leaves out the box that says the same; the
// reminder after a save still comes.
void TestProgram::noStartupReminderWhenOpenedFromTheNotification() {
    start("[Namen]\nName1=Anna\nDatum1=01.02.1960\n"
          "[Hochzeit]\nDatum=10.03.2000\nWarnen=1\nVoraus=7\n",
          false);
    QCOMPARE(boxes_.shown.size(), size_t(0));
    QCOMPARE(program_->Form1->Label1Name1->text(), QString("Anna ist heute"));
    SettingsValues values;
    values.names = {"Anna", "", "", ""};
    values.birthDates = {"01.02.1960", "", "", ""};
    values.weddingDate = "10.03.2000";
    values.remind = true;
    values.leadDays = "7";
    emit program_->Form3->settingsSaved(values);
    QCOMPARE(boxes_.shown.back().kind, MessageKind::Information);
    QCOMPARE(boxes_.shown.back().text, std::string("Ihr habt in 5 Tagen Euren 24. Hochzeitstag!"));
}

// The windows build their controls in a font of the design, then take the default back: a
// control made later without a font of its own must not inherit a font of the design.
void TestProgram::windowsKeepTheDefaultFont() {
    start(AnnaAndBernd);
    for (QWidget *window :
         {static_cast<QWidget *>(program_->Form1), static_cast<QWidget *>(program_->Form2),
          static_cast<QWidget *>(program_->Form3), static_cast<QWidget *>(program_->InfoBox)}) {
        QCOMPARE(window->font(), QApplication::font());
        QCOMPARE(QLabel(window).font(), QApplication::font());
    }
    QCOMPARE(program_->Form2->Edit2Name1->font().family(), QString("Arial"));
    QCOMPARE(program_->Form2->Edit2Name1->font().pixelSize(), 12);
    QVERIFY(program_->Form2->Edit2Name1->font().bold());
    QCOMPARE(program_->InfoBox->Memo1->font().pixelSize(), 11);
    QVERIFY(!program_->InfoBox->Memo1->font().bold());
}

void TestProgram::mainWindowDesign() {
    start(AnnaAndBernd);
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    QCOMPARE(program_->Form1->size(), QSize(250, 298));
    QCOMPARE(program_->Form1->minimumSize(), program_->Form1->maximumSize());
    QVERIFY(program_->Form1->isStayOnTop());
    QVERIFY(!program_->Form1->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!program_->Form1->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(QApplication::focusWidget(), program_->Form1->BitBtn1);
    QVERIFY(program_->Form1->BitBtn1->isDefault());
    QCOMPARE(program_->Form1->BitBtn1->toolTip(), QString("Programmende"));
    QCOMPARE(program_->Form1->BitBtn2->toolTip(), QString("Wählen Sie einen gezielten Tag aus"));
    QCOMPARE(program_->Form1->BitBtn3->toolTip(), QString("Hinweise des Autors"));
    QCOMPARE(program_->Form1->TageHochzeit->geometry(), QRect(58, 32, 109, 26));
    QCOMPARE(program_->Form1->TageHochzeit->font().pixelSize(), 25);
    QVERIFY(program_->Form1->TageHochzeit->font().bold());
    QCOMPARE(QFontInfo(program_->Form1->TageHochzeit->font()).family(), QString("Liberation Sans"));
    QCOMPARE(program_->Form1->Panel1->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(program_->Form1->Label1Name1->autoFillBackground());
    QVERIFY(!program_->Form1->Image1->pixmap().isNull());
    // Tab order: the three buttons in their order.
    QCOMPARE(program_->Form1->BitBtn1->nextInFocusChain(), program_->Form1->BitBtn2);
    QCOMPARE(program_->Form1->BitBtn2->nextInFocusChain(), program_->Form1->BitBtn3);
    // Every control can be found by its name and has something a screen reader can say; Qt's
    // own parts and the focus ring, which assistive tools do not see, aside.
    for (QWidget *control : program_->Form1->findChildren<QWidget *>()) {
        if (control->objectName().startsWith("qt_") || qobject_cast<QFocusFrame *>(control)) {
            continue;
        }
        QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
        auto *label = qobject_cast<QLabel *>(control);
        QVERIFY2(!control->accessibleName().isEmpty() || (label && !label->text().isEmpty()),
                 qPrintable(control->objectName()));
    }
}

void TestProgram::escapeEndsTheProgram_data() {
    QTest::addColumn<QEvent::Type>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("endRequests");
    QTest::newRow("Escape pressed") << QEvent::KeyPress << int(Qt::Key_Escape) << 1;
    QTest::newRow("Escape released") << QEvent::KeyRelease << int(Qt::Key_Escape) << 1;
    QTest::newRow("another key") << QEvent::KeyPress << int(Qt::Key_A) << 0;
}

void TestProgram::escapeEndsTheProgram() {
    QFETCH(QEvent::Type, type);
    QFETCH(int, key);
    QFETCH(int, endRequests);
    start(AnnaAndBernd);
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    // To the focused button, which hands the unaccepted key on to the window.
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(program_->Form1->BitBtn1, &event);
    QCOMPARE(endRequests_, endRequests);
    // The main window is not hidden before the program ends.
    QVERIFY(program_->Form1->isVisible());
}

void TestProgram::exactlyOneHeartAtEveryTick() {
    start(AnnaAndBernd);
    QCOMPARE(program_->Form1->Timer2->interval(), 1000);
    QVERIFY(program_->Form1->Timer2->isActive());
    QVERIFY(program_->Form1->Image1->isHidden());
    QVERIFY(!program_->Form1->Image2->isHidden());
    // The heart also moves while the window is hidden.
    for (int tick = 1; tick <= 3; ++tick) {
        program_->Form1->Timer2Timer();
        QVERIFY(program_->Form1->Image1->isHidden() != program_->Form1->Image2->isHidden());
        QCOMPARE(program_->Form1->Image1->isHidden(), tick % 2 == 0);
    }
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    for (int tick = 0; tick < 3; ++tick) {
        program_->Form1->Timer2Timer();
        QVERIFY(program_->Form1->Image1->isVisible() != program_->Form1->Image2->isVisible());
    }
}

void TestProgram::marriedCountBlinks() {
    start(AnnaAndBernd);
    QCOMPARE(program_->Form1->Timer1->interval(), 2000);
    QVERIFY(program_->Form1->Timer1->isActive());
    const auto colour = [this] {
        return program_->Form1->TageHochzeit->palette().color(QPalette::Active,
                                                              QPalette::WindowText);
    };
    // Grey at creation, then red, then grey again; enabled throughout, so that assistive
    // tools never report the count as unavailable.
    const QColor grey = dorun::ui::TForm1::DimmedCountColour;
    QCOMPARE(colour(), grey);
    program_->Form1->Timer1Timer();
    QCOMPARE(colour(), QColor(Qt::red));
    QVERIFY(program_->Form1->TageHochzeit->isEnabled());
    program_->Form1->Timer1Timer();
    QCOMPARE(colour(), grey);
    QVERIFY(program_->Form1->TageHochzeit->isEnabled());
}

void TestProgram::countsFollowTheDate() {
    start(AnnaAndBernd);
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    QCOMPARE(program_->Form1->TageHochzeit->text(), QString("8830"));
    program_->Form1->BitBtn3->setFocus();
    // The date is checked at the heart's tick, made quick for the test.
    program_->Form1->Timer2->setInterval(1);
    QSignalSpy hearts(program_->Form1->Timer2, &QTimer::timeout);
    QTRY_VERIFY(hearts.size() >= 2);
    QCOMPARE(program_->Form1->windowTitle(), QString("Dienstag, 5. März 2024"));

    // Midnight passes while the window stays active, with no key pressed: caption, counts and
    // description follow; the focus stays where it was.
    today_.set(std::chrono::year{2024} / 3 / 6);
    QTRY_COMPARE(program_->Form1->windowTitle(), QString("Mittwoch, 6. März 2024"));
    QCOMPARE(program_->Form1->TageHochzeit->text(), QString("8831"));
    QCOMPARE(program_->Form1->TageName1->text(), QString("23410"));
    QCOMPARE(program_->Form1->TageName3->text(), QString("22515"));
    QVERIFY2(program_->Form1->accessibleDescription().contains(QString("8831")),
             qPrintable(program_->Form1->accessibleDescription()));
    QCOMPARE(QApplication::focusWidget(), program_->Form1->BitBtn3);
    QVERIFY(QApplication::activeWindow() == program_->Form1);

    // The clock set back a day.
    today_.set(std::chrono::year{2024} / 3 / 5);
    QTRY_COMPARE(program_->Form1->windowTitle(), QString("Dienstag, 5. März 2024"));
    QCOMPARE(program_->Form1->TageHochzeit->text(), QString("8830"));

    // Hidden behind the calculator, the main window follows too; the calculator keeps the
    // date the user picked and stays the active window.
    QVERIFY(dorun::testing::openCalculator(*program_));
    const TDateTime picked = EncodeDate(2030, 1, 1);
    program_->Form2->Calendar1->setCalendarDate(picked);
    const QString calculatorTitle = program_->Form2->windowTitle();
    today_.set(std::chrono::year{2024} / 3 / 7);
    QTRY_COMPARE(program_->Form1->windowTitle(), QString("Donnerstag, 7. März 2024"));
    QCOMPARE(program_->Form1->TageHochzeit->text(), QString("8832"));
    QVERIFY(program_->Form1->isHidden());
    QCOMPARE(program_->Form2->Calendar1->CalendarDate(), picked);
    QCOMPARE(program_->Form2->windowTitle(), calculatorTitle);
    QVERIFY(QApplication::activeWindow() == program_->Form2);
    QVERIFY(boxes_.shown.empty());
}

void TestProgram::refreshComesWithTheShow() {
    start(AnnaAndBernd);
    // A window manager may keep a new window from becoming active: caption and counts must
    // not wait for the activation.
    program_->ShowMainWindow();
    QCOMPARE(program_->Form1->windowTitle(), QString("Dienstag, 5. März 2024"));
    QCOMPARE(program_->Form1->TageHochzeit->text(), QString("8830"));
    // The activation that follows the show is the same one, not a second. (The date's own
    // check at the heart's tick is kept out of this.)
    program_->Form1->Timer2->stop();
    today_.set(std::chrono::year{2024} / 3 / 6);
    QVERIFY(QTest::qWaitForWindowActive(program_->Form1));
    QCOMPARE(program_->Form1->windowTitle(), QString("Dienstag, 5. März 2024"));
}

void TestProgram::individuellLeadsToCalculatorForGood() {
    start(AnnaAndBernd);
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    QTest::mouseClick(program_->Form1->BitBtn2, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(program_->Form2));
    QVERIFY(program_->Form1->isHidden());
    QVERIFY(!program_->Form1->isStayOnTop());
    QCOMPARE(program_->Form2->size(), QSize(327, 417));
    QCOMPARE(QApplication::focusWidget(), program_->Form2->Fertig);
    // The close box returns to the main window and does not end the program.
    program_->Form2->close();
    QVERIFY(QTest::qWaitForWindowActive(program_->Form1));
    QVERIFY(program_->Form2->isHidden());
    QVERIFY(!program_->Form1->isStayOnTop());
    QCOMPARE(endRequests_, 0);
}

void TestProgram::fertigEndsTheProgram() {
    start(AnnaAndBernd);
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    QVERIFY(dorun::testing::openCalculator(*program_));
    program_->Form2->EinstellungenClick();
    QVERIFY(program_->Form3->isVisible());
    QCOMPARE(program_->Form3->windowTitle(), QString("Einstellungen"));
    QVERIFY(program_->Form2->isVisible());
    QTest::mouseClick(program_->Form2->Fertig, Qt::LeftButton);
    QCOMPARE(endRequests_, 1);
    QVERIFY(program_->Form2->isHidden());
}

void TestProgram::infoFromMainThenOk() {
    start(AnnaAndBernd);
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    QTest::mouseClick(program_->Form1->BitBtn3, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(program_->InfoBox));
    QVERIFY(program_->Form1->isHidden());
    QVERIFY(program_->InfoBox->isStayOnTop());
    QCOMPARE(program_->InfoBox->windowTitle(), QString("Info"));
    QTest::mouseClick(program_->InfoBox->OKButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(program_->Form1));
    QVERIFY(program_->InfoBox->isHidden());
    QVERIFY(program_->Form2->isHidden());
    QCOMPARE(endRequests_, 0);
}

void TestProgram::infoFromCalculatorThenOk() {
    start(AnnaAndBernd);
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    QVERIFY(dorun::testing::openCalculator(*program_));
    QTest::mouseClick(program_->Form2->BitBtn1, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(program_->InfoBox));
    QVERIFY(program_->Form2->isHidden());
    program_->InfoBox->OKButtonClick();
    QVERIFY(QTest::qWaitForWindowActive(program_->Form1));
    QVERIFY(program_->Form2->isHidden());
    QVERIFY(program_->InfoBox->isHidden());
}

void TestProgram::infoCloseBoxKeepsCalculatorHidden() {
    start(AnnaAndBernd);
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    program_->Form1->Info1BtnClick();
    QVERIFY(QTest::qWaitForWindowActive(program_->InfoBox));
    program_->InfoBox->close();
    QVERIFY(QTest::qWaitForWindowActive(program_->Form1));
    QVERIFY(program_->Form2->isHidden());
    QVERIFY(program_->InfoBox->isHidden());
    QCOMPARE(endRequests_, 0);
    // The calculator's close handler runs also when it is already hidden.
    program_->Form1->hide();
    program_->Form2->close();
    QVERIFY(program_->Form1->isVisible());
}

// Which window comes up where; the placement itself has its own tests.
void TestProgram::placement() {
    start(AnnaAndBernd);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    program_->Form2->show();
    // The calculator is centred, frame included, and can be centred again.
    const QSize frame = program_->Form2->frameGeometry().size();
    const QPoint centre((screen.width() - frame.width()) / 2,
                        (screen.height() - frame.height()) / 2);
    QCOMPARE(program_->Form2->pos(), centre);
    program_->Form2->move(10, 20);
    program_->Form2->recentre();
    QCOMPARE(program_->Form2->pos(), centre);
    // The settings window starts at its designed place.
    program_->Form3->show();
    QCOMPARE(program_->Form3->pos(), QPoint(510, 215));
    QCOMPARE(program_->Form3->size(), QSize(387, 357));
}

void TestProgram::enterAndSpaceClickTheFocusedButton() {
    start(AnnaAndBernd);
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    program_->Form1->BitBtn2->setFocus();
    QTest::keyClick(program_->Form1->BitBtn2, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(program_->Form2));
    program_->Form2->close();
    QVERIFY(QTest::qWaitForWindowActive(program_->Form1));
    program_->Form1->BitBtn3->setFocus();
    QTest::keyClick(program_->Form1->BitBtn3, Qt::Key_Space);
    QVERIFY(QTest::qWaitForWindowActive(program_->InfoBox));
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
