// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/FileStamp.h"

#include "household/FileDescriptor.h"
#include "household/SettingsStorage.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dorun {

namespace {

// The settings file is read up to this size; a change further on changes nothing the program
// reads, and a huge file is not read in full just to stamp it.
constexpr std::size_t HashedBytes = 16u << 20;

// A write within this span of the stamp may keep the time the stamp saw: the kernel moves
// file times on in clock ticks, and FAT in steps of two seconds.
constexpr std::time_t CoarseSeconds = 2;

// FNV-1a over the bytes up to HashedBytes; nothing when the file cannot be read.
std::optional<std::uint64_t> hashContent(int fd) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const bool readWhole = ReadChunks(fd, HashedBytes, [&hash](const char *data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<unsigned char>(data[i])) * 0x100000001b3u;
    });
    if (!readWhole)
        return std::nullopt;
    return hash;
}

// Whether a later write could leave the time as it is: a time in whole seconds comes from a
// file system that keeps no finer grain, and a time that is recent (or ahead of this clock)
// may be shared by a write in the same tick.
bool timeIsCoarse(const timespec &modified) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return modified.tv_nsec == 0 || now.tv_sec - modified.tv_sec < CoarseSeconds;
}

FileStamp stampOf(const struct stat &info) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    return stamp;
}

bool sameState(const FileStamp &a, const FileStamp &b) {
    if (a.exists != b.exists)
        return false;
    return !a.exists ||
           (a.device == b.device && a.inode == b.inode && a.size == b.size &&
            a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec);
}

// The stamp with the hash taken when asked for, or when the time is coarse. Identity and
// time come from the same open file as the bytes hashed. Taken as the user the file belongs
// to: root learns nothing of a file that user could not read.
FileStamp stamp(const std::filesystem::path &file, bool hashAlways) {
    const UserFileIdentity identity(file);
    if (!identity.Ok())
        return {};
    struct stat info {};
    // Without blocking, so that a pipe in the file's place cannot hang the program.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        // An unreadable file still has an identity and a time.
        if (::stat(file.c_str(), &info) != 0)
            return {};
        return stampOf(info);
    }
    FileStamp result = stampOf(info);
    if (S_ISREG(info.st_mode) && (hashAlways || timeIsCoarse(info.st_mtim)))
        result.contentHash = hashContent(fd.get());
    return result;
}

} // namespace

FileStamp TakeFileStamp(const std::filesystem::path &file) { return stamp(file, false); }

bool ChangedSince(const FileStamp &earlier, const std::filesystem::path &file) {
    const FileStamp now = stamp(file, earlier.contentHash.has_value());
    return !sameState(earlier, now) || earlier.contentHash != now.contentHash;
}

} // namespace dorun
