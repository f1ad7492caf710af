// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/SettingsStorage.h"

#include "household/FileDescriptor.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <random>

#include <fcntl.h>
#include <grp.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

namespace dorun {

namespace fs = std::filesystem;

namespace {

// Mode of a new settings file, and of every temporary file while it is written: the file
// holds names and birth dates.
constexpr mode_t PrivateFileMode = 0600;
// The extended attribute that holds a file's POSIX ACL.
constexpr const char *AccessAclName = "system.posix_acl_access";
// Mode of a new folder, as the XDG base directory rules ask for.
constexpr mode_t PrivateFolderMode = 0700;
// The lock file holds nothing, but whoever can open it can hold the lock and stall every
// save: it is its user's alone.
constexpr mode_t LockFileMode = 0600;

// Reads until the end of the file or one byte beyond the limit, whichever comes first. The
// size the file claims is only a hint: it may grow while being read, and some files claim none.
// The buffer has room beyond the file's size for what a save adds, so that the save edits it
// in place instead of moving it to a buffer twice its size.
std::optional<std::string> readUpTo(int fd, std::size_t limit, std::size_t sizeHint) {
    const std::size_t wanted = limit + 1;
    std::string bytes;
    const std::size_t expected = std::min(sizeHint, limit) + 1;
    bytes.reserve(expected + 4096 + expected / 64);
    const bool readWhole = ReadChunks(
        fd, wanted, [&bytes](const char *data, std::size_t size) { bytes.append(data, size); });
    if (!readWhole)
        return std::nullopt;
    return bytes;
}

// The length of the whole lines within the limit, so a cut cannot split a character and spoil
// the encoding.
std::size_t wholeLinesWithin(const std::string &bytes, std::size_t limit) {
    const std::size_t lastLineEnd = bytes.find_last_of("\r\n", limit - 1);
    return lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

fs::path folderOf(const fs::path &path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Flushes a folder's entries to the disk. A file system that cannot flush a folder says so
// with EINVAL; its entries are then as durable as it makes them.
bool syncFolder(const fs::path &folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && (::fsync(fd.get()) == 0 || errno == EINVAL);
}

// Temporary files are named ".<target>.tmp-<pid>-<seed>-<counter>-<attempt>" so that the next
// save can tell those of dead processes.
std::string temporaryPrefix(const fs::path &target) {
    return "." + target.filename().string() + ".tmp-";
}

// A new, unused name next to the target, so the rename stays within one file system.
fs::path temporarySibling(const fs::path &target, int attempt) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return folderOf(target) /
           (temporaryPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(seed) +
            "-" + std::to_string(counter++) + "-" + std::to_string(attempt));
}

// The process that made a temporary file, when the name is exactly one that temporarySibling
// gives: the prefix, then four numbers joined by "-".
std::optional<pid_t> makerOfTemporary(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix))
        return std::nullopt;
    name.remove_prefix(prefix.size());
    std::array<unsigned long, 4> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const char *const end = name.data() + name.size();
        const auto [next, error] = std::from_chars(name.data(), end, numbers[i]);
        if (error != std::errc() || next == name.data() ||
            (i + 1 < numbers.size() ? next == end || *next != '-' : next != end))
            return std::nullopt;
        name.remove_prefix(std::size_t(next - name.data()) + (next == end ? 0 : 1));
    }
    if (numbers[0] == 0 || numbers[0] > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    return pid_t(numbers[0]);
}

// The file-system user and group of this thread: the owner and group of what it creates. An
// id that cannot be set leaves them as they are and returns them.
uid_t fileSystemUser() { return uid_t(::setfsuid(uid_t(-1))); }
gid_t fileSystemGroup() { return gid_t(::setfsgid(gid_t(-1))); }

// Removes the temporary files that saves killed half way left beside the target, and nothing
// else: a regular file of exactly such a name, not linked elsewhere, owned by this save's user
// or by the target's owner (whom a save makes the owner of its new file), whose process no
// longer runs. Called under the save lock, so no live save of this file is writing one of
// them.
void removeStaleTemporaries(const fs::path &target, const std::optional<FileAttributes> &kept) {
    const std::string prefix = temporaryPrefix(target);
    const uid_t user = fileSystemUser();
    std::error_code error;
    for (fs::directory_iterator it(folderOf(target), error), end; !error && it != end;
         it.increment(error)) {
        const std::optional<pid_t> maker = makerOfTemporary(it->path().filename().string(), prefix);
        struct stat info {};
        if (!maker || ::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_nlink != 1 || (info.st_uid != user && !(kept && info.st_uid == kept->owner)))
            continue;
        if (::kill(*maker, 0) != 0 && errno == ESRCH)
            ::unlink(it->path().c_str());
    }
}

// The extended attributes of an open file; nothing when they cannot be listed or read. A file
// system without them has none.
std::optional<std::vector<ExtendedAttribute>> extendedAttributesOf(int fd) {
    std::string names;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::make_optional<std::vector<ExtendedAttribute>>()
                                    : std::nullopt;
        names.resize(std::size_t(size));
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(std::size_t(got));
            break;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    std::vector<ExtendedAttribute> attributes;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        ExtendedAttribute attribute{names.c_str() + at, {}};
        for (;;) {
            const ssize_t size = ::fgetxattr(fd, attribute.name.c_str(), nullptr, 0);
            if (size < 0 && errno == ENODATA)
                break; // removed meanwhile
            if (size < 0)
                return std::nullopt;
            attribute.value.resize(std::size_t(size));
            const ssize_t got = ::fgetxattr(fd, attribute.name.c_str(), attribute.value.data(),
                                            attribute.value.size());
            if (got >= 0) {
                attribute.value.resize(std::size_t(got));
                attributes.push_back(std::move(attribute));
                break;
            }
            if (errno != ERANGE)
                return std::nullopt;
        }
    }
    return attributes;
}

// Gives a new file the kept extended attributes. The ACL must take, since without it the
// mode's group bits (the ACL's mask) would open the file to its whole group; one that the
// folder's default ACL gave the new file goes when the old file had none. The others are
// kept where the file system and this user's rights allow.
bool copyExtendedAttributes(int fd, const std::vector<ExtendedAttribute> &attributes) {
    bool acl = false;
    for (const ExtendedAttribute &attribute : attributes) {
        const bool isAcl = attribute.name == AccessAclName;
        acl = acl || isAcl;
        if (::fsetxattr(fd, attribute.name.c_str(), attribute.value.data(), attribute.value.size(),
                        0) != 0 &&
            isAcl)
            return false;
    }
    return acl || ::fremovexattr(fd, AccessAclName) == 0 || errno == ENODATA || errno == ENOTSUP;
}

// Gives a new file the owner, group, extended attributes and mode it must have, then its
// content, flushed to the disk. It was created readable by its creator alone, so nobody else
// saw it before.
bool fill(int fd, std::string_view bytes, const std::optional<FileAttributes> &kept) {
    if (kept) {
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            return false;
        if ((info.st_uid != kept->owner || info.st_gid != kept->group) &&
            ::fchown(fd, kept->owner, kept->group) != 0)
            return false;
        if (!kept->extended || !copyExtendedAttributes(fd, *kept->extended))
            return false;
    }
    const mode_t mode = kept ? kept->mode : PrivateFileMode;
    return ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
}

bool renameOver(const fs::path &temporary, const fs::path &target) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return syncFolder(folderOf(target));
}

// Gives a file made with O_TMPFILE a temporary name beside the target; false when the file
// system or a missing /proc does not allow it.
bool nameUnnamed(int fd, const fs::path &target, fs::path &temporary) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporarySibling(target, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The file is written without any name and named only when complete, so a crash at any
// moment before leaves nothing behind. Nothing when the file system has no O_TMPFILE.
std::optional<bool> replaceThroughUnnamedFile(const fs::path &target, std::string_view bytes,
                                              const std::optional<FileAttributes> &kept) {
    FileDescriptor fd(
        ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, PrivateFileMode));
    if (fd.get() < 0)
        return std::nullopt;
    if (!fill(fd.get(), bytes, kept))
        return false;
    fs::path temporary;
    if (!nameUnnamed(fd.get(), target, temporary))
        return std::nullopt;
    if (!fd.close()) {
        ::unlink(temporary.c_str());
        return false;
    }
    return renameOver(temporary, target);
}

bool replaceThroughNamedFile(const fs::path &target, std::string_view bytes,
                             const std::optional<FileAttributes> &kept) {
    fs::path temporary;
    int created = -1;
    for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
        temporary = temporarySibling(target, attempt);
        created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                         PrivateFileMode);
        if (created < 0 && errno != EEXIST)
            return false;
    }
    FileDescriptor fd(created);
    if (fd.get() < 0)
        return false;
    const bool filled = fill(fd.get(), bytes, kept);
    if (!fd.close() || !filled) {
        ::unlink(temporary.c_str());
        return false;
    }
    return renameOver(temporary, target);
}

fs::path lockFileOf(const fs::path &target) {
    return folderOf(target) / (target.filename().string() + ".lock");
}

// Opens the lock file, made on first use, or -1. Only a regular file will do: opened without
// blocking and without following a link, so that a pipe or a link in its place cannot hang the
// save or send it elsewhere. An existing lock file is used as it is; flock needs no write
// permission.
int openLockFile(const fs::path &path) {
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
               LockFileMode);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The signal of the timer that ends a wait for the lock. Its handler does nothing: it only
// interrupts the waiting flock, which is not restarted after it.
constexpr int WakeSignal = SIGALRM;
// After the deadline the timer goes off again at this interval, in case it first went off just
// before the thread entered flock.
constexpr std::chrono::milliseconds WakeInterval{10};

void ignoreWake(int) {}

void installWakeHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = ignoreWake;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: the signal must end the waiting flock
        ::sigaction(WakeSignal, &action, nullptr);
    });
}

timespec timespecOf(std::chrono::nanoseconds span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
    return {time_t(seconds.count()), long((span - seconds).count())};
}

// Takes flocks before a deadline. Each wait is one blocking flock, so that a lock is had the
// moment its holder lets it go; a timer of this thread alone interrupts it at the deadline. The
// timer is made at the first wait; the signal is unblocked for this thread while it may come.
class LockWaiter {
  public:
    explicit LockWaiter(std::chrono::milliseconds wait)
        : deadline_(std::chrono::steady_clock::now() + wait) {}
    ~LockWaiter() {
        if (!armed_)
            return;
        ::timer_delete(timer_);
        ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    }
    LockWaiter(const LockWaiter &) = delete;
    LockWaiter &operator=(const LockWaiter &) = delete;

    // Takes the exclusive flock of the open file; false when the deadline came first or the
    // file system refused the lock.
    bool take(int fd) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if ((errno != EWOULDBLOCK && errno != EINTR) || !arm())
            return false;
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR || over())
                return false;
        }
        return true;
    }
    bool over() const { return std::chrono::steady_clock::now() >= deadline_; }

  private:
    bool arm() {
        if (armed_)
            return true;
        installWakeHandler();
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, WakeSignal);
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = WakeSignal;
        // The C library of Debian 12 has no name yet for this field (sigev_notify_thread_id).
        event._sigev_un._tid = ::gettid();
        const auto left = std::max<std::chrono::nanoseconds>(
            deadline_ - std::chrono::steady_clock::now(), WakeInterval);
        const itimerspec when{timespecOf(WakeInterval), timespecOf(left)};
        if (::pthread_sigmask(SIG_UNBLOCK, &wake, &previousMask_) != 0)
            return false;
        if (::timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
            ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
            return false;
        }
        armed_ = true;
        return ::timer_settime(timer_, 0, &when, nullptr) == 0;
    }

    const std::chrono::steady_clock::time_point deadline_;
    bool armed_ = false;
    timer_t timer_{};
    sigset_t previousMask_{};
};

// The path, then the path each link leads to, up to the file a write goes to. Followed by
// hand: a link whose target does not exist yet still names the file to create, and a
// relative target counts from the link's own folder. A loop of links ends on a link, which
// the write then refuses.
std::vector<fs::path> linkChain(const fs::path &path) {
    std::vector<fs::path> chain{path};
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        const fs::path &current = chain.back();
        if (!fs::is_symlink(fs::symlink_status(current, error)))
            break;
        const fs::path link = fs::read_symlink(current, error);
        if (error)
            break;
        chain.push_back(link.is_absolute() ? link : folderOf(current) / link);
    }
    return chain;
}

// The owner, and the group, of a part of a path.
struct Owner {
    uid_t user = 0;
    gid_t group = 0;
};

// The first owner other than root of the parts of the folder's path, from the top, each taken
// as it is (lstat: a link counts with its own owner); nothing when all are root's up to the
// first part that does not exist.
std::optional<Owner> firstOtherOwner(const fs::path &folder) {
    fs::path prefix;
    for (const fs::path &part : folder) {
        prefix /= part;
        struct stat info {};
        if (::lstat(prefix.c_str(), &info) != 0)
            return std::nullopt;
        if (info.st_uid != 0)
            return Owner{info.st_uid, info.st_gid};
    }
    return std::nullopt;
}

// The user a file belongs to: the first owner other than root on the way to the file, along
// the folders of each path of the link chain, both as written and with their links resolved.
std::optional<Owner> userOfFile(const fs::path &file) {
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    if (error)
        return std::nullopt;
    for (const fs::path &path : linkChain(absolute)) {
        const fs::path folder = folderOf(path);
        if (const std::optional<Owner> owner = firstOtherOwner(folder))
            return owner;
        const fs::path real = fs::weakly_canonical(folder, error);
        if (const std::optional<Owner> owner = error ? std::nullopt : firstOtherOwner(real))
            return owner;
    }
    return std::nullopt;
}

// The user's primary group and supplementary groups from the user database; a user it does
// not know gets the group of what the user owns and no others.
std::pair<gid_t, std::vector<gid_t>> groupsOf(const Owner &owner) {
    passwd entry{};
    passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(owner.user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {owner.group, {}};
    std::vector<gid_t> groups(64);
    for (int count = int(groups.size());;) {
        if (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) >= 0) {
            groups.resize(std::size_t(count));
            return {entry.pw_gid, groups};
        }
        if (std::size_t(count) <= groups.size())
            return {entry.pw_gid, {entry.pw_gid}};
        groups.resize(std::size_t(count));
    }
}

// Sets the supplementary groups of this thread alone.
bool setThreadGroups(const std::vector<gid_t> &groups) {
#ifdef SYS_setgroups32
    constexpr long SetGroups = SYS_setgroups32;
#else
    constexpr long SetGroups = SYS_setgroups;
#endif
    return ::syscall(SetGroups, groups.size(), groups.data()) == 0;
}

std::vector<gid_t> threadGroups() {
    std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(int(groups.size()), groups.data());
    groups.resize(std::size_t(std::max(count, 0)));
    return groups;
}

} // namespace

UserFileIdentity::UserFileIdentity(const fs::path &file) {
    if (::geteuid() != 0)
        return;
    const std::optional<Owner> owner = userOfFile(file);
    if (!owner)
        return;
    const auto [group, groups] = groupsOf(*owner);
    savedUser_ = fileSystemUser();
    savedGroup_ = fileSystemGroup();
    savedGroups_ = threadGroups();
    switched_ = true;
    ok_ = setThreadGroups(groups);
    if (ok_) {
        ::setfsgid(group);
        ::setfsuid(owner->user);
        ok_ = fileSystemUser() == owner->user && fileSystemGroup() == group;
    }
    if (!ok_)
        restore();
}

UserFileIdentity::~UserFileIdentity() {
    if (switched_)
        restore();
}

void UserFileIdentity::restore() {
    switched_ = false;
    ::setfsuid(savedUser_);
    ::setfsgid(savedGroup_);
    // Root may always take back its own identity; going on with a user's groups or ids would
    // give every later file access of this thread the wrong rights.
    if (fileSystemUser() != savedUser_ || fileSystemGroup() != savedGroup_ ||
        !setThreadGroups(savedGroups_))
        std::abort();
}

RawFile ReadRawFile(const fs::path &path, std::size_t maxBytes) {
    RawFile raw;
    // Opened without blocking, so a pipe in the file's place cannot hang the program.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        raw.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        return raw;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return raw;
    std::optional<std::string> bytes =
        readUpTo(fd.get(), maxBytes, static_cast<std::size_t>(info.st_size));
    if (!bytes)
        return raw;
    raw.complete = bytes->size() <= maxBytes;
    if (!raw.complete)
        bytes->resize(wholeLinesWithin(*bytes, maxBytes));
    raw.bytes = std::move(*bytes);
    raw.attributes = {info.st_mode & 07777, info.st_uid, info.st_gid,
                      extendedAttributesOf(fd.get())};
    raw.status = ReadStatus::Ok;
    return raw;
}

bool IsWriteProtected(const fs::path &path, const FileAttributes &attributes) {
    return (attributes.mode & 0222) == 0 ||
           ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

bool CreateFolders(const fs::path &folder) {
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error))
        return true;
    if (!CreateFolders(folder.parent_path()))
        return false;
    if (::mkdir(folder.c_str(), PrivateFolderMode) != 0)
        return errno == EEXIST && fs::is_directory(folder, error);
    return syncFolder(folderOf(folder));
}

bool ReplaceFile(const fs::path &target, std::string_view bytes,
                 const std::optional<FileAttributes> &kept) {
    removeStaleTemporaries(target, kept);
    if (const std::optional<bool> done = replaceThroughUnnamedFile(target, bytes, kept))
        return *done;
    return replaceThroughNamedFile(target, bytes, kept);
}

fs::path WriteTarget(const fs::path &path) { return linkChain(path).back(); }

RawFile ReadUserFile(const fs::path &file, std::size_t maxBytes) {
    const UserFileIdentity identity(file);
    return identity.Ok() ? ReadRawFile(file, maxBytes) : RawFile();
}

bool WriteUserFile(const fs::path &file, std::string_view bytes) {
    const UserFileIdentity identity(file);
    return identity.Ok() && CreateFolders(file.parent_path()) &&
           ReplaceFile(file, bytes, std::nullopt);
}

SaveLock::SaveLock(const fs::path &target, std::chrono::milliseconds wait)
    : fd_(openLockFile(lockFileOf(target))) {
    if (fd_ < 0)
        return;
    LockWaiter waiter(wait);
    // Saves queue for the lock in the order they come: each first takes the flock of the
    // folder and holds it only until it has the lock. A save that has just let the lock go
    // and comes again at once then waits behind the one that waited for it, instead of
    // taking the lock again before that one is even woken. A file system that locks no
    // folders leaves the queue out.
    const FileDescriptor queue(
        ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (queue.get() >= 0 && !waiter.take(queue.get()) && waiter.over())
        return;
    held_ = waiter.take(fd_);
}

SaveLock::~SaveLock() {
    if (fd_ >= 0)
        ::close(fd_); // also releases the lock
}

} // namespace dorun
