// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file layer: how values are found and read back, how a write changes the file
// and nothing else, and that bad files are read without harm and refused writes lose nothing.
#include "household/Errors.h"
#include "household/ProfileFile.h"

#include "FileFixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dorun;
using namespace dorun::testing;
namespace fs = std::filesystem;

namespace {

const fs::path FixtureDir = fs::path(DORUN_TEST_SOURCE_DIR) / "fixtures" / "profile";
constexpr const char *WriteRefused = "Kann nicht nach DORUN.INI schreiben";
constexpr const char *Fallback = "<fehlt>";

std::set<std::string> folderListing(const fs::path &folder) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Random bytes of a fixed seed, so a failure can be repeated.
std::string garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string data(size, '\0');
    for (char &c : data)
        c = static_cast<char>(random() & 0xFF);
    return data;
}

} // namespace

class TestProfileFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    fs::path folder() const { return fs::path(dir_.path().toStdString()); }
    fs::path ini() const { return folder() / "DORUN.INI"; }

  private slots:
    void init() {
        for (const auto &entry : fs::directory_iterator(folder()))
            fs::remove_all(entry.path());
    }

    void readString_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray names = "[Namen]\nName1=Anna\n";
        QTest::newRow("plain") << names << QByteArray("Namen") << QByteArray("Name1")
                               << QByteArray("Anna");
        QTest::newRow("names without regard to case")
            << names << QByteArray("NAMEN") << QByteArray("name1") << QByteArray("Anna");
        QTest::newRow("blanks around names and value")
            << QByteArray("  [ Namen ]  \n\t Name1 \t=  Anna Maria \t\n") << QByteArray("Namen")
            << QByteArray("Name1") << QByteArray("Anna Maria");
        QTest::newRow("one pair of quotes removed")
            << QByteArray("[Namen]\nName1=\"\"  Anna \"\"\n") << QByteArray("Namen")
            << QByteArray("Name1") << QByteArray("\"  Anna \"");
        QTest::newRow("a lone quote stays")
            << QByteArray("[Namen]\nName1=\"Anna\n") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("\"Anna");
        QTest::newRow("empty value is no fallback")
            << QByteArray("[Namen]\nName1=\n") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("");
        QTest::newRow("missing key")
            << names << QByteArray("Namen") << QByteArray("Name2") << QByteArray(Fallback);
        QTest::newRow("missing section")
            << names << QByteArray("Hochzeit") << QByteArray("Name1") << QByteArray(Fallback);
        QTest::newRow("key of another section")
            << QByteArray("[Hochzeit]\nDatum=1\n[Namen]\nName1=Anna\n") << QByteArray("Hochzeit")
            << QByteArray("Name1") << QByteArray(Fallback);
        QTest::newRow("key before any section")
            << QByteArray("Name1=Anna\n[Namen]\n") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray(Fallback);
        QTest::newRow("equals sign inside the value")
            << QByteArray("[Namen]\nName1=a=b\n") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("a=b");
        QTest::newRow("comment lines are no keys")
            << QByteArray("[Namen]\n;Name1=Kommentar\n#Name1=auch\nName1=Anna\n")
            << QByteArray("Namen") << QByteArray("Name1") << QByteArray("Anna");
        QTest::newRow("last line without line end")
            << QByteArray("[Namen]\nName1=Anna") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("Anna");
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Namen]\nName1=Anna\n") << QByteArray("Namen")
            << QByteArray("Name1") << QByteArray("Anna");
        QTest::newRow("UTF-8 kept")
            << QByteArray("[Namen]\nName1=J\xC3\xBCrgen \xE2\x82\xAC\n") << QByteArray("Namen")
            << QByteArray("Name1") << QByteArray("J\xC3\xBCrgen \xE2\x82\xAC");
        QTest::newRow("stray CR ends the value")
            << QByteArray("[Namen]\nName1=Anna\rBernd\n") << QByteArray("Namen")
            << QByteArray("Name1") << QByteArray("Anna");
        QTest::newRow("1023 characters, none cut in half")
            << qbytes("[Namen]\nName1=" + repeated("\xC3\xA4", 1500) + "\n") << QByteArray("Namen")
            << QByteArray("Name1") << qbytes(repeated("\xC3\xA4", 1023));
        QTest::newRow("cut after removing the quotes")
            << qbytes("[Namen]\nName1=\"" + repeated("x", 1023) + "\"\n") << QByteArray("Namen")
            << QByteArray("Name1") << qbytes(repeated("x", 1023));
    }
    void readString() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        writeFile(ini(), bytes(file));
        QCOMPARE(qbytes(ProfileFile(ini()).ReadString(bytes(section), bytes(key), Fallback)),
                 expected);
        QCOMPARE(qbytes(readFile(ini())), file);
    }

    // The small fixtures of files that were damaged or edited by hand.
    void readFixture_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("expected");
        auto row = [](const char *fixture, const char *section, const char *key,
                      const char *expected) {
            QTest::addRow("%s %s/%s", fixture, section, key)
                << QString(fixture) << QByteArray(section) << QByteArray(key)
                << QByteArray(expected);
        };
        row("nul_bytes.ini", "Namen", "Name1", "An"); // a NUL ends the value
        row("nul_bytes.ini", "Namen", "Name2", "Bernd");
        row("nul_bytes.ini", "Hochzeit", "Datum", Fallback);
        row("nul_bytes.ini", "Hochzeit", "Warnen", "1");
        row("cp1252.ini", "Namen", "Name1", "J\xC3\xBCrgen M\xC3\xBCller");
        row("cp1252.ini", "Namen", "Name2", "\xE2\x82\xAC und \xC3\x9F");
        row("no_equals.ini", "Namen", "Name1", Fallback);
        row("no_equals.ini", "Namen", "Name2", "Bernd");
        // "[Hochzeit" lacks its bracket: no section begins, the key stays in "Namen".
        row("no_equals.ini", "Hochzeit", "Warnen", Fallback);
        row("no_equals.ini", "Namen", "Warnen", "1");
        row("repeated.ini", "Namen", "Name1", "Erste");
        row("repeated.ini", "Namen", "Name2", Fallback);
        row("repeated.ini", "Hochzeit", "Warnen", "1");
        row("crlf.ini", "Namen", "Name2", "Bernd");
        row("crlf.ini", "Hochzeit", "Datum", "12.06.1990");
    }
    void readFixture() {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        const fs::path path = FixtureDir / fixture.toStdString();
        const std::string before = readFile(path);
        QVERIFY(!before.empty());
        QCOMPARE(qbytes(ProfileFile(path).ReadString(bytes(section), bytes(key), Fallback)),
                 expected);
        QCOMPARE(readFile(path), before);
    }

    // Whatever lies at the path, reading gives what it can or the fallback, returns at once
    // and writes nothing.
    void readBadFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("missing") << "missing" << QByteArray("Warnen") << QByteArray(Fallback);
        QTest::newRow("folder") << "folder" << QByteArray("Warnen") << QByteArray(Fallback);
        QTest::newRow("pipe") << "pipe" << QByteArray("Warnen") << QByteArray(Fallback);
        QTest::newRow("garbage around a key")
            << "garbage" << QByteArray("Warnen") << QByteArray("1");
        QTest::newRow("garbage, missing key")
            << "garbage" << QByteArray("Voraus") << QByteArray(Fallback);
        QTest::newRow("40 MB, key at the start")
            << "huge" << QByteArray("Warnen") << QByteArray("1");
        QTest::newRow("40 MB, key beyond what is read")
            << "huge" << QByteArray("Datum") << QByteArray(Fallback);
    }
    void readBadFile() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        if (kind == "folder") {
            fs::create_directory(ini());
        } else if (kind == "pipe") {
            QCOMPARE(mkfifo(ini().c_str(), 0644), 0);
        } else if (kind == "garbage") {
            std::string data = garbage(64 * 1024, 1);
            data.insert(20000, "\n[Hochzeit]\nWarnen=1\n");
            writeFile(ini(), data);
        } else if (kind == "huge") {
            std::string data =
                "[Hochzeit]\nWarnen=1\n" + repeated(repeated("x", 99) + "\n", 400000);
            writeFile(ini(), data + "Datum=01.01.2000\n");
        }
        const auto listing = folderListing(folder());
        const std::string before = kind == "garbage" || kind == "huge" ? readFile(ini()) : "";
        QCOMPARE(qbytes(ProfileFile(ini()).ReadString("Hochzeit", bytes(key), Fallback)), expected);
        QCOMPARE(folderListing(folder()), listing);
        if (!before.empty())
            QVERIFY(readFile(ini()) == before);
    }

    void readUnreadableFile() {
        // Even root cannot read the process's own memory file from offset 0.
        QCOMPARE(qbytes(ProfileFile("/proc/self/mem").ReadString("Namen", "Name1", Fallback)),
                 QByteArray(Fallback));
        if (geteuid() == 0)
            QSKIP("a file without read permission is readable for root");
        writeFile(ini(), "[Namen]\nName1=Anna\n");
        fs::permissions(ini(), fs::perms::none);
        QCOMPARE(qbytes(ProfileFile(ini()).ReadString("Namen", "Name1", Fallback)),
                 QByteArray(Fallback));
    }

    void readInteger_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("-20") << -20;
        QTest::newRow("hexadecimal") << QByteArray("0x1F") << 31;
        QTest::newRow("two's complement") << QByteArray("0xFFFFFFFF") << -1;
        QTest::newRow("leading blank kept by quotes") << QByteArray("\" 7\"") << 7;
        QTest::newRow("not a number") << QByteArray("7 Tage") << -1;
        QTest::newRow("0x alone") << QByteArray("0x") << -1;
        QTest::newRow("empty") << QByteArray("") << -1;
    }
    void readInteger() {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        writeFile(ini(), "[Fenster_3]\nLinks=" + bytes(value) + "\n");
        QCOMPARE(ProfileFile(ini()).ReadInteger("Fenster_3", "Links", -1), expected);
    }

    void writeCreatesFolderAndFile() {
        const fs::path path = folder() / "config" / "dorun" / "DORUN.INI";
        ProfileFile file(path);
        file.WriteString("Namen", "Name1", "Anna");
        file.WriteString("Namen", "Name2", "Bernd");
        file.WriteInteger("Hochzeit", "Voraus", -7);
        QCOMPARE(qbytes(readFile(path)),
                 QByteArray("[Namen]\nName1=Anna\nName2=Bernd\n[Hochzeit]\nVoraus=-7\n"));
        QCOMPARE(folderListing(path.parent_path()), std::set<std::string>{"DORUN.INI"});
        // A new file gets the permissions the user's umask gives any new file.
        const mode_t mask = umask(0);
        umask(mask);
        QCOMPARE(fs::status(path).permissions(), fs::perms(0666 & ~mask));
    }

    // A write changes the value of one key and leaves every other byte of the file as it was.
    void writeEdit_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("replace keeps spelling and unknown lines")
            << QByteArray("; Kommentar\n[namen]\n  name1 = Alt  \nFremd=1\n[Anderes]\nX=2\n")
            << QByteArray("Namen") << QByteArray("Name1") << QByteArray("Neu")
            << QByteArray("; Kommentar\n[namen]\n  name1 =Neu\nFremd=1\n[Anderes]\nX=2\n");
        QTest::newRow("new key at the end of its section, before the blank line")
            << QByteArray("[Namen]\nName1=A\n\n[Hochzeit]\nDatum=x\n") << QByteArray("Namen")
            << QByteArray("Name2") << QByteArray("B")
            << QByteArray("[Namen]\nName1=A\nName2=B\n\n[Hochzeit]\nDatum=x\n");
        QTest::newRow("CR LF file keeps CR LF")
            << QByteArray("[Namen]\r\nName1=Alt\r\n[X]\r\nY=1\r\n") << QByteArray("Namen")
            << QByteArray("Name2") << QByteArray("Neu")
            << QByteArray("[Namen]\r\nName1=Alt\r\nName2=Neu\r\n[X]\r\nY=1\r\n");
        QTest::newRow("CR LF file, new section")
            << QByteArray("[X]\r\nY=1\r\n") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("A") << QByteArray("[X]\r\nY=1\r\n[Namen]\r\nName1=A\r\n");
        QTest::newRow("last line without line end")
            << QByteArray("[Namen]\nName1=A") << QByteArray("Namen") << QByteArray("Name2")
            << QByteArray("B") << QByteArray("[Namen]\nName1=A\nName2=B\n");
        QTest::newRow("replace on the last line without line end")
            << QByteArray("[Namen]\nName1=A") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("B") << QByteArray("[Namen]\nName1=B");
        QTest::newRow("new section after a line without line end")
            << QByteArray("; nur ein Kommentar") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("B") << QByteArray("; nur ein Kommentar\n[Namen]\nName1=B\n");
        QTest::newRow("blanks at the ends are quoted")
            << QByteArray("") << QByteArray("Hochzeit") << QByteArray("Datum")
            << QByteArray("  .  .    ") << QByteArray("[Hochzeit]\nDatum=\"  .  .    \"\n");
        QTest::newRow("quotes around the value are quoted")
            << QByteArray("") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("\"Spitz\"") << QByteArray("[Namen]\nName1=\"\"Spitz\"\"\n");
        QTest::newRow("line breaks become blanks")
            << QByteArray("[Namen]\nName2=B\n") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("Anna\r\nBernd\nCarla\rDora")
            << QByteArray("[Namen]\nName2=B\nName1=Anna Bernd Carla Dora\n");
        QTest::newRow("first of repeated keys replaced")
            << QByteArray("[Namen]\nName1=A\nName1=B\n") << QByteArray("Namen")
            << QByteArray("Name1") << QByteArray("C") << QByteArray("[Namen]\nName1=C\nName1=B\n");
        QTest::newRow("first of repeated sections written")
            << QByteArray("[Namen]\nName1=A\n[Namen]\nName2=X\n") << QByteArray("Namen")
            << QByteArray("Name2") << QByteArray("B")
            << QByteArray("[Namen]\nName1=A\nName2=B\n[Namen]\nName2=X\n");
        QTest::newRow("Windows-1252 file rewritten as UTF-8")
            << QByteArray("[Namen]\nName1=J\xFCrgen\n") << QByteArray("Namen")
            << QByteArray("Name2") << QByteArray("\xC3\x84nne")
            << QByteArray("[Namen]\nName1=J\xC3\xBCrgen\nName2=\xC3\x84nne\n");
        QTest::newRow("Windows-1252 value written as UTF-8")
            << QByteArray("") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("M\xFCller") << QByteArray("[Namen]\nName1=M\xC3\xBCller\n");
        QTest::newRow("byte-order mark kept")
            << QByteArray("\xEF\xBB\xBF[Namen]\nName1=A\n") << QByteArray("Namen")
            << QByteArray("Name1") << QByteArray("B")
            << QByteArray("\xEF\xBB\xBF[Namen]\nName1=B\n");
        QTest::newRow("NUL bytes elsewhere kept")
            << QByteArray("[X]\nY=a\0b\n", 10) << QByteArray("X") << QByteArray("Z")
            << QByteArray("1") << QByteArray("[X]\nY=a\0b\nZ=1\n", 14);
    }
    void writeEdit() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            writeFile(ini(), bytes(before));
        ProfileFile(ini()).WriteString(bytes(section), bytes(key), bytes(value));
        QCOMPARE(qbytes(readFile(ini())), after);
        QCOMPARE(folderListing(folder()), std::set<std::string>{"DORUN.INI"});
    }

    // Whatever is written comes back, except what cannot stay on one line or exceeds 1023
    // characters.
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected");
        auto same = [](const char *name, const QByteArray &value) {
            QTest::newRow(name) << value << value;
        };
        same("plain", "Anna");
        same("empty", "");
        same("blanks at both ends", "  Anna  ");
        same("tab at the end", "Anna\t");
        same("blanks only", "   ");
        same("quoted", "\"Anna\"");
        same("quote at one end", "\"Anna");
        same("one quote", "\"");
        same("two quotes", "\"\"");
        same("separators of an emptied date field", "  .  .    ");
        same("section-like", "[Hochzeit]");
        same("comment-like", "; kein Kommentar");
        same("equals sign", "a=b");
        same("umlauts, euro, emoji", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
        same("1023 characters", qbytes(repeated("\xC3\xA4", 1023)));
        QTest::newRow("longer than 1023")
            << qbytes(repeated("ab", 800)) << qbytes(repeated("ab", 800).substr(0, 1023));
        QTest::newRow("line break")
            << QByteArray(" Zeile1\r\nZeile2\n") << QByteArray(" Zeile1 Zeile2 ");
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray("a b");
        QTest::newRow("Windows-1252")
            << QByteArray("\xE4\x80") << QByteArray("\xC3\xA4\xE2\x82\xAC");
    }
    void roundTrip() {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        writeFile(ini(), "[Namen]\nName1=alt\nName2=bleibt\n");
        ProfileFile file(ini());
        file.WriteString("Namen", "Name1", bytes(value));
        QCOMPARE(qbytes(file.ReadString("Namen", "Name1", Fallback)), expected);
        QCOMPARE(qbytes(file.ReadString("Namen", "Name2", Fallback)), QByteArray("bleibt"));
        const std::string text = readFile(ini());
        QCOMPARE(std::count(text.begin(), text.end(), '\n'), 3);
    }

    void writeKeepsPermissions() {
        writeFile(ini(), "[Namen]\nName1=A\n");
        fs::permissions(ini(), fs::perms(0640));
        ProfileFile(ini()).WriteString("Namen", "Name1", "B");
        QCOMPARE(fs::status(ini()).permissions(), fs::perms(0640));
    }

    void writeThroughLink() {
        const fs::path real = folder() / "dotfiles" / "dorun.ini";
        fs::create_directory(real.parent_path());
        writeFile(real, "[Namen]\nName1=A\n");
        fs::create_symlink(real, ini());
        ProfileFile(ini()).WriteString("Namen", "Name1", "B");
        QVERIFY(fs::is_symlink(ini()));
        QCOMPARE(qbytes(readFile(real)), QByteArray("[Namen]\nName1=B\n"));
        QCOMPARE(folderListing(real.parent_path()), std::set<std::string>{"dorun.ini"});
    }

    // A write the system refuses raises the error and leaves what was there whole.
    void writeRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("disk full (file size limit, refuses root too)") << "limit";
        QTest::newRow("parent of the path is a regular file") << "parent-file";
        QTest::newRow("folder in place of the file") << "folder";
        QTest::newRow("pipe in place of the file") << "pipe";
        QTest::newRow("file larger than what is read") << "huge";
        QTest::newRow("path under /proc") << "proc";
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("unreadable file") << "unreadable";
    }
    void writeRefused() {
        QFETCH(QString, kind);
        const std::string old = "; alt\n[Namen]\nName1=Anna\n";
        fs::path path = ini();
        if (kind == "limit" || kind == "read-only" || kind == "unreadable") {
            writeFile(path, old);
        } else if (kind == "parent-file") {
            writeFile(folder() / "blocker", old);
            path = folder() / "blocker" / "DORUN.INI";
        } else if (kind == "folder") {
            fs::create_directories(path / "inside");
        } else if (kind == "pipe") {
            QCOMPARE(mkfifo(path.c_str(), 0644), 0);
        } else if (kind == "huge") {
            writeFile(path, old + repeated(repeated("y", 99) + "\n", 200000));
        } else if (kind == "proc") {
            path = "/proc/dorun-test/DORUN.INI";
        }
        if ((kind == "read-only" || kind == "unreadable") && geteuid() == 0)
            QSKIP("permissions do not refuse root; the other rows refuse it");
        if (kind == "read-only")
            fs::permissions(folder(), fs::perms(0555));
        if (kind == "unreadable")
            fs::permissions(path, fs::perms::none);
        const auto listing = folderListing(folder());
        const std::string before = fs::is_regular_file(folder() / "blocker")
                                       ? readFile(folder() / "blocker")
                                   : fs::is_regular_file(path) ? readFile(path)
                                                               : "";
        {
            std::optional<FileSizeLimit> limit;
            if (kind == "limit")
                limit.emplace(old.size() - 1);
            QCOMPARE(errorOf<EWriteError>(
                         [&] { ProfileFile(path).WriteString("Namen", "Name1", "Bernd"); }),
                     QByteArray(WriteRefused));
        }
        fs::permissions(folder(), fs::perms(0700));
        if (kind == "unreadable")
            fs::permissions(path, fs::perms(0600));
        QCOMPARE(folderListing(folder()), listing);
        if (kind == "parent-file")
            QCOMPARE(readFile(folder() / "blocker"), old);
        else if (!before.empty())
            QVERIFY(readFile(path) == before);
        if (kind == "folder")
            QVERIFY(fs::is_directory(path / "inside"));
    }

    void writeUsesDisplayName() {
        writeFile(folder() / "blocker", "");
        ProfileFile file(folder() / "blocker" / "x.ini", "SETTINGS.INI");
        QCOMPARE(errorOf<EWriteError>([&] { file.WriteString("A", "B", "C"); }),
                 QByteArray("Kann nicht nach SETTINGS.INI schreiben"));
    }
};

QTEST_APPLESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
