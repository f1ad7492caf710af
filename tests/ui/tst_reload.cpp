// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file changed beside the running windows, as a synced folder brings another
// computer's save: the program sees it by itself and takes it into the main window, the
// calculator and an open settings window, without a box; what cannot be read changes nothing.
#include "FileFixtures.h"
#include "ProgramSteps.h"
#include "TestSupport.h"
#include "household/Haushalt.h"
#include "ui/Berechng.h"
#include "ui/Einstell.h"
#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/SettingsWatch.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace dorun;
using namespace dorun::ui;
using dorun::testing::FixedToday;
using dorun::testing::RecordingMessageBoxes;

namespace {

// Longer than a change takes to be taken in on a loaded machine.
constexpr int TakenInMs = 10'000;

// Anna and Bernd, married on 01.01.2000, with the reminder due in five days: a reload must not
// show it.
const char *const AnnaAndBernd = "[Namen]\nName1=Anna\nDatum1=01.02.1960\n"
                                 "Name2=Bernd\nDatum2=15.07.1962\n"
                                 "[Hochzeit]\nDatum=10.03.2000\nWarnen=1\nVoraus=7\n";
// The other computer's save: Bernd is Berta now, Carla has come, and the wedding date is gone
// (a start would warn of it).
const char *const BertaAndCarla = "[Namen]\nName1=Anna\nDatum1=01.02.1960\n"
                                  "Name2=Berta\nDatum2=15.07.1962\n"
                                  "Name3=Carla\nDatum3=05.03.2000\n"
                                  "[Hochzeit]\nWarnen=1\nVoraus=7\n";

} // namespace

class TestReload : public QObject {
    Q_OBJECT

    FixedToday today_{2024, 3, 5};
    QTemporaryDir dir_;
    RecordingMessageBoxes boxes_;
    std::unique_ptr<Program> program_;

    std::filesystem::path file() const { return dir_.path().toStdString() + "/dorun/DORUN.INI"; }

    // As a synced folder brings a file: written beside it, then renamed over it.
    void renameOver(const char *text) {
        const std::filesystem::path temporary = file().parent_path() / ".DORUN.INI.tmp";
        std::ofstream(temporary) << text;
        std::filesystem::rename(temporary, file());
    }

    void start() {
        std::filesystem::remove_all(file().parent_path());
        std::filesystem::create_directories(file().parent_path());
        std::ofstream(file()) << AnnaAndBernd;
        program_ = std::make_unique<Program>(boxes_, file());
        boxes_.shown.clear();
        QVERIFY(dorun::testing::showMainWindowActive(*program_));
    }

    void openSettings() {
        QVERIFY(dorun::testing::openCalculator(*program_));
        QTest::mouseClick(program_->Form2->Einstellungen, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program_->Form3));
    }

  private slots:
    void init() { Haushalt = THaushalt{}; }
    void cleanup() { program_.reset(); }

    // Names and counts in the main window and the calculator, at once and without a word: no
    // warning of the missing wedding date, no reminder; the wedding date read before stays.
    void mainWindowAndCalculatorTakeItIn() {
        start();
        QCOMPARE(program_->Form1->Label1Name2->text(), QString("Bernd ist heute"));
        QVERIFY(program_->Form1->Label1Name3->isHidden());

        renameOver(BertaAndCarla);

        QTRY_COMPARE_WITH_TIMEOUT(program_->Form1->Label1Name3->text(), QString("Carla ist heute"),
                                  TakenInMs);
        QVERIFY(!program_->Form1->Label1Name3->isHidden());
        QCOMPARE(program_->Form1->Label1Name2->text(), QString("Berta ist heute"));
        QCOMPARE(program_->Form1->TageName3->text(), QString("8766"));
        QCOMPARE(program_->Form2->Label2Name3->text(), QString("Carla ist dann"));
        QCOMPARE(program_->Form2->Edit2Name3->text(), QString(" 8766"));
        QCOMPARE(Haushalt.HochDatum, EncodeDate(2000, 3, 10));
        QVERIFY(boxes_.shown.empty());
    }

    // An open settings window: a field the user has not changed shows the file's value at once,
    // a field typed here keeps what was typed.
    void openSettingsWindowMergesFieldByField_data() {
        QTest::addColumn<bool>("edited");
        QTest::newRow("unedited") << false;
        QTest::newRow("another field edited") << true;
    }
    void openSettingsWindowMergesFieldByField() {
        QFETCH(bool, edited);
        start();
        openSettings();
        TForm3 &window = *program_->Form3;
        if (edited) {
            window.Init3Name1->setFocus();
            window.Init3Name1->selectAll();
            QTest::keyClicks(window.Init3Name1, "Anne");
        }

        renameOver(BertaAndCarla);

        QTRY_COMPARE_WITH_TIMEOUT(window.Init3Name3->text(), QString("Carla"), TakenInMs);
        QCOMPARE(window.Init3Name2->text(), QString("Berta"));
        QCOMPARE(window.MaskInit3Date3->dateText(), QString("05.03.2000"));
        QCOMPARE(window.Init3Name1->text(), edited ? QString("Anne") : QString("Anna"));
        QVERIFY(window.isVisible());
        QVERIFY(boxes_.shown.empty());
    }

    // A file that cannot be read (here, a date that is no date) changes nothing the windows
    // show, and says nothing; a readable one after it is taken in.
    void unreadableFileKeepsWhatTheWindowsShow() {
        start();
        openSettings();
        const SettingsWatch &watch = *program_->findChild<SettingsWatch *>();
        const int checks = watch.checks();
        renameOver("[Namen]\nName1=Anna\nDatum1=31.02.1960\nName3=Carla\nDatum3=05.03.2000\n"
                   "[Hochzeit]\nDatum=01.01.2001\n");
        QTRY_VERIFY_WITH_TIMEOUT(watch.checks() > checks, TakenInMs);
        QCOMPARE(program_->Form1->Label1Name2->text(), QString("Bernd ist heute"));
        QVERIFY(program_->Form1->Label1Name3->isHidden());
        QCOMPARE(program_->Form3->Init3Name2->text(), QString("Bernd"));
        QCOMPARE(program_->Form3->MaskInit3DateHoch->dateText(), QString("10.03.2000"));
        QCOMPARE(Haushalt.HochDatum, EncodeDate(2000, 3, 10));
        QCOMPARE(Haushalt.Name3, std::string());
        QVERIFY(boxes_.shown.empty());

        renameOver(BertaAndCarla);
        QTRY_COMPARE_WITH_TIMEOUT(program_->Form3->Init3Name3->text(), QString("Carla"), TakenInMs);
        QVERIFY(boxes_.shown.empty());
    }

    // While a box is open (a save's question, say), the file is taken in only once it is
    // closed.
    void reloadWaitsForAnOpenBox() {
        start();
        QMessageBox box(QMessageBox::Question, "Bestätigen", "Trotzdem speichern?");
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const SettingsWatch &watch = *program_->findChild<SettingsWatch *>();
        const int checks = watch.checks();
        renameOver(BertaAndCarla);
        QTRY_VERIFY_WITH_TIMEOUT(watch.checks() > checks, TakenInMs);
        QCOMPARE(program_->Form1->Label1Name2->text(), QString("Bernd ist heute"));
        box.close();
        QTRY_COMPARE_WITH_TIMEOUT(program_->Form1->Label1Name2->text(), QString("Berta ist heute"),
                                  TakenInMs);
    }
};

QTEST_MAIN(TestReload)
#include "tst_reload.moc"
