// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TestTexts.h"

#include <QTest>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dorun::testing {

// The bytes of a file, read in large blocks: some files of the tests are tens of megabytes.
inline std::string readFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::string data;
    std::error_code unknown;
    if (const auto size = std::filesystem::file_size(path, unknown); !unknown)
        data.reserve(size);
    std::array<char, 1 << 16> block;
    while (in.read(block.data(), block.size()) || in.gcount() > 0)
        data.append(block.data(), std::size_t(in.gcount()));
    return data;
}

inline void writeFile(const std::filesystem::path &path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
}

// Lowers the largest file this process may write, so that a write fails even for root;
// the signal the kernel sends on it is ignored meanwhile, leaving the error to write().
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// The unprivileged user and group that tests take on to see what another local user sees.
constexpr uid_t NobodyId = 65534;

// Who owns a file or folder (a link itself, not what it points to), and its permission bits.
struct OwnerAndMode {
    uid_t user;
    gid_t group;
    mode_t mode;
    bool operator==(const OwnerAndMode &) const = default;
};

inline OwnerAndMode ownerAndMode(const std::filesystem::path &path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

// Runs call (returning 0..255) in a child process as NobodyId and gives back its result;
// -1 when this process cannot take on that user (it is not root) or the child died.
template <class Call> int asNobody(Call call) {
    if (geteuid() != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0)
            _exit(255);
        _exit(call());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

// Makes the folders of the path below `from`, each belonging to NobodyId and open to it alone.
inline void makeFoldersOfNobody(const std::filesystem::path &from,
                                const std::filesystem::path &below) {
    std::filesystem::path folder = from;
    for (const std::filesystem::path &part : below) {
        folder /= part;
        std::filesystem::create_directory(folder);
        QVERIFY(chown(folder.c_str(), NobodyId, NobodyId) == 0);
        std::filesystem::permissions(folder, std::filesystem::perms(0700));
    }
}

// A folder that another user may pass through while the object lives (mode 0755), then its
// user's alone again (0700).
class OpenToOthers {
  public:
    explicit OpenToOthers(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::permissions(folder_, std::filesystem::perms(0755));
    }
    ~OpenToOthers() { std::filesystem::permissions(folder_, std::filesystem::perms(0700)); }
    OpenToOthers(const OpenToOthers &) = delete;
    OpenToOthers &operator=(const OpenToOthers &) = delete;

  private:
    std::filesystem::path folder_;
};

// What a user may plant in the home folder to reach root's files through a program root runs
// for the user: below `base`, the folders of `link` belonging to NobodyId, and at `link` a link
// of that user to `target`, a path in "root", a folder of root's that only root may enter.
// Returns the full path of the target, which the caller makes (a file or a folder).
inline std::filesystem::path plantUsersLinkToRoot(const std::filesystem::path &base,
                                                  const std::filesystem::path &link,
                                                  const std::filesystem::path &target) {
    makeFoldersOfNobody(base, link.parent_path());
    const std::filesystem::path rootsFolder = base / "root";
    std::filesystem::create_directories(rootsFolder);
    std::filesystem::permissions(rootsFolder, std::filesystem::perms(0700));
    const std::filesystem::path full = rootsFolder / target;
    std::filesystem::create_symlink(full, base / link);
    if (lchown((base / link).c_str(), NobodyId, NobodyId) != 0)
        QTest::qFail("cannot give the link to the user", __FILE__, __LINE__);
    return full;
}

// Whether a process waits for the flock of the file, as the kernel lists the locks that are
// held and waited for (a waiter's line has "->").
inline bool flockWaitedFor(const std::filesystem::path &file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0)
        return false;
    const std::string inode = ":" + std::to_string(info.st_ino);
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, arrow, kind, mode, access, pid, device;
        fields >> number >> arrow >> kind >> mode >> access >> pid >> device;
        if (arrow == "->" && kind == "FLOCK" && device.ends_with(inode))
            return true;
    }
    return false;
}

// Another program's save holding the lock file's lock, from a thread of the test: the lock is
// held when the object is made, and let go once a save waits for it (as the kernel shows) and
// `whileWaited` has run in that thread, or after `patience` when no save comes to wait for it.
class LockHolder {
  public:
    LockHolder(const std::filesystem::path &lockFile, std::function<void()> whileWaited,
               std::chrono::milliseconds patience = std::chrono::seconds(5))
        : fd_(open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ < 0 || flock(fd_, LOCK_EX) != 0)
            QTest::qFail("cannot hold the lock", __FILE__, __LINE__);
        thread_ = std::thread([this, lockFile, whileWaited, patience] {
            const auto deadline = std::chrono::steady_clock::now() + patience;
            while (!(sawWaiter_ = flockWaitedFor(lockFile)) &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            whileWaited();
            close(fd_);
        });
    }
    ~LockHolder() { thread_.join(); }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;
    // Whether a save came to wait for the lock before it was let go; read after the save.
    bool sawWaiter() const { return sawWaiter_; }

  private:
    int fd_;
    std::atomic<bool> sawWaiter_{false};
    std::thread thread_;
};

} // namespace dorun::testing
