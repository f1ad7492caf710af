// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The reload of the household from the settings file, the save of the settings window and
// the saved window position: their orders, their defaults and what a failure leaves behind.
#include "household/DateModel.h"
#include "household/Errors.h"
#include "household/Haushalt.h"
#include "household/ProfileFile.h"
#include "household/Settings.h"

#include "FileFixtures.h"
#include "SaveCalls.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dorun;
using namespace dorun::testing;
namespace fs = std::filesystem;

namespace {

// Compared verbatim with the text of the single box that a read without a file shows.
constexpr const char *WarningText =
    "Bearbeiten Sie bitte das Dialogfenster: Individuell - Einstellungen!";

// A record whose every field differs from what the test files hold, so that a field a reload
// did not touch shows.
THaushalt markedRecord() {
    THaushalt h;
    h.Name1 = "alt1";
    h.Name2 = "alt2";
    h.Name3 = "alt3";
    h.Name4 = "alt4";
    h.Datum1 = 11;
    h.Datum2 = 22;
    h.Datum3 = 33;
    h.Datum4 = 44;
    h.HochDatum = 55;
    h.Warnen = true;
    h.Voraus = 66;
    return h;
}

// Compares field by field, so a failure names the field. QCOMPARE returns only from this helper,
// so the calling test still runs on after a mismatch, marked failed.
void compareRecords(const THaushalt &actual, const THaushalt &expected) {
    QCOMPARE(actual.Name1, expected.Name1);
    QCOMPARE(actual.Name2, expected.Name2);
    QCOMPARE(actual.Name3, expected.Name3);
    QCOMPARE(actual.Name4, expected.Name4);
    QCOMPARE(actual.Datum1, expected.Datum1);
    QCOMPARE(actual.Datum2, expected.Datum2);
    QCOMPARE(actual.Datum3, expected.Datum3);
    QCOMPARE(actual.Datum4, expected.Datum4);
    QCOMPARE(actual.HochDatum, expected.HochDatum);
    QCOMPARE(actual.Warnen, expected.Warnen);
    QCOMPARE(actual.Voraus, expected.Voraus);
}

// The private writable memory of this process (data, heap and anonymous mappings), which
// RLIMIT_DATA bounds.
std::size_t dataSegmentBytes() {
    // statm holds seven page counts on one line. The sixth (index 5) is data plus stack. A failed
    // read leaves zeros.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages[6] = {};
    for (std::size_t &value : pages)
        statm >> value;
    // Pages to bytes with the system page size.
    return pages[5] * std::size_t(sysconf(_SC_PAGESIZE));
}

// Stands for what the settings window hands over. Person 3 has a blank date mask, the lead has a
// leading blank, and the settings window sits at 0 and -20, so the zero and negative positions
// must be saved as they are.
SettingsValues sampleValues() {
    SettingsValues v;
    v.names = {"Anna", "Bernd", "", "Dora"};
    v.birthDates = {"05.03.1970", "01.02.1960", "  .  .    ", "24.12.2000"};
    v.weddingDate = "12.06.1990";
    v.remind = true;
    v.leadDays = " 7";
    v.calculatorLeft = 100;
    v.calculatorTop = 120;
    v.settingsLeft = 0;
    v.settingsTop = -20;
    return v;
}

} // namespace

// The tests share one temporary folder. Each test starts with no settings file, no recorded boxes
// and a default global Haushalt.
class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    FixedToday today_{2024, 3, 5};
    // Records the boxes the read would show, with kind, caption and text, so the tests can check
    // them without any window.
    RecordingMessageBoxes boxes_;
    // The file name matters: the write error text quotes DORUN.INI, and the temporary and lock
    // files are named after it.
    fs::path ini() const { return fs::path(dir_.path().toStdString()) / "DORUN.INI"; }

  private slots:
    // Qt runs this before every test function. fs::remove also removes the empty folder that the
    // folder rows put in the file's place.
    void init() {
        fs::remove(ini());
        boxes_.shown.clear();
        Haushalt = THaushalt{};
    }

    // A missing file gives exactly one warning, resets the date format, leaves the record at its
    // defaults and creates no file.
    void readWithoutFileWarnsAndKeepsInitialValues() {
        // Another format is set first, so the check below proves the read sets dd.mm.yy rather
        // than just finding it.
        ShortDateFormat = "yyyy-mm-dd";
        ReadHaushalt(ini(), boxes_);
        QCOMPARE(ShortDateFormat, std::string("dd.mm.yy"));
        QCOMPARE(boxes_.shown.size(), std::size_t(1));
        QCOMPARE(boxes_.shown[0].kind, MessageKind::Warning);
        QCOMPARE(boxes_.shown[0].caption, std::string("Warnung"));
        QCOMPARE(boxes_.shown[0].text, std::string(WarningText));
        compareRecords(Haushalt, THaushalt{});
        QVERIFY(!fs::exists(ini()));
    }

    // Datum3 holds no date but belongs to a nameless person, so it is never parsed. Datum4 has
    // blanks and single digits, and Voraus is hexadecimal.
    void readFullFile() {
        writeFile(ini(), "[Namen]\nName1=Anna\nName2=Bernd\nName3=\nName4=Dora\n"
                         "Datum1=05.03.1970\nDatum2=01.02.1960\nDatum3=kein Datum\n"
                         "Datum4= 5.3.70  \n[Hochzeit]\nDatum=12.06.1990\nWarnen=1\nVoraus=0x1F\n");
        Haushalt = markedRecord();
        ReadHaushalt(ini(), boxes_);
        QVERIFY(boxes_.shown.empty());
        // Starting from the marked record means a field the read must not touch, here Datum3 with
        // its 33, has to stay marked.
        THaushalt expected = markedRecord();
        expected.Name1 = "Anna";
        expected.Name2 = "Bernd";
        expected.Name3 = "";
        expected.Name4 = "Dora";
        expected.Datum1 = EncodeDate(1970, 3, 5);
        // The literal fixes the day count itself rather than only agreement with EncodeDate.
        expected.Datum2 = 21947;
        expected.Datum4 = EncodeDate(2070, 3, 5); // two-digit year in the current century
        expected.HochDatum = EncodeDate(1990, 6, 12);
        expected.Warnen = true;
        expected.Voraus = 31;
        compareRecords(Haushalt, expected);
    }

    // Only the exact text 1 counts as true. A missing key gives false rather than keeping the
    // previous value.
    void warnen_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("Warnen=1\n") << true;
        QTest::newRow("0") << QByteArray("Warnen=0\n") << false;
        QTest::newRow("2") << QByteArray("Warnen=2\n") << false;
        QTest::newRow("ja") << QByteArray("Warnen=ja\n") << false;
        QTest::newRow("01") << QByteArray("Warnen=01\n") << false;
        QTest::newRow("blank inside quotes") << QByteArray("Warnen=\"1 \"\n") << false;
        QTest::newRow("empty") << QByteArray("Warnen=\n") << false;
        QTest::newRow("missing") << QByteArray("") << false;
    }
    void warnen() {
        QFETCH(QByteArray, line);
        QFETCH(bool, expected);
        writeFile(ini(), "[Hochzeit]\nDatum=12.06.1990\n" + bytes(line));
        // Set to the opposite of the expected value, so a read that left the field alone would
        // fail.
        Haushalt.Warnen = !expected;
        ReadHaushalt(ini(), boxes_);
        QCOMPARE(Haushalt.Warnen, expected);
    }

    // Hexadecimal, a minus sign and a leading blank inside quotes are accepted. Anything else
    // gives 0, including 2147483648, one above the largest int, and a missing key.
    void voraus_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("0x1F") << QByteArray("Voraus=0x1F\n") << 31;
        QTest::newRow("-3") << QByteArray("Voraus=-3\n") << -3;
        QTest::newRow("leading blank") << QByteArray("Voraus=\" 7\"\n") << 7;
        QTest::newRow("abc") << QByteArray("Voraus=abc\n") << 0;
        QTest::newRow("7 Tage") << QByteArray("Voraus=7 Tage\n") << 0;
        QTest::newRow("empty") << QByteArray("Voraus=\n") << 0;
        QTest::newRow("0x alone") << QByteArray("Voraus=0x\n") << 0;
        QTest::newRow("beyond 32 bits") << QByteArray("Voraus=2147483648\n") << 0;
        QTest::newRow("missing") << QByteArray("") << 0;
    }
    void voraus() {
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        writeFile(ini(), "[Hochzeit]\nDatum=12.06.1990\n" + bytes(line));
        // 99 makes a result of 0 show that the read stored 0 and did not skip the key.
        Haushalt.Voraus = 99;
        ReadHaushalt(ini(), boxes_);
        QCOMPARE(Haushalt.Voraus, expected);
    }

    // A birth date is read only for a person with a name; the others keep theirs.
    void birthDateOnlyWithName_data() {
        QTest::addColumn<QByteArray>("name2");
        QTest::addColumn<QByteArray>("datum2");
        QTest::addColumn<double>("expected");
        // Without a name, Datum2 keeps the marked 22, and even the nonexistent 31.04.2024 raises
        // no error.
        QTest::newRow("name, date") << QByteArray("Bernd") << QByteArray("01.02.1960") << 21947.0;
        QTest::newRow("no name, valid date") << QByteArray("") << QByteArray("01.02.1960") << 22.0;
        QTest::newRow("no name, invalid date")
            << QByteArray("") << QByteArray("31.04.2024") << 22.0;
    }
    void birthDateOnlyWithName() {
        QFETCH(QByteArray, name2);
        QFETCH(QByteArray, datum2);
        QFETCH(double, expected);
        writeFile(ini(), "[Hochzeit]\nDatum=12.06.1990\n[Namen]\nName2=" + bytes(name2) +
                             "\nDatum2=" + bytes(datum2) + "\n");
        Haushalt = markedRecord();
        ReadHaushalt(ini(), boxes_);
        QCOMPARE(Haushalt.Datum2, expected);
        // The name itself is still read, an empty one included, replacing alt2.
        QCOMPARE(Haushalt.Name2, bytes(name2));
    }

    // A date that is not a date stops the reload at its step; later steps keep the old values.
    void readStopsAtBadDate_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("stepsDone"); // 0: nothing, 1: wedding date .. 4: names, 5+p
        // The blank mask as wedding date fails at the first step, so Warnen, Voraus and the names
        // keep their marked values although the file has them.
        QTest::newRow("wedding date emptied")
            << QByteArray("[Hochzeit]\nDatum=\"  .  .    \"\nWarnen=0\nVoraus=1\n"
                          "[Namen]\nName1=Neu\nDatum1=01.01.2000\n")
            << QByteArray("'  .  .    ' ist kein gültiges Datum") << 0;
        // Person 2 is named but has no Datum2, so the message quotes an empty text. Persons 3 and
        // 4 keep their old dates though the file holds valid ones.
        QTest::newRow("named person without date")
            << QByteArray("[Hochzeit]\nDatum=12.06.1990\nWarnen=0\nVoraus=1\n"
                          "[Namen]\nName1=Neu\nName2=Neu2\nName3=Neu3\nName4=Neu4\n"
                          "Datum1=01.01.2000\nDatum3=02.02.2002\nDatum4=03.03.2003\n")
            << QByteArray("'' ist kein gültiges Datum") << 5;
        // 2023 has no 29 February. Persons 1 and 2 are read, and person 4 keeps its old date.
        QTest::newRow("day that does not exist")
            << QByteArray("[Hochzeit]\nDatum=12.06.1990\nWarnen=0\nVoraus=1\n"
                          "[Namen]\nName1=Neu\nName2=Neu2\nName3=Neu3\nName4=Neu4\n"
                          "Datum1=01.01.2000\nDatum2=01.01.2001\nDatum3=29.02.2023\n"
                          "Datum4=03.03.2003\n")
            << QByteArray("'29.02.2023' ist kein gültiges Datum") << 6;
    }
    void readStopsAtBadDate() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, message);
        QFETCH(int, stepsDone);
        writeFile(ini(), bytes(file));
        Haushalt = markedRecord();
        QCOMPARE(errorOf<EConvertError>([&] { ReadHaushalt(ini(), boxes_); }), message);
        THaushalt expected = markedRecord();
        // The rows use only 0, 5 and 6, so any count from 1 expects the first four steps and
        // person 1's date together. A count of 6 adds person 2.
        if (stepsDone >= 1) {
            expected.HochDatum = EncodeDate(1990, 6, 12);
            expected.Warnen = false;
            expected.Voraus = 1;
            expected.Name1 = "Neu";
            expected.Name2 = "Neu2";
            expected.Name3 = "Neu3";
            expected.Name4 = "Neu4";
            expected.Datum1 = EncodeDate(2000, 1, 1);
        }
        if (stepsDone >= 6)
            expected.Datum2 = EncodeDate(2001, 1, 1);
        compareRecords(Haushalt, expected);
        // A bad date throws instead of showing a box.
        QVERIFY(boxes_.shown.empty());
    }

    // Read again after a change from outside: the same steps as at start-up, on a copy, with
    // no warning; a file that cannot be read whole gives nothing, so that nothing half-read
    // reaches the windows.
    void readAgain_data() {
        QTest::addColumn<QByteArray>("file"); // "<folder>": a folder in the file's place
        QTest::addColumn<bool>("read");
        QTest::newRow("whole file")
            << QByteArray("[Namen]\nName1=Anna\nDatum1=05.03.1970\nName2=\nDatum2=01.01.2001\n"
                          "[Hochzeit]\nDatum=12.06.1990\nWarnen=1\nVoraus=7\n")
            << true;
        // With no wedding date, the result keeps the current HochDatum of 55 and shows no warning,
        // unlike the start-up read.
        QTest::newRow("no wedding date: kept, no warning")
            << QByteArray("[Namen]\nName1=Anna\nDatum1=05.03.1970\n[Hochzeit]\nWarnen=1\n"
                          "Voraus=7\n")
            << true;
        QTest::newRow("a birth date that is no date")
            << QByteArray("[Namen]\nName1=Anna\nDatum1=31.02.1970\n[Hochzeit]\nDatum=12.06.1990\n")
            << false;
        // An empty value writes no file, and init has removed any earlier one.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("a folder in its place") << QByteArray("<folder>") << false;
    }
    void readAgain() {
        QFETCH(QByteArray, file);
        QFETCH(bool, read);
        if (file == "<folder>")
            fs::create_directory(ini());
        else if (!file.isEmpty())
            writeFile(ini(), bytes(file));
        // The same record is both the global and the argument. Comparing the global afterwards
        // shows the reread works only on its copy.
        const THaushalt current = markedRecord();
        Haushalt = current;

        const std::optional<THaushalt> again = ReadHaushaltAgain(ini(), current);

        // No row shows a box, not even the missing file.
        QVERIFY(boxes_.shown.empty());
        compareRecords(Haushalt, current);
        QCOMPARE(again.has_value(), read);
        if (!read)
            return;
        THaushalt expected = current;
        expected.Name1 = "Anna";
        // Names missing from the file become empty. Name2 is empty, so its Datum2 of 01.01.2001 is
        // not read and the marked 22 stays.
        expected.Name2 = expected.Name3 = expected.Name4 = "";
        expected.Datum1 = EncodeDate(1970, 3, 5);
        if (file.contains("Datum=12.06.1990"))
            expected.HochDatum = EncodeDate(1990, 6, 12);
        expected.Warnen = true;
        expected.Voraus = 7;
        compareRecords(*again, expected);
    }

    // A new file gets the sections in save order. The blank mask is quoted, the lead " 7" is
    // written as 7, and the calculator window goes to Fenster_2 and the settings window to
    // Fenster_3.
    void writeNewFile() {
        WriteSettings(ini(), sampleValues());
        QCOMPARE(qbytes(readFile(ini())),
                 QByteArray("[Namen]\nName1=Anna\nName2=Bernd\nName3=\nName4=Dora\n"
                            "Datum1=05.03.1970\nDatum2=01.02.1960\nDatum3=\"  .  .    \"\n"
                            "Datum4=24.12.2000\n"
                            "[Hochzeit]\nDatum=12.06.1990\nWarnen=1\nVoraus=7\n"
                            "[Fenster_2]\nLinks=100\nOben=120\n"
                            "[Fenster_3]\nLinks=0\nOben=-20\n"));
    }

    // What the settings window saves, the reload that follows finds again.
    void writeThenRead() {
        // Blanks around a name, quotes, a UTF-8 umlaut and a line break inside a name all go
        // through the file. The dates mix blanks, single digits and a two-digit year.
        SettingsValues values = sampleValues();
        values.names = {"  Anna  ", "\"Bernd\"", "J\xC3\xBCrgen", "Zeile\neins"};
        values.birthDates = {" 5.03.1970", "05. 3.1970", "05.03.70  ", "01.02.1960"};
        values.remind = false;
        values.leadDays = "-3";
        WriteSettings(ini(), values);
        ReadHaushalt(ini(), boxes_);
        THaushalt expected;
        expected.Name1 = "  Anna  ";
        expected.Name2 = "\"Bernd\"";
        expected.Name3 = "J\xC3\xBCrgen";
        // The line break inside the name comes back as a blank.
        expected.Name4 = "Zeile eins";
        expected.Datum1 = expected.Datum2 = EncodeDate(1970, 3, 5);
        expected.Datum3 = EncodeDate(2070, 3, 5);
        expected.Datum4 = 21947;
        expected.HochDatum = EncodeDate(1990, 6, 12);
        expected.Warnen = false;
        expected.Voraus = -3;
        compareRecords(Haushalt, expected);
        QVERIFY(boxes_.shown.empty());
    }

    // Keys already in the file keep their place and the lines around them; new keys follow
    // in the order of the save.
    void writeKeepsTheFilesOrder() {
        // The file has a comment, a blank line, its own key order and a key of its own. Warnen is
        // added after Datum, before the blank line, and the missing Namen keys follow Name1.
        writeFile(ini(), "; Haushalt\n[Hochzeit]\nVoraus=1\nDatum=01.01.2000\n\n[Namen]\n"
                         "Name4=alt\nFremd=bleibt\nName1=alt\n");
        WriteSettings(ini(), sampleValues());
        QCOMPARE(qbytes(readFile(ini())),
                 QByteArray("; Haushalt\n[Hochzeit]\nVoraus=7\nDatum=12.06.1990\nWarnen=1\n\n"
                            "[Namen]\nName4=Dora\nFremd=bleibt\nName1=Anna\nName2=Bernd\nName3=\n"
                            "Datum1=05.03.1970\nDatum2=01.02.1960\nDatum3=\"  .  .    \"\n"
                            "Datum4=24.12.2000\n"
                            "[Fenster_2]\nLinks=100\nOben=120\n"
                            "[Fenster_3]\nLinks=0\nOben=-20\n"));
    }

    // A save is whole or nothing: lead days that are no integer write nothing at all.
    void writeBadLeadDays() {
        // Other sections and keys are set too, so the byte comparison shows that none of them was
        // rewritten.
        const std::string old = "[Hochzeit]\nVoraus=5\n[Fenster_2]\nLinks=1\n[Fenster_3]\nOben=3\n";
        writeFile(ini(), old);
        SettingsValues values = sampleValues();
        values.leadDays = "7 Tage";
        QCOMPARE(errorOf<EConvertError>([&] { WriteSettings(ini(), values); }),
                 QByteArray("'7 Tage' ist kein gültiger Integerwert"));
        QCOMPARE(readFile(ini()), old);
    }

    // When the disk refuses the save, the file stays as it was (or absent) and nothing is
    // left beside it. A file size limit refuses the write even for root.
    void writeRefusedLeavesTheFile_data() {
        // A null QByteArray marks the row with no file, which is why the checks use isNull and not
        // isEmpty.
        QTest::addColumn<QByteArray>("old");
        QTest::newRow("no file yet") << QByteArray();
        QTest::newRow("file of an earlier save")
            << QByteArray("[Namen]\nName1=Erika\n[Hochzeit]\nDatum=01.01.1980\n");
    }
    void writeRefusedLeavesTheFile() {
        QFETCH(QByteArray, old);
        if (!old.isNull())
            writeFile(ini(), bytes(old));
        QByteArray error;
        {
            // The limit is 100 bytes in both rows, above the 48-byte old file but below the 229
            // bytes a save of the sample values writes to a new file. The braces end the limit
            // object before the file is read back.
            const FileSizeLimit lowered{rlim_t(std::max<qsizetype>(old.size(), 100))};
            error = errorOf<EWriteError>([&] { WriteSettings(ini(), sampleValues()); });
        }
        QCOMPARE(error, QByteArray("Kann nicht nach DORUN.INI schreiben"));
        QCOMPARE(fs::exists(ini()), !old.isNull());
        if (!old.isNull())
            QCOMPARE(qbytes(readFile(ini())), old);
        // Only the file itself and its lock file may remain; no temporary file is left beside
        // them.
        for (const auto &entry : fs::directory_iterator(ini().parent_path()))
            QVERIFY2(entry.path().filename() == "DORUN.INI" ||
                         entry.path().filename() == "DORUN.INI.lock",
                     entry.path().c_str());
    }

    // Saves killed at any moment leave the file whole: one complete save or the other, never
    // a mix of the two; a temporary file a kill leaves goes with the next save.
    void killDuringSave() {
        constexpr int Kills = 300;
        SettingsValues first = sampleValues();
        SettingsValues second = sampleValues();
        second.names = {"Zoe", "Yann", "Xaver", "Wilma"};
        second.birthDates = {"01.01.1951", "02.02.1952", "03.03.1953", "04.04.1954"};
        second.weddingDate = "05.05.1975";
        second.remind = false;
        second.leadDays = "30";
        second.calculatorLeft = second.calculatorTop = second.settingsLeft = second.settingsTop = 9;
        // A kill leaves what the page cache holds: the disk's flushes change nothing of it.
        const FlushesLeftOut noFlushes;
        // The second save's bytes are written and read first, so each kill can be matched exactly
        // to one of the two whole contents.
        WriteSettings(ini(), second);
        const std::string secondBytes = readFile(ini());
        // Kills fall anywhere within the first two or three saves, however long a save takes
        // on this machine.
        const auto started = std::chrono::steady_clock::now();
        WriteSettings(ini(), first);
        const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
        const std::string firstBytes = readFile(ini());

        // A fixed seed gives the same kill delays on every run.
        std::mt19937 random(20261217);
        // Delays run from 0 to three save times in microseconds, with the save time taken as at
        // least 1000.
        std::uniform_int_distribution<long> delay(0, 3 * std::max(saveTime.count(), 1000L));
        std::array<int, 2> outcomes{0, 0};
        int temporariesLeft = 0;
        for (int round = 0; round < Kills; ++round) {
            // The child writes one byte once it is running. The parent waits for it, so the delay
            // counts from the start of saving, not from the fork.
            int running[2];
            QVERIFY(pipe(running) == 0);
            const pid_t saver = fork();
            // The child alternates the two saves until killed and never returns to the test
            // framework.
            if (saver == 0) {
                if (write(running[1], "s", 1) != 1)
                    _exit(1);
                for (;;) {
                    WriteSettings(ini(), second);
                    WriteSettings(ini(), first);
                }
            }
            char saving = 0;
            QCOMPARE(read(running[0], &saving, 1), ssize_t(1));
            close(running[0]);
            close(running[1]);
            usleep(useconds_t(delay(random)));
            kill(saver, SIGKILL);
            waitpid(saver, nullptr, 0);
            const std::string now = readFile(ini());
            QVERIFY2(now == firstBytes || now == secondBytes, now.c_str());
            // true indexes 1, so outcomes[1] counts the second save and outcomes[0] the first.
            ++outcomes[now == secondBytes];
            for (const auto &entry : fs::directory_iterator(ini().parent_path()))
                temporariesLeft += entry.path().filename().string().starts_with(".DORUN.INI.tmp-");
        }
        // One more save must clear any temporary files that the kills left.
        WriteSettings(ini(), first);
        std::set<std::string> listing;
        for (const auto &entry : fs::directory_iterator(ini().parent_path()))
            listing.insert(entry.path().filename().string());
        QCOMPARE(listing, (std::set<std::string>{"DORUN.INI", "DORUN.INI.lock"}));
        qInfo("%d kills: %d left the first save, %d the second; %d temporary files seen after a "
              "kill, none after the next save",
              Kills, outcomes[0], outcomes[1], temporariesLeft);
        // Both contents must have been seen, so kills fell into both kinds of save.
        QVERIFY(outcomes[0] > 0 && outcomes[1] > 0);
    }

    // A file that something filled with 16 MiB of blank lines is read and saved whole, with
    // memory for little more than one copy of it: the child process that does it may take
    // 256 MiB more than the test had.
    void hugeFileInBoundedMemory() {
        // 4096 bytes short of 16 MiB, so the whole file stays just under 16 MiB.
        const std::string blankLines((16 << 20) - 4096, '\n');
        writeFile(ini(), "[Namen]\nName1=Alt\nDatum1=01.02.1960\n[Hochzeit]\nDatum=01.01.2000\n" +
                             blankLines + "Voraus=9\n");
        // What is measured is memory; the 16 MiB flushed to the disk would only take time.
        const FlushesLeftOut noFlushes;
        // The memory limit is set in a child, so it never binds the test process.
        const pid_t child = fork();
        if (child == 0) {
            rlimit limit{};
            getrlimit(RLIMIT_DATA, &limit);
            // The limit is what the child already uses plus 256 MiB. The exit codes 3 to 6 tell
            // the parent which step failed, and only 0 passes.
            limit.rlim_cur = rlim_t(dataSegmentBytes() + (256 << 20));
            if (setrlimit(RLIMIT_DATA, &limit) != 0)
                _exit(3);
            try {
                ReadHaushalt(ini(), boxes_);
                // Voraus stands after the blank lines, so reading 9 shows the read went through
                // all of them.
                if (Haushalt.Name1 != "Alt" || Haushalt.Voraus != 9)
                    _exit(4);
                WriteSettings(ini(), sampleValues());
            } catch (const std::bad_alloc &) {
                _exit(5);
            } catch (...) {
                _exit(6);
            }
            _exit(0);
        }
        int status = -1;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        // The blank lines keep their place between Datum and Voraus. Name1 and Datum1 stay where
        // they were, the new Namen keys follow them, and Warnen follows Voraus.
        QVERIFY(readFile(ini()) ==
                "[Namen]\nName1=Anna\nDatum1=05.03.1970\nName2=Bernd\nName3=\nName4=Dora\n"
                "Datum2=01.02.1960\nDatum3=\"  .  .    \"\nDatum4=24.12.2000\n"
                "[Hochzeit]\nDatum=12.06.1990\n" +
                    blankLines +
                    "Voraus=7\nWarnen=1\n[Fenster_2]\nLinks=100\nOben=120\n"
                    "[Fenster_3]\nLinks=0\nOben=-20\n");
    }

    // The settings window's position comes from Fenster_3 only. A missing or unreadable value
    // gives -1, hexadecimal is accepted, and a stored Fenster_2 alone does not count.
    void windowPos_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("no file") << QByteArray() << -1 << -1;
        QTest::newRow("0 and -20") << QByteArray("[Fenster_3]\nLinks=0\nOben=-20\n") << 0 << -20;
        QTest::newRow("hexadecimal and garbage")
            << QByteArray("[Fenster_3]\nLinks=0x10\nOben=zehn\n") << 16 << -1;
        QTest::newRow("only the calculator window stored")
            << QByteArray("[Fenster_2]\nLinks=100\nOben=200\n") << -1 << -1;
    }
    void windowPos() {
        QFETCH(QByteArray, file);
        QFETCH(int, left);
        QFETCH(int, top);
        if (!file.isNull())
            writeFile(ini(), bytes(file));
        const WindowPos pos = ReadWindowPos(ini());
        QCOMPARE(pos.left, left);
        QCOMPARE(pos.top, top);
        // Reading the position never creates the file.
        QCOMPARE(fs::exists(ini()), !file.isNull());
    }

    // Bad files: reading takes what it can or the defaults and writes nothing.
    void readBadFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("binary garbage") << "garbage";
        QTest::newRow("NUL bytes") << "nul";
    }
    void readBadFiles() {
        QFETCH(QString, kind);
        std::string content;
        if (kind == "folder") {
            fs::create_directory(ini());
        } else if (kind == "garbage") {
            // 7919 is odd, so each of the 256 byte values appears 16 times in the 4096 bytes, NUL
            // and newline among them.
            for (int i = 0; i < 4096; ++i)
                content += char((i * 7919) & 0xFF);
            writeFile(ini(), content);
        } else {
            static constexpr char withNuls[] = "[Hochzeit]\nDatum=12.06.1990\0\nWarnen=1\0\0\n";
            // sizeof minus 1 drops only the literal's final terminator and keeps the NUL bytes
            // inside the lines.
            content = std::string(withNuls, sizeof withNuls - 1);
            writeFile(ini(), content);
        }
        ReadHaushalt(ini(), boxes_);
        const WindowPos pos = ReadWindowPos(ini());
        QCOMPARE(pos.left, -1);
        QCOMPARE(pos.top, -1);
        // Despite the NUL bytes, the wedding date and Warnen are read, with no warning. The folder
        // and the garbage give one warning and the defaults.
        if (kind == "nul") {
            QVERIFY(boxes_.shown.empty());
            QCOMPARE(Haushalt.HochDatum, EncodeDate(1990, 6, 12));
            QCOMPARE(Haushalt.Warnen, true);
        } else {
            QCOMPARE(boxes_.shown.size(), std::size_t(1));
            compareRecords(Haushalt, THaushalt{});
        }
        // The read writes nothing: the folder stays empty, and the file keeps its exact bytes.
        if (kind == "folder")
            QVERIFY(fs::is_directory(ini()) && fs::is_empty(ini()));
        else
            QVERIFY(readFile(ini()) == content);
    }
};

QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
