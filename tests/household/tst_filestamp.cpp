// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Telling whether the settings file changed since a moment: by its identity, size and time,
// and by its bytes where the time cannot tell.
#include "household/FileStamp.h"

#include "FileFixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace dorun;
using namespace dorun::testing;
namespace fs = std::filesystem;

namespace {

using Step = std::function<void(const fs::path &)>;

// 1 January 2020, long enough ago that nobody writes in the same clock tick.
constexpr time_t LongAgo = 1577836800;

void setTime(const fs::path &file, long nanoseconds) {
    const timespec times[2] = {{LongAgo, nanoseconds}, {LongAgo, nanoseconds}};
    QCOMPARE(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// Writes the bytes into the file itself (it stays the same file), keeping its time.
Step rewriteKeepingTime(std::string bytes) {
    return [bytes](const fs::path &file) {
        struct stat before {};
        QCOMPARE(::stat(file.c_str(), &before), 0);
        writeFile(file, bytes);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
}

Step writeWithTime(std::string bytes, long nanoseconds) {
    return [bytes, nanoseconds](const fs::path &file) {
        writeFile(file, bytes);
        setTime(file, nanoseconds);
    };
}

const Step none = [](const fs::path &) {};
const Step justWritten = [](const fs::path &file) { writeFile(file, "Name1=Anna\n"); };

} // namespace

class TestFileStamp : public QObject {
    Q_OBJECT

  private slots:
    void changedSince_data() {
        QTest::addColumn<Step>("before");
        QTest::addColumn<Step>("change");
        QTest::addColumn<bool>("changed");

        const Step fineTime = writeWithTime("Name1=Anna\n", 123456789);
        const Step wholeSecond = writeWithTime("Name1=Anna\n", 0);
        QTest::newRow("no file, and none since") << none << none << false;
        QTest::newRow("no file, then one") << none << justWritten << true;
        QTest::newRow("removed") << fineTime << Step([](const fs::path &f) { fs::remove(f); })
                                 << true;
        QTest::newRow("untouched") << fineTime << none << false;
        QTest::newRow("untouched after a write just now") << justWritten << none << false;
        QTest::newRow("same bytes written again, time kept")
            << wholeSecond << rewriteKeepingTime("Name1=Anna\n") << false;
        QTest::newRow("longer") << fineTime << rewriteKeepingTime("Name1=Annabell\n") << true;
        QTest::newRow("another time, same bytes")
            << fineTime << Step([](const fs::path &f) { setTime(f, 987654321); }) << true;
        // The coarse grains: a file system with whole seconds, and two writes in one tick.
        QTest::newRow("same size, time in whole seconds kept")
            << wholeSecond << rewriteKeepingTime("Name1=Bert\n") << true;
        QTest::newRow("same size, in the tick of a write just now")
            << justWritten << rewriteKeepingTime("Name1=Bert\n") << true;
        QTest::newRow("replaced by another file with the same bytes and time")
            << fineTime << Step([](const fs::path &file) {
                   const fs::path other = file.string() + ".neu";
                   writeFile(other, "Name1=Anna\n");
                   setTime(other, 123456789);
                   fs::rename(other, file);
               })
            << true;
    }

    void changedSince() {
        QFETCH(Step, before);
        QFETCH(Step, change);
        QFETCH(bool, changed);
        QTemporaryDir folder;
        const fs::path file = folder.filePath("DORUN.INI").toStdString();
        before(file);
        const FileStamp stamp = TakeFileStamp(file);
        change(file);
        QCOMPARE(ChangedSince(stamp, file), changed);
    }

    // The stamp of a link is that of its file: a save replaces the file, not the link.
    void followsALink() {
        QTemporaryDir folder;
        const fs::path file = folder.filePath("DORUN.INI").toStdString();
        const fs::path link = folder.filePath("link.ini").toStdString();
        writeFile(file, "Name1=Anna\n");
        fs::create_symlink(file, link);
        const FileStamp stamp = TakeFileStamp(link);
        QVERIFY(!ChangedSince(stamp, link));
        writeFile(file, "Name1=Annabell\n");
        QVERIFY(ChangedSince(stamp, link));
    }

    // Root stamps a file in a user's folder as that user: through a link the user planted at a
    // file only root may reach, it finds nothing, as the user would.
    void rootStampsAsTheUser() {
        if (geteuid() != 0)
            QSKIP("needs root to stamp a file in another user's folder");
        QTemporaryDir folder;
        const fs::path base = folder.path().toStdString();
        const OpenToOthers passable(base);
        const fs::path link = "home/.config/dorun/DORUN.INI";
        const fs::path rootsFile = plantUsersLinkToRoot(base, link, "geheim.ini");
        writeFile(rootsFile, "Name1=TopSecret\n");
        fs::permissions(rootsFile, fs::perms(0600));
        QVERIFY(!TakeFileStamp(base / link).exists);
        QVERIFY(TakeFileStamp(rootsFile).exists);
    }
};

QTEST_GUILESS_MAIN(TestFileStamp)
#include "tst_filestamp.moc"
