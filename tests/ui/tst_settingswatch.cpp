// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The watch on the settings file: what another program does to the file is reported, what the
// program itself does is not, and the watch follows the file through renames, a folder that
// appears later and a link.
#include "household/FileStamp.h"
#include "household/Settings.h"
#include "ui/SettingsWatch.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace dorun;
using namespace dorun::ui;
namespace fs = std::filesystem;

namespace {

// Longer than any change takes to be reported on a loaded machine.
constexpr int ReportMs = 10'000;

void writeText(const fs::path &file, const std::string &text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// As a synced folder brings a file: written beside it, then renamed over it.
void renameOver(const fs::path &file, const std::string &text) {
    const fs::path temporary = file.parent_path() / ".DORUN.INI.sync-tmp";
    writeText(temporary, text);
    fs::rename(temporary, file);
}

} // namespace

class TestSettingsWatch : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    fs::path folder_;
    fs::path file_;
    FileStamp known_;

    // The file as the program reads it: the state it knows.
    void programReads() { known_ = TakeFileStamp(file_); }

    // Waits until the watch has looked at the file once more than before.
    void waitForCheck(const SettingsWatch &watch, int before) {
        QTRY_VERIFY_WITH_TIMEOUT(watch.checks() > before, ReportMs);
    }

  private slots:
    void init() {
        folder_ = fs::path(dir_.path().toStdString()) / QTest::currentTestFunction() / "dorun";
        fs::create_directories(folder_);
        file_ = folder_ / "DORUN.INI";
        writeText(file_, "[Namen]\nName1=Anna\n");
        programReads();
    }

    void changesFromOutsideAreReported_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("renamed over") << "rename";
        QTest::newRow("renamed over, the old file held open") << "rename, held";
        QTest::newRow("written in place") << "in place";
        QTest::newRow("removed") << "remove";
    }
    void changesFromOutsideAreReported() {
        QFETCH(QString, how);
        SettingsWatch watch(file_, [this] { return known_; });
        QSignalSpy changed(&watch, &SettingsWatch::changedOutside);
        // A reader of the old file keeps it from being freed: the kernel then reports its
        // removal from the folder, but the old file lives on.
        std::ifstream reader;
        if (how.endsWith("held"))
            reader.open(file_);
        if (how.startsWith("rename"))
            renameOver(file_, "[Namen]\nName1=Berta\n");
        else if (how == "in place")
            std::ofstream(file_, std::ios::app) << "Name2=Carl\n";
        else
            fs::remove(file_);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, ReportMs);

        // Read again by the program, the next change is reported too: the watch follows the
        // new file.
        programReads();
        const int checks = watch.checks();
        std::ofstream(file_, std::ios::app) << "Name3=Dora\n";
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, ReportMs);
        QVERIFY(watch.checks() > checks);
    }

    // The program's own save, its lock file beside the file, and other files in the folder
    // are looked at and found to be no change of the file.
    void ownSaveAndOtherFilesAreNoChange() {
        SettingsWatch watch(file_, [this] { return known_; });
        QSignalSpy changed(&watch, &SettingsWatch::changedOutside);
        int checks = watch.checks();
        SettingsValues values;
        values.names = {"Anna", "Bernd", "", ""};
        values.birthDates = {"05.03.1970", "01.02.1960", "", ""};
        values.weddingDate = "12.06.1990";
        values.leadDays = "0";
        WriteSettings(file_, values);
        programReads();
        waitForCheck(watch, checks);
        QCOMPARE(changed.count(), 0);

        checks = watch.checks();
        writeText(folder_ / "notizen.txt", "nichts\n");
        waitForCheck(watch, checks);
        QCOMPARE(changed.count(), 0);

        // Still watching: an outside change after them is reported.
        renameOver(file_, "[Namen]\nName1=Berta\n");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, ReportMs);
    }

    // Before the first save the folder may not exist; a file that appears there later (the
    // other computer's first save arriving) is reported.
    void folderThatAppearsLater() {
        fs::remove_all(folder_);
        programReads();
        SettingsWatch watch(file_, [this] { return known_; });
        QSignalSpy changed(&watch, &SettingsWatch::changedOutside);
        fs::create_directories(folder_);
        renameOver(file_, "[Namen]\nName1=Berta\n");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, ReportMs);
    }

    // A settings file kept as a link into another folder: a rename there is reported.
    void linkedFile() {
        const fs::path elsewhere = folder_.parent_path() / "dotfiles";
        fs::create_directories(elsewhere);
        fs::rename(file_, elsewhere / "DORUN.INI");
        fs::create_symlink(elsewhere / "DORUN.INI", file_);
        programReads();
        SettingsWatch watch(file_, [this] { return known_; });
        QSignalSpy changed(&watch, &SettingsWatch::changedOutside);
        renameOver(elsewhere / "DORUN.INI", "[Namen]\nName1=Berta\n");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, ReportMs);
    }
};

QTEST_GUILESS_MAIN(TestSettingsWatch)
#include "tst_settingswatch.moc"
