// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/SettingsStorage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dorun {

namespace fs = std::filesystem;

namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }
    // Closes now, reporting whether the close succeeded (it can report a failed write).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Reads until the end of the file or one byte beyond the limit, whichever comes first. The
// size the file claims is only a hint: it may grow while being read, and some files claim none.
std::optional<std::string> readUpTo(int fd, std::size_t limit, std::size_t sizeHint) {
    const std::size_t wanted = limit + 1;
    std::string bytes;
    bytes.reserve(std::min(sizeHint + 1, wanted));
    std::array<char, 64 * 1024> chunk;
    while (bytes.size() < wanted) {
        const ssize_t got = ::read(fd, chunk.data(), std::min(chunk.size(), wanted - bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return bytes;
}

// The length of the whole lines within the limit, so a cut cannot split a character and spoil
// the encoding.
std::size_t wholeLinesWithin(const std::string &bytes, std::size_t limit) {
    const std::size_t lastLineEnd = bytes.rfind('\n', limit - 1);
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

// A new, unused name next to the target, so the rename stays within one file system.
fs::path temporarySibling(const fs::path &target, int attempt) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return target.parent_path() /
           ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
            std::to_string(seed) + "-" + std::to_string(counter++) + "-" + std::to_string(attempt));
}

void syncFolder(const fs::path &folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

// Creates a new, empty file beside the target; -1 when that is not possible.
int createTemporary(const fs::path &target, fs::path &temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporarySibling(target, attempt);
        // 0666 lets the user's umask decide for a new file, as for any file they create.
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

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
    raw.mode = info.st_mode & 07777;
    raw.status = ReadStatus::Ok;
    return raw;
}

bool ReplaceFile(const fs::path &target, std::string_view bytes, std::optional<mode_t> mode) {
    fs::path temporary;
    FileDescriptor fd(createTemporary(target, temporary));
    if (fd.get() < 0)
        return false;
    const bool written = (!mode || ::fchmod(fd.get(), *mode) == 0) && writeAll(fd.get(), bytes) &&
                         ::fsync(fd.get()) == 0;
    if (!fd.close() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

fs::path WriteTarget(const fs::path &path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        return path;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved;
}

} // namespace dorun
