// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file layer: how values are found and read back, how a write changes the file
// and nothing else, that bad files are read without harm and refused writes lose nothing,
// that saves keep the file private and whole when others watch or save at the same time,
// also on a file system without O_TMPFILE, and that they flush what a power loss would take.
#include "household/Errors.h"
#include "household/HouseholdDays.h"
#include "household/ProfileFile.h"
#include "household/SettingsStorage.h"

#include "FileFixtures.h"
#include "SaveCalls.h"

#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace dorun;
using namespace dorun::testing;
namespace fs = std::filesystem;

namespace {

const fs::path FixtureDir = fs::path(DORUN_TEST_SOURCE_DIR) / "fixtures" / "profile";
constexpr const char *WriteRefused = "Kann nicht nach DORUN.INI schreiben";
constexpr const char *Fallback = "<fehlt>";

// The names in a folder but the lock file, which stays beside the settings file by design.
std::set<std::string> folderListing(const fs::path &folder) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "DORUN.INI.lock")
            names.insert(entry.path().filename().string());
    return names;
}

// A process id that no process has: that of a child that has ended and been reaped.
pid_t endedProcess() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// How much of a settings file the model reads at most (16 MiB).
constexpr std::size_t ReadLimit = 16u << 20;

// A file of size bytes, larger than what is read: head at its start, tail at its end, lines
// of the letter across the place where reading stops, holes elsewhere. Holes take no room on
// the disk and read as zeros, without any disk work.
void writeHugeFile(const fs::path &path, const std::string &head, std::size_t size, char letter,
                   const std::string &tail = "") {
    std::string lines;
    for (int i = 0; i < 2000; ++i)
        lines += std::string(99, letter) + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head;
    out.seekp(std::streamoff(ReadLimit - lines.size() / 2));
    out << lines;
    out.seekp(std::streamoff(size - tail.size()));
    out << tail;
}

// Random bytes of a fixed seed, so a failure can be repeated.
std::string garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string data(size, '\0');
    for (char &c : data)
        c = static_cast<char>(random() & 0xFF);
    return data;
}

std::string keyOf(int writer, int key) {
    return "Schreiber" + std::to_string(writer) + "_" + std::to_string(key);
}

// The watching user of othersCannotReadASaveInProgress, in a child process: drops to
// NobodyId, watches the folder, reports ready, then tries to open every file that appears
// until the stop pipe closes. Gives the number of files that appeared and that it opened.
std::array<int, 2> watchAndOpen(const fs::path &folder, int stop, int report) {
    std::array<int, 2> seen{0, 0};
    if (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0)
        _exit(2);
    // Ends with the test, should the test die first (set after setuid, which clears it).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
        _exit(3);
    if (write(report, "r", 1) != 1)
        _exit(4);
    alignas(inotify_event) char buffer[64 * 1024];
    // Once the stop pipe closes, the events still queued are taken, then the watch ends.
    for (bool stopping = false;;) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {stop, POLLIN, 0}};
        const int ready = poll(fds, stopping ? 1 : 2, stopping ? 0 : -1);
        if (ready == 0)
            return seen;
        if (ready < 0)
            continue;
        stopping = stopping || fds[1].revents != 0;
        if (!(fds[0].revents & POLLIN))
            continue;
        const ssize_t got = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // The lock file holds nothing and may be open to all.
            if (event->len > 0 && std::string_view(event->name) != "DORUN.INI.lock") {
                ++seen[0];
                const int fd = open((folder / event->name).c_str(), O_RDONLY | O_CLOEXEC);
                if (fd >= 0) {
                    ++seen[1];
                    close(fd);
                }
            }
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

// How a save in a child process without O_TMPFILE ended (see saveInChildWithoutUnnamedFiles).
enum SaveEnd { Saved = 0, Refused = 1, OtherError = 2, FilterFailed = 3, Killed = 4 };

// Where saveInChildWithoutUnnamedFiles ends the save, as a crash would.
enum class KillAt { Nowhere, ModeChange, FirstWrite, Rename };

std::vector<std::uint32_t> systemCalls(KillAt at) {
    switch (at) {
    case KillAt::ModeChange:
        return {__NR_fchmod};
    case KillAt::FirstWrite:
        return {__NR_write};
    case KillAt::Rename:
        return {
#ifdef __NR_rename
            __NR_rename,
#endif
#ifdef __NR_renameat
            __NR_renameat,
#endif
            __NR_renameat2};
    case KillAt::Nowhere:
        break;
    }
    return {};
}

// Makes this process see every file system as one without O_TMPFILE: an open with that flag
// fails with EOPNOTSUPP, as open(2) reports it there. The process is ended by the kernel at
// the first of the killing system calls. Only the test's own native system calls pass the
// filter, so it does not look at the architecture. A filter cannot be removed again: only a
// child process takes it on.
bool refuseUnnamedFiles(const std::vector<std::uint32_t> &killing) {
    constexpr std::uint32_t UnnamedFlag = O_TMPFILE & ~O_DIRECTORY;
    // The low half of openat's third argument, the flags.
    constexpr std::uint32_t FlagsOffset = offsetof(seccomp_data, args) + 2 * sizeof(std::uint64_t) +
                                          (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);
    // Load the call's number; one jump to "kill" per killing call; the openat check; then the
    // three returns "allow", "refuse" and "kill".
    const auto count = std::uint8_t(killing.size());
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (std::uint8_t i = 0; i < count; ++i)
        program.push_back(
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, killing[i], std::uint8_t(count - i + 4), 0));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 2));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, FlagsOffset));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, UnnamedFlag, 1, 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    const sock_fprog filter{std::uint16_t(program.size()), program.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Runs save in a child process on file systems without O_TMPFILE and tells how it ended.
int saveInChildWithoutUnnamedFiles(const fs::path &folder, const std::function<void()> &save,
                                   KillAt killAt = KillAt::Nowhere) {
    const pid_t child = fork();
    if (child == 0) {
        if (!refuseUnnamedFiles(systemCalls(killAt)))
            _exit(FilterFailed);
        const int unnamed = open(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
        if (unnamed >= 0 || errno != EOPNOTSUPP)
            _exit(FilterFailed);
        try {
            save();
        } catch (const EWriteError &) {
            _exit(Refused);
        } catch (...) {
            _exit(OtherError);
        }
        _exit(Saved);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return OtherError;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS)
        return Killed;
    return WIFEXITED(status) ? WEXITSTATUS(status) : OtherError;
}

// Gives this process the supplementary groups for the lifetime of the object.
class SupplementaryGroups {
  public:
    explicit SupplementaryGroups(const std::vector<gid_t> &groups)
        : saved_(std::size_t(getgroups(0, nullptr))) {
        saved_.resize(std::size_t(getgroups(int(saved_.size()), saved_.data())));
        setgroups(groups.size(), groups.data());
    }
    ~SupplementaryGroups() { setgroups(saved_.size(), saved_.data()); }
    SupplementaryGroups(const SupplementaryGroups &) = delete;
    SupplementaryGroups &operator=(const SupplementaryGroups &) = delete;

  private:
    std::vector<gid_t> saved_;
};

// What a command prints, and whether it ended with 0.
std::pair<std::string, bool> commandOutput(const std::string &command) {
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {"", false};
    std::string output;
    std::array<char, 4096> chunk;
    while (const std::size_t got = fread(chunk.data(), 1, chunk.size(), pipe))
        output.append(chunk.data(), got);
    return {output, pclose(pipe) == 0};
}

// The ACL of a file as getfacl gives it, without the header that names the file.
std::string aclOf(const fs::path &path) {
    return commandOutput("getfacl -c -p -- '" + path.string() + "'").first;
}

ino_t inodeOf(const fs::path &path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

Q_DECLARE_METATYPE(KillAt)

class TestProfileFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    fs::path folder() const { return fs::path(dir_.path().toStdString()); }
    fs::path ini() const { return folder() / "DORUN.INI"; }

  private slots:
    void init() {
        for (const auto &entry : fs::directory_iterator(folder()))
            fs::remove_all(entry.path());
        removexattr(folder().c_str(), "system.posix_acl_default");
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
        QTest::newRow("CR alone ends every line")
            << QByteArray("[Hochzeit]\rDatum=1\r[Namen]\rName1=Anna\rName2=Bernd\r")
            << QByteArray("Namen") << QByteArray("Name2") << QByteArray("Bernd");
        QTest::newRow("CR alone, key of the first section only")
            << QByteArray("[Hochzeit]\rDatum=1\r[Namen]\rName1=Anna\r") << QByteArray("Hochzeit")
            << QByteArray("Name1") << QByteArray(Fallback);
        QTest::newRow("one pair of single quotes removed")
            << QByteArray("[Namen]\nName1='Anna'\n") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("Anna");
        QTest::newRow("quotes that do not match stay")
            << QByteArray("[Namen]\nName1='Anna\"\n") << QByteArray("Namen") << QByteArray("Name1")
            << QByteArray("'Anna\"");
        QTest::newRow("one Windows-1252 byte on another line")
            << QByteArray("; Gr\xFC\xDF"
                          "e\n[Namen]\nName1=J\xC3\xBCrgen\n")
            << QByteArray("Namen") << QByteArray("Name1") << QByteArray("J\xC3\xBCrgen");
        QTest::newRow("one Windows-1252 byte on a line ended by CR")
            << QByteArray("; Gr\xFC\xDF"
                          "e\r[Namen]\rName1=J\xC3\xBCrgen\r")
            << QByteArray("Namen") << QByteArray("Name1") << QByteArray("J\xC3\xBCrgen");
        QTest::newRow("Windows-1252 line among UTF-8 lines")
            << QByteArray("[Namen]\nName1=J\xC3\xBCrgen\nName2=M\xFCller\n") << QByteArray("Namen")
            << QByteArray("Name2") << QByteArray("M\xC3\xBCller");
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
            writeHugeFile(ini(), "[Hochzeit]\nWarnen=1\n", 40'000'000, 'x', "\nDatum=01.01.2000\n");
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
        writeFile(ini(), "[Namen]\nName1=Anna\n");
        fs::permissions(ini(), fs::perms::none);
        const auto readsFallback = [&] {
            return ProfileFile(ini()).ReadString("Namen", "Name1", Fallback) == Fallback;
        };
        // Permissions do not bind root: then another user reads.
        if (geteuid() == 0) {
            fs::permissions(folder(), fs::perms(0755));
            QCOMPARE(asNobody([&] { return readsFallback() ? 0 : 1; }), 0);
            fs::permissions(folder(), fs::perms(0700));
        } else {
            QVERIFY(readsFallback());
        }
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
        // Names and birth dates are private whatever the umask allows.
        const mode_t mask = umask(0);
        file.WriteString("Namen", "Name1", "Anna");
        umask(mask);
        file.WriteString("Namen", "Name2", "Bernd");
        file.WriteInteger("Hochzeit", "Voraus", -7);
        QCOMPARE(qbytes(readFile(path)),
                 QByteArray("[Namen]\nName1=Anna\nName2=Bernd\n[Hochzeit]\nVoraus=-7\n"));
        QCOMPARE(folderListing(path.parent_path()), std::set<std::string>{"DORUN.INI"});
        QCOMPARE(fs::status(path).permissions(), fs::perms(0600));
        QCOMPARE(fs::status(path.parent_path()).permissions(), fs::perms(0700));
        QCOMPARE(fs::status(path.parent_path().parent_path()).permissions(), fs::perms(0700));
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
        QTest::newRow("CR alone: key added in its section, with CR")
            << QByteArray("[Namen]\rName1=A\r[X]\rY=1\r") << QByteArray("Namen")
            << QByteArray("Name2") << QByteArray("B")
            << QByteArray("[Namen]\rName1=A\rName2=B\r[X]\rY=1\r");
        QTest::newRow("CR alone: key replaced, no second copy")
            << QByteArray("[Namen]\rName1=A\rName2=B\r") << QByteArray("Namen")
            << QByteArray("Name2") << QByteArray("C") << QByteArray("[Namen]\rName1=A\rName2=C\r");
        QTest::newRow("single quotes around the value are quoted")
            << QByteArray("") << QByteArray("Namen") << QByteArray("Name1") << QByteArray("'Anna'")
            << QByteArray("[Namen]\nName1=\"'Anna'\"\n");
        QTest::newRow("one stray Windows-1252 byte changes only its line")
            << QByteArray("; \x96 alt\n[Namen]\nName1=J\xC3\xBCrgen\n") << QByteArray("Namen")
            << QByteArray("Name2") << QByteArray("B")
            << QByteArray("; \xE2\x80\x93 alt\n[Namen]\nName1=J\xC3\xBCrgen\nName2=B\n");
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
        same("single-quoted", "'Anna'");
        same("single quote at one end", "'Anna");
        same("different quotes at the ends", "'Anna\"");
        same("two single quotes", "''");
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

    // Root saving the file of a user (say, through sudo) leaves it the user's.
    void writeKeepsOwnerAndGroup() {
        if (geteuid() != 0)
            QSKIP("only root can save a file of another user");
        writeFile(ini(), "[Namen]\nName1=A\n");
        QCOMPARE(chown(ini().c_str(), NobodyId, NobodyId), 0);
        fs::permissions(ini(), fs::perms(0600));
        ProfileFile(ini()).WriteString("Namen", "Name1", "B");
        struct stat info {};
        QCOMPARE(stat(ini().c_str(), &info), 0);
        QCOMPARE(info.st_uid, NobodyId);
        QCOMPARE(info.st_gid, gid_t(NobodyId));
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
        QCOMPARE(qbytes(readFile(ini())), QByteArray("[Namen]\nName1=B\n"));
    }

    // Root saving with a user's settings path (sudo with the user's HOME) saves as that user:
    // a link the user planted at a file of root's ends in the write error, with nothing
    // written anywhere, even where root's own groups would let the user's file-system id in
    // (a file of group root, writable by its group). The same holds where root's own link
    // leads into the user's folder.
    void rootSavesThroughAUsersLinkAsTheUser_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("usersLink"); // planted by the user, to root's file
        QTest::addColumn<QString>("rootsLink"); // made by root, to the user's link
        QTest::newRow("in the user's settings folder") << "home/.config/dorun/DORUN.INI"
                                                       << "home/.config/dorun/DORUN.INI"
                                                       << "";
        QTest::newRow("root's link into the user's folder") << "rootcfg/DORUN.INI"
                                                            << "home/dotfiles/dorun.ini"
                                                            << "rootcfg/DORUN.INI";
    }
    void rootSavesThroughAUsersLinkAsTheUser() {
        QFETCH(QString, saved);
        QFETCH(QString, usersLink);
        QFETCH(QString, rootsLink);
        if (geteuid() != 0)
            QSKIP("needs root to save in another user's folder");
        fs::permissions(folder(), fs::perms(0755));
        const fs::path link = folder() / usersLink.toStdString();
        makeFoldersOfNobody(folder(), fs::path(usersLink.toStdString()).parent_path());
        const fs::path rootsFolder = folder() / "root";
        fs::create_directory(rootsFolder);
        fs::permissions(rootsFolder, fs::perms(0770));
        const fs::path rootsFile = rootsFolder / "root.ini";
        const std::string rootsText = "; root\n[Namen]\nName1=Root\n";
        writeFile(rootsFile, rootsText);
        fs::permissions(rootsFile, fs::perms(0660));
        fs::create_symlink(rootsFile, link);
        QCOMPARE(lchown(link.c_str(), NobodyId, NobodyId), 0);
        if (!rootsLink.isEmpty()) {
            fs::create_directories((folder() / rootsLink.toStdString()).parent_path());
            fs::create_symlink(link, folder() / rootsLink.toStdString());
        }
        const fs::path path = folder() / saved.toStdString();
        QByteArray error;
        {
            const SupplementaryGroups rootsGroups({0});
            error = errorOf<EWriteError>(
                [&] { ProfileFile(path).WriteString("Namen", "Name1", "Eingeschleust"); });
        }
        fs::permissions(folder(), fs::perms(0700));
        QCOMPARE(error, QByteArray(WriteRefused));
        QCOMPARE(readFile(rootsFile), rootsText);
        QCOMPARE(ownerAndMode(rootsFile), (OwnerAndMode{0, 0, 0660}));
        QCOMPARE(folderListing(rootsFolder), std::set<std::string>{"root.ini"});
        QVERIFY(!fs::exists(rootsFolder / "root.ini.lock"));
        for (const fs::path &made : {link, path}) {
            QVERIFY(fs::is_symlink(made));
            QCOMPARE(folderListing(made.parent_path()),
                     std::set<std::string>{made.filename().string()});
        }
    }

    // Root's save in a user's home without a settings folder yet makes the folders, the file
    // and its lock file as the user's own, and saves there again, also a save that compares
    // the file with the state it was read in.
    void rootSavesInAUsersHomeAsTheUser() {
        if (geteuid() != 0)
            QSKIP("needs root to save in another user's folder");
        fs::permissions(folder(), fs::perms(0755));
        makeFoldersOfNobody(folder(), "home");
        const fs::path config = folder() / "home/.config";
        const fs::path path = config / "dorun/DORUN.INI";
        ProfileFile(path).WriteString("Namen", "Name1", "Anna");
        FileStamp read = TakeFileStamp(path);
        QVERIFY(ProfileFile(path).Update(
            [](ProfileText &text) { text.WriteString("Namen", "Name2", "Bernd"); }, &read));
        fs::permissions(folder(), fs::perms(0700));
        QCOMPARE(qbytes(readFile(path)), QByteArray("[Namen]\nName1=Anna\nName2=Bernd\n"));
        const gid_t nogroup = NobodyId;
        QCOMPARE(ownerAndMode(config), (OwnerAndMode{NobodyId, nogroup, 0700}));
        QCOMPARE(ownerAndMode(config / "dorun"), (OwnerAndMode{NobodyId, nogroup, 0700}));
        QCOMPARE(ownerAndMode(path), (OwnerAndMode{NobodyId, nogroup, 0600}));
        QCOMPARE(ownerAndMode(config / "dorun/DORUN.INI.lock"),
                 (OwnerAndMode{NobodyId, nogroup, 0600}));
    }

    // Root reading with a user's settings path (sudo with the user's HOME) reads as that user:
    // through a link the user planted at a file only root may read, it reads nothing, as the
    // user would. Root's own path to the same file reads it.
    void rootReadsThroughAUsersLinkAsTheUser() {
        if (geteuid() != 0)
            QSKIP("needs root to read in another user's folder");
        const OpenToOthers passable(folder());
        const fs::path link = folder() / "home/.config/dorun/DORUN.INI";
        const fs::path rootsFile =
            plantUsersLinkToRoot(folder(), link.lexically_relative(folder()), "geheim.ini");
        writeFile(rootsFile, "[Namen]\nName1=TopSecret\n");
        fs::permissions(rootsFile, fs::perms(0600));
        QCOMPARE(qbytes(ProfileFile(link).ReadString("Namen", "Name1", Fallback)),
                 QByteArray(Fallback));
        // The household's days, read for the terminal, the calendar and the login reminder.
        QCOMPARE(ReadHouseholdFile(link).status, ReadStatus::Failed);
        QCOMPARE(ReadHouseholdFile(rootsFile).status, ReadStatus::Ok);
        QCOMPARE(qbytes(ProfileFile(rootsFile).ReadString("Namen", "Name1", Fallback)),
                 QByteArray("TopSecret"));
    }

    // A save keeps the file's ACL and gives it to the new file before its first byte: the
    // group never gets the rights the ACL's mask stands for. A file without an ACL gets none,
    // also in a folder whose default ACL would give a new file one. Other extended attributes
    // stay too.
    void writeKeepsTheAcl_data() {
        QTest::addColumn<QString>("fileAcl");   // for setfacl -m
        QTest::addColumn<QString>("folderAcl"); // for setfacl -d -m
        QTest::newRow("ACL of the file, group without rights") << "u:nobody:r,g::-,m::r"
                                                               << "";
        QTest::newRow("no ACL, the folder's default ACL for another user") << ""
                                                                           << "u:nobody:rw";
    }
    void writeKeepsTheAcl() {
        QFETCH(QString, fileAcl);
        QFETCH(QString, folderAcl);
        const std::string old = "; alt\n[Namen]\nName1=Anna\n";
        writeFile(ini(), old);
        fs::permissions(ini(), fs::perms(0640));
        const auto setAcl = [](const std::string &options, const QString &acl,
                               const fs::path &path) {
            return commandOutput("setfacl " + options + " " + acl.toStdString() + " -- '" +
                                 path.string() + "'");
        };
        const auto [error, set] =
            fileAcl.isEmpty() ? setAcl("-d -m", folderAcl, folder()) : setAcl("-m", fileAcl, ini());
        if (!set && error.find("Operation not supported") != std::string::npos)
            QSKIP(qPrintable("the test folder's file system holds no ACL: " +
                             QString::fromStdString(error)));
        QVERIFY2(set, error.c_str());
        const bool userAttribute = setxattr(ini().c_str(), "user.dorun", "wert", 4, 0) == 0;
        const std::string acl = aclOf(ini());
        QVERIFY2(fileAcl.isEmpty() == (acl.find("user:nobody:") == std::string::npos), acl.c_str());

        const auto save = [&] { ProfileFile(ini()).WriteString("Namen", "Name1", "Bernd"); };
        QCOMPARE(saveInChildWithoutUnnamedFiles(folder(), save, KillAt::FirstWrite), int(Killed));
        std::vector<std::string> left;
        for (const std::string &name : folderListing(folder()))
            if (name.starts_with(".DORUN.INI.tmp-"))
                left.push_back(name);
        QCOMPARE(left.size(), std::size_t(1));
        QCOMPARE(qbytes(aclOf(folder() / left[0])), qbytes(acl));
        save();
        QCOMPARE(qbytes(aclOf(ini())), qbytes(acl));
        QCOMPARE(qbytes(readFile(ini())), QByteArray("; alt\n[Namen]\nName1=Bernd\n"));
        if (userAttribute) {
            std::array<char, 16> value{};
            QCOMPARE(getxattr(ini().c_str(), "user.dorun", value.data(), value.size()), ssize_t(4));
            QCOMPARE(QByteArray(value.data()), QByteArray("wert"));
        }
    }

    // A link stays a link; the file it names is written, also when it does not exist yet. A
    // relative link counts from its own folder.
    void writeThroughLink_data() {
        QTest::addColumn<QStringList>("links"); // "link=target", in the order made
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("real");
        QTest::addColumn<bool>("existing");
        const QString absolute = QString::fromStdString((folder() / "dotfiles/dorun.ini").string());
        QTest::newRow("to an existing file") << QStringList{"DORUN.INI=" + absolute} << "DORUN.INI"
                                             << "dotfiles/dorun.ini" << true;
        QTest::newRow("to a file not there yet")
            << QStringList{"DORUN.INI=" + absolute} << "DORUN.INI"
            << "dotfiles/dorun.ini" << false;
        QTest::newRow("relative, to a file not there yet")
            << QStringList{"DORUN.INI=dotfiles/dorun.ini"} << "DORUN.INI"
            << "dotfiles/dorun.ini" << false;
        QTest::newRow("relative to the link's folder, not the working folder")
            << QStringList{"config/DORUN.INI=../dotfiles/dorun.ini"} << "config/DORUN.INI"
            << "dotfiles/dorun.ini" << false;
        QTest::newRow("through a second link")
            << QStringList{"DORUN.INI=zwischen.ini", "zwischen.ini=dotfiles/dorun.ini"}
            << "DORUN.INI"
            << "dotfiles/dorun.ini" << false;
    }
    void writeThroughLink() {
        QFETCH(QStringList, links);
        QFETCH(QString, opened);
        QFETCH(QString, real);
        QFETCH(bool, existing);
        fs::create_directory(folder() / "dotfiles");
        fs::create_directory(folder() / "config");
        const fs::path realPath = folder() / real.toStdString();
        if (existing)
            writeFile(realPath, "[Namen]\nName1=A\n");
        for (const QString &link : links) {
            const QStringList parts = link.split('=');
            fs::create_symlink(parts[1].toStdString(), folder() / parts[0].toStdString());
        }
        ProfileFile(folder() / opened.toStdString()).WriteString("Namen", "Name1", "B");
        for (const QString &link : links)
            QVERIFY(fs::is_symlink(folder() / link.split('=')[0].toStdString()));
        QCOMPARE(qbytes(readFile(realPath)), QByteArray("[Namen]\nName1=B\n"));
        // The lock file lies beside the file that is written, so all links to it share it.
        QCOMPARE(folderListing(realPath.parent_path()),
                 (std::set<std::string>{"dorun.ini", "dorun.ini.lock"}));
    }

    // A write the system or the file's permissions refuse raises the error and leaves what was
    // there whole. Permissions do not bind root, so those rows save as another user then.
    void writeRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("disk full (file size limit, refuses root too)") << "limit";
        QTest::newRow("parent of the path is a regular file") << "parent-file";
        QTest::newRow("folder in place of the file") << "folder";
        QTest::newRow("pipe in place of the file") << "pipe";
        QTest::newRow("file larger than what is read") << "huge";
        QTest::newRow("path under /proc") << "proc";
        QTest::newRow("links in a loop") << "link-loop";
        QTest::newRow("write-protected file (0444), also for root") << "write-protected";
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("unreadable file") << "unreadable";
        QTest::newRow("another user's file in a folder open to all") << "other-owner";
        QTest::newRow("pipe in place of the lock file") << "lock-pipe";
    }
    void writeRefused() {
        QFETCH(QString, kind);
        const std::string old = "; alt\n[Namen]\nName1=Anna\n";
        const bool permissionsOnly =
            kind == "read-only" || kind == "unreadable" || kind == "other-owner";
        if (kind == "other-owner" && geteuid() != 0)
            QSKIP("needs root to make a file of another user");
        fs::path path = ini();
        if (kind == "parent-file") {
            writeFile(folder() / "blocker", old);
            path = folder() / "blocker" / "DORUN.INI";
        } else if (kind == "folder") {
            fs::create_directories(path / "inside");
        } else if (kind == "pipe") {
            QCOMPARE(mkfifo(path.c_str(), 0644), 0);
        } else if (kind == "huge") {
            writeHugeFile(path, old, 20'000'000, 'y', "\n");
        } else if (kind == "proc") {
            path = "/proc/dorun-test/DORUN.INI";
        } else if (kind == "link-loop") {
            fs::create_symlink("DORUN.INI", path);
        } else if (kind == "lock-pipe") {
            writeFile(path, old);
            QCOMPARE(mkfifo((folder() / "DORUN.INI.lock").c_str(), 0600), 0);
        } else {
            writeFile(path, old);
        }
        if (kind == "write-protected")
            fs::permissions(path, fs::perms(0444));
        if (kind == "read-only")
            fs::permissions(folder(), fs::perms(0555));
        if (kind == "unreadable" || kind == "other-owner")
            fs::permissions(folder(), fs::perms(0777));
        if (kind == "unreadable")
            fs::permissions(path, fs::perms::none);
        const auto listing = folderListing(folder());
        std::error_code loop; // asking about a link loop is an error
        const std::string before = fs::is_regular_file(folder() / "blocker")
                                       ? readFile(folder() / "blocker")
                                   : fs::is_regular_file(path, loop) ? readFile(path)
                                                                     : "";
        const auto save = [&] {
            return errorOf<EWriteError>(
                [&] { ProfileFile(path).WriteString("Namen", "Name1", "Bernd"); });
        };
        if (permissionsOnly && geteuid() == 0) {
            QCOMPARE(asNobody([&] { return save() == WriteRefused ? 0 : 1; }), 0);
        } else {
            std::optional<FileSizeLimit> limit;
            if (kind == "limit")
                limit.emplace(old.size() - 1);
            QCOMPARE(save(), QByteArray(WriteRefused));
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

    // Another local user watching the folder cannot open what a save writes: the new file is
    // never readable by more users than the file it replaces (0600), not even for a moment.
    void othersCannotReadASaveInProgress_data() {
        QTest::addColumn<bool>("unnamedFiles");
        QTest::newRow("with O_TMPFILE") << true;
        QTest::newRow("without O_TMPFILE") << false;
    }
    void othersCannotReadASaveInProgress() {
        QFETCH(bool, unnamedFiles);
        if (geteuid() != 0)
            QSKIP("needs root to watch the folder as another user");
        constexpr int Saves = 300;
        const mode_t mask = umask(022);
        fs::permissions(folder(), fs::perms(0755));
        writeFile(ini(), "[Namen]\nName1=Geheim\n");
        fs::permissions(ini(), fs::perms(0600));
        int stop[2], report[2];
        QVERIFY(pipe(stop) == 0 && pipe(report) == 0);
        const pid_t watcher = fork();
        if (watcher == 0) {
            close(stop[1]);
            close(report[0]);
            std::array<int, 2> seen = watchAndOpen(folder(), stop[0], report[1]);
            _exit(write(report[1], seen.data(), sizeof seen) == sizeof seen ? 0 : 1);
        }
        close(stop[0]);
        close(report[1]);
        char ready = 0;
        QCOMPARE(read(report[0], &ready, 1), ssize_t(1));
        const auto save = [&] {
            for (int i = 0; i < Saves; ++i)
                ProfileFile(ini()).WriteString("Namen", "Name1", "Geheim " + std::to_string(i));
        };
        // Who can open what a save makes does not depend on the disk's flushes (that they come
        // is saveIsDurable's): left out, the saves take a fraction of the time.
        const FlushesLeftOut noFlushes;
        int ended = Saved;
        if (unnamedFiles)
            save();
        else
            ended = saveInChildWithoutUnnamedFiles(folder(), save);
        close(stop[1]);
        std::array<int, 2> seen{-1, -1}; // files that appeared, files opened
        QCOMPARE(read(report[0], seen.data(), sizeof seen), ssize_t(sizeof seen));
        close(report[0]);
        int status = 0;
        waitpid(watcher, &status, 0);
        umask(mask);
        fs::permissions(folder(), fs::perms(0700));
        QCOMPARE(ended, int(Saved));
        QVERIFY2(seen[0] >= Saves, "the watcher should see every save");
        QCOMPARE(seen[1], 0);
    }

    // A crash half way through a save may leave a temporary file; the next save removes those
    // of processes that no longer run, and nothing else: not a file of the user's own that
    // merely looks like one, a link, or a file of another user.
    void staleTemporariesRemoved() {
        writeFile(ini(), "[Namen]\nName1=A\n");
        const std::string pid = std::to_string(endedProcess());
        const std::string dead = ".DORUN.INI.tmp-" + pid;
        std::set<std::string> kept = {
            "DORUN.INI",
            ".DORUN.INI.tmp-1-7-0-0",            // of a process that runs
            ".ANDERE.INI.tmp-" + pid + "-7-0-0", // of another file
            ".DORUN.INI.tmp-x-7-0-0",            // not a name a save makes
            dead + "-Sicherung",                 // the user's own
            dead + "-7-0-0-alt",                 // one part too many
            dead + "-7-0",                       // one part too few
        };
        for (const std::string &name : kept)
            if (name != "DORUN.INI")
                writeFile(folder() / name, "alt");
        fs::create_symlink("DORUN.INI", folder() / (dead + "-7-2-0"));
        kept.insert(dead + "-7-2-0");
        if (geteuid() == 0) {
            writeFile(folder() / (dead + "-7-3-0"), "alt");
            QCOMPARE(chown((folder() / (dead + "-7-3-0")).c_str(), NobodyId, NobodyId), 0);
            kept.insert(dead + "-7-3-0");
        }
        writeFile(folder() / (dead + "-7-0-0"), "[Namen]\nName1=A\n");
        writeFile(folder() / (dead + "-7-1-3"), "[Namen]\n");
        ProfileFile(ini()).WriteString("Namen", "Name1", "B");
        QCOMPARE(folderListing(folder()), kept);
        QCOMPARE(qbytes(readFile(ini())), QByteArray("[Namen]\nName1=B\n"));
    }

    // Whoever can open the lock file can hold the lock and stall every save: it is made
    // readable by its user alone, whatever the umask; one that is there already stays as it is.
    void lockFileIsPrivate() {
        const mode_t mask = umask(0);
        fs::permissions(folder(), fs::perms(0755));
        ProfileFile(ini()).WriteString("Namen", "Name1", "A");
        umask(mask);
        const fs::path lock = folder() / "DORUN.INI.lock";
        QCOMPARE(fs::status(lock).permissions(), fs::perms(0600));
        fs::permissions(lock, fs::perms(0644));
        const ino_t inode = inodeOf(lock);
        ProfileFile(ini()).WriteString("Namen", "Name1", "B");
        QCOMPARE(fs::status(lock).permissions(), fs::perms(0644));
        QCOMPARE(inodeOf(lock), inode);
        fs::permissions(folder(), fs::perms(0700));
    }

    // Where the file system has no O_TMPFILE, a save writes a named temporary file beside the
    // settings file. It is made readable by its owner alone, and has its final owner and mode
    // before the first byte goes in (0600 for a new file, whatever the umask); it replaces
    // the file whole and does not stay: a refused save removes it at once, the next save
    // removes one that a crash left.
    void saveWithoutUnnamedFiles_data() {
        QTest::addColumn<int>("oldMode"); // 0: no file yet
        QTest::addColumn<KillAt>("killAt");
        QTest::addColumn<int>("end");
        QTest::newRow("new file") << 0 << KillAt::Nowhere << int(Saved);
        QTest::newRow("file of mode 0640") << 0640 << KillAt::Nowhere << int(Saved);
        QTest::newRow("file size limit") << 0640 << KillAt::Nowhere << int(Refused);
        QTest::newRow("file of mode 0644, killed at the mode change")
            << 0644 << KillAt::ModeChange << int(Killed);
        QTest::newRow("new file, killed at the first write")
            << 0 << KillAt::FirstWrite << int(Killed);
        QTest::newRow("file of mode 0640, killed at the first write")
            << 0640 << KillAt::FirstWrite << int(Killed);
        QTest::newRow("file of mode 0640, killed before the rename")
            << 0640 << KillAt::Rename << int(Killed);
    }
    void saveWithoutUnnamedFiles() {
        QFETCH(int, oldMode);
        QFETCH(KillAt, killAt);
        QFETCH(int, end);
        const std::string old = "; alt\n[Namen]\nName1=Anna\n";
        const std::string saved =
            oldMode != 0 ? "; alt\n[Namen]\nName1=Bernd\n" : "[Namen]\nName1=Bernd\n";
        const auto finalMode = fs::perms(oldMode != 0 ? oldMode : 0600);
        if (oldMode != 0) {
            writeFile(ini(), old);
            fs::permissions(ini(), fs::perms(oldMode));
        }
        const ino_t oldInode = inodeOf(ini());
        const auto listing = folderListing(folder());
        const mode_t mask = umask(0);
        const int ended = saveInChildWithoutUnnamedFiles(
            folder(),
            [&] {
                std::optional<FileSizeLimit> limit;
                if (end == Refused)
                    limit.emplace(old.size() - 1);
                ProfileFile(ini()).WriteString("Namen", "Name1", "Bernd");
            },
            killAt);
        umask(mask);
        QCOMPARE(ended, end);
        if (end == Saved) {
            QCOMPARE(qbytes(readFile(ini())), qbytes(saved));
            QCOMPARE(fs::status(ini()).permissions(), finalMode);
            QVERIFY2(inodeOf(ini()) != oldInode, "the file is replaced, not written over");
            QCOMPARE(folderListing(folder()), std::set<std::string>{"DORUN.INI"});
            return;
        }
        if (oldMode != 0) {
            QCOMPARE(qbytes(readFile(ini())), qbytes(old));
            QCOMPARE(inodeOf(ini()), oldInode);
        } else {
            QVERIFY(!fs::exists(ini()));
        }
        if (end == Refused) {
            QCOMPARE(folderListing(folder()), listing);
            return;
        }
        std::vector<std::string> left;
        for (const std::string &name : folderListing(folder()))
            if (!listing.contains(name))
                left.push_back(name);
        QCOMPARE(left.size(), std::size_t(1));
        QVERIFY2(left[0].starts_with(".DORUN.INI.tmp-"), left[0].c_str());
        const fs::path temporary = folder() / left[0];
        QCOMPARE(fs::status(temporary).permissions(),
                 killAt == KillAt::ModeChange ? fs::perms(0600) : finalMode);
        QCOMPARE(qbytes(readFile(temporary)),
                 killAt == KillAt::Rename ? qbytes(saved) : QByteArray());
        // Its process has ended: the next save removes it.
        ProfileFile(ini()).WriteString("Namen", "Name2", "Carl");
        QCOMPARE(folderListing(folder()), std::set<std::string>{"DORUN.INI"});
    }

    // A save flushes the new file, whole, before it takes the file's name, then the folder,
    // so that a power loss leaves the old file or the new one; a new folder is flushed in
    // its parent. A folder that cannot be flushed fails the save, though the new file is
    // in place.
    void saveIsDurable_data() {
        QTest::addColumn<bool>("unnamedFiles");
        QTest::addColumn<QString>("before");  // "file", "none", or "folders": none yet either
        QTest::addColumn<bool>("flushFails"); // the folder's flush
        QTest::newRow("over a file") << true << "file" << false;
        QTest::newRow("over a file, without O_TMPFILE") << false << "file" << false;
        QTest::newRow("new file") << true << "none" << false;
        QTest::newRow("new file in new folders") << true << "folders" << false;
        QTest::newRow("the folder's flush fails") << true << "file" << true;
    }
    void saveIsDurable() {
        QFETCH(bool, unnamedFiles);
        QFETCH(QString, before);
        QFETCH(bool, flushFails);
        const fs::path top = fs::canonical(folder());
        const fs::path file = (before == "folders" ? top / "config" / "dorun" : top) / "DORUN.INI";
        const std::string old = "; alt\n[Namen]\nName1=Anna\n";
        if (before == "file")
            writeFile(file, old);
        const std::string saved =
            (before == "file" ? "; alt\n" : "") + std::string("[Namen]\nName1=Bernd\n");
        const auto save = [&] { ProfileFile(file).WriteString("Namen", "Name1", "Bernd"); };

        QStringList expected;
        if (before == "folders")
            expected << QString::fromStdString("fsync folder " + top.string())
                     << QString::fromStdString("fsync folder " + (top / "config").string());
        expected << QStringLiteral("fsync file of %1 bytes").arg(saved.size())
                 << "rename .DORUN.INI.tmp-* -> DORUN.INI"
                 << QString::fromStdString("fsync folder " + file.parent_path().string());
        const SaveCallRecording recording;
        if (flushFails) {
            const FolderFlushFails failing;
            QCOMPARE(errorOf<EWriteError>(save), QByteArray(WriteRefused));
        } else if (unnamedFiles) {
            save();
        } else {
            QCOMPARE(saveInChildWithoutUnnamedFiles(folder(), save), int(Saved));
        }
        QCOMPARE(recording.calls(), expected);
        QCOMPARE(qbytes(readFile(file)), qbytes(saved));
    }

    // A save waits for another program's save, also for one that flushes to a slow disk for
    // seconds.
    void saveWaitsForTheLock_data() {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("saved");
        QTest::newRow("released soon") << 300 << true;
        QTest::newRow("released after seconds") << 3000 << true;
    }
    void saveWaitsForTheLock() {
        QFETCH(int, heldMs);
        QFETCH(bool, saved);
        const std::string old = "[Namen]\nName1=A\n";
        writeFile(ini(), old);
        int locked[2];
        int release[2];
        QVERIFY(pipe(locked) == 0);
        QVERIFY(pipe(release) == 0);
        const pid_t holder = fork();
        if (holder == 0) {
            close(release[1]);
            const int fd = open((folder() / "DORUN.INI.lock").c_str(), O_RDONLY | O_CREAT, 0644);
            const bool held = fd >= 0 && flock(fd, LOCK_EX) == 0;
            if (write(locked[1], &held, 1) != 1 || !held)
                _exit(1);
            // Until heldMs have passed (-1: never), or the test closes its end of the pipe.
            pollfd released{release[0], POLLIN, 0};
            poll(&released, 1, heldMs);
            _exit(0);
        }
        close(release[0]);
        bool held = false;
        QCOMPARE(read(locked[0], &held, 1), ssize_t(1));
        QVERIFY(held);
        const QByteArray error =
            errorOf<EWriteError>([&] { ProfileFile(ini()).WriteString("Namen", "Name1", "B"); });
        close(release[1]);
        waitpid(holder, nullptr, 0);
        close(locked[0]);
        close(locked[1]);
        QCOMPARE(error, saved ? QByteArray("<kein Fehler>") : QByteArray(WriteRefused));
        QCOMPARE(qbytes(readFile(ini())), saved ? QByteArray("[Namen]\nName1=B\n") : qbytes(old));
    }

    // A program that holds the lock and never lets it go (hung, or not a save at all) stalls a
    // save only for the save's wait, however short the wait; once it lets go, the lock is had.
    void lockWaitEnds() {
        writeFile(ini(), "");
        const int holder =
            open((folder() / "DORUN.INI.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(holder >= 0);
        QCOMPARE(flock(holder, LOCK_EX), 0);
        for (const int waitMs : {0, 1, 2, 5, 9, 10, 11, 20, 200})
            QVERIFY2(!SaveLock(ini(), std::chrono::milliseconds(waitMs)).Held(),
                     qPrintable(QString::number(waitMs)));
        close(holder);
        QVERIFY(SaveLock(ini(), std::chrono::milliseconds(0)).Held());
    }

    // Saves take turns: one that has just let the lock go and comes again at once waits behind
    // the one that waited for it, instead of taking the lock again before that one is woken.
    void aSaveThatWaitedGoesFirst() {
        writeFile(ini(), "");
        std::mutex guard;
        std::string order; // who had the lock, in turn
        const auto had = [&](char who) {
            const std::lock_guard<std::mutex> lock(guard);
            order += who;
        };
        auto first = std::make_unique<SaveLock>(ini(), std::chrono::seconds(1));
        QVERIFY(first->Held());
        std::thread waiting([&] {
            const SaveLock lock(ini(), std::chrono::seconds(10));
            if (lock.Held())
                had('W');
        });
        for (int i = 0; i < 5000 && !flockWaitedFor(folder() / "DORUN.INI.lock"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        first.reset();
        {
            const SaveLock again(ini(), std::chrono::seconds(10));
            if (again.Held())
                had('A');
        }
        waiting.join();
        QCOMPARE(QString::fromStdString(order), QStringLiteral("WA"));
    }

    // A save that expects the file in the state its values were read from compares it under the
    // lock: another program's save that took the lock first, while this one waited for it, is
    // not overwritten, and the state it left comes back. A save that expects that state goes
    // through; one that finds the file changed once more does not.
    void saveExpectingAStateComparesUnderTheLock() {
        writeFile(ini(), "[Namen]\nName1=Anna\n");
        FileStamp expected = TakeFileStamp(ini());
        const auto addCarla = [](ProfileText &text) {
            text.WriteString("Namen", "Name2", "Carla");
        };
        bool written = true;
        {
            LockHolder other(folder() / "DORUN.INI.lock",
                             [&] { writeFile(ini(), "[Namen]\nName1=Berta\n"); });
            written = ProfileFile(ini()).Update(addCarla, &expected);
            QVERIFY(other.sawWaiter());
        }
        QVERIFY(!written);
        QCOMPARE(qbytes(readFile(ini())), QByteArray("[Namen]\nName1=Berta\n"));
        QVERIFY(!ChangedSince(expected, ini()));

        QVERIFY(ProfileFile(ini()).Update(addCarla, &expected));
        QCOMPARE(qbytes(readFile(ini())), QByteArray("[Namen]\nName1=Berta\nName2=Carla\n"));

        writeFile(ini(), "[Namen]\nName1=Dora\n");
        QVERIFY(!ProfileFile(ini()).Update(addCarla, &expected));
        QCOMPARE(qbytes(readFile(ini())), QByteArray("[Namen]\nName1=Dora\n"));
    }

    // A save whose result would be larger than what a read takes in is refused before anything
    // is written, so that what was saved is always read back; one that ends at the limit is
    // saved and read back whole.
    void saveBeyondTheReadLimitRefused_data() {
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<int>("beyondLimit"); // bytes the saved file would have beyond it
        QTest::newRow("ends at the limit") << 4 << 0;
        QTest::newRow("one byte beyond") << 4 << 1;
        QTest::newRow("a long name, far beyond") << 1000 << 900;
    }
    void saveBeyondTheReadLimitRefused() {
        QFETCH(int, nameLength);
        QFETCH(int, beyondLimit);
        const std::string name(std::size_t(nameLength), 'A');
        const std::string added = "[Namen]\nName1=" + name + "\n";
        const std::size_t size = ProfileFile::MaxBytes + std::size_t(beyondLimit) - added.size();
        // Comment lines of 100 bytes, and a longer last one to make up the size.
        std::string comments = repeated("; " + repeated("x", 97) + "\n", int(size / 100) - 1);
        comments += "; " + std::string(size - comments.size() - 3, 'y') + "\n";
        QCOMPARE(comments.size(), size);
        writeFile(ini(), comments);
        const QByteArray error =
            errorOf<EWriteError>([&] { ProfileFile(ini()).WriteString("Namen", "Name1", name); });
        if (beyondLimit > 0) {
            QCOMPARE(error, QByteArray(WriteRefused));
            QVERIFY(readFile(ini()) == comments);
            QCOMPARE(folderListing(folder()), std::set<std::string>{"DORUN.INI"});
            return;
        }
        QCOMPARE(error, QByteArray("<kein Fehler>"));
        QCOMPARE(fs::file_size(ini()), std::uintmax_t(ProfileFile::MaxBytes));
        QCOMPARE(ProfileFile(ini()).ReadString("Namen", "Name1", Fallback), name);
    }

    // Two programs saving different keys at the same time lose none of them.
    void concurrentSavesLoseNothing() {
        constexpr int Writers = 2;
        constexpr int KeysEach = 100;
        std::array<pid_t, Writers> writers{};
        for (int w = 0; w < Writers; ++w) {
            writers[w] = fork();
            if (writers[w] == 0) {
                try {
                    for (int k = 0; k < KeysEach; ++k)
                        ProfileFile(ini()).WriteString("Namen", keyOf(w, k), std::to_string(k));
                } catch (const EWriteError &) {
                    _exit(1);
                }
                _exit(0);
            }
        }
        for (const pid_t writer : writers) {
            int status = -1;
            QCOMPARE(waitpid(writer, &status, 0), writer);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const ProfileFile file(ini());
        int found = 0;
        for (int w = 0; w < Writers; ++w)
            for (int k = 0; k < KeysEach; ++k)
                found += file.ReadString("Namen", keyOf(w, k), "-") == std::to_string(k);
        QCOMPARE(found, Writers * KeysEach);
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
