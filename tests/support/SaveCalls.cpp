// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SaveCalls.h"

#include <QRegularExpression>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Globals, so the C wrappers below can reach them; the classes further down switch them on and
// off.
int callRecord = -1;           // where the lines go: a pipe's write end, or -1 for none
bool folderFlushFails = false; // a folder's fsync fails with EIO
bool flushesLeftOut = false;   // fsync succeeds without flushing

// Each line goes out in one write, so lines from forked children stay whole; a short or failed
// write aborts rather than losing a line.
void recordCall(const std::string &call) {
    if (callRecord < 0)
        return;
    const std::string line = call + "\n";
    if (::write(callRecord, line.data(), line.size()) != ssize_t(line.size()))
        std::abort();
}

// readlink does not end the text with a zero, so the length it returns marks the end; "?" when the
// path cannot be read.
std::string pathOf(int fd) {
    std::array<char, 4096> path{};
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), std::size_t(length)) : "?";
}

} // namespace

// The linker sends the calls of fsync and rename here (--wrap), the real ones to __real_*.
extern "C" {
int __real_fsync(int fd);
int __real_rename(const char *from, const char *to);

// Sorts the descriptor with fstat: a failed fstat is recorded and still passed on, a folder may
// fail with EIO before any real flush, and a file is recorded with its size at flush time.
int __wrap_fsync(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        recordCall("fsync of a closed descriptor");
    } else if (S_ISDIR(info.st_mode)) {
        recordCall("fsync folder " + pathOf(fd));
        if (folderFlushFails) {
            errno = EIO;
            return -1;
        }
    } else {
        recordCall("fsync file of " + std::to_string(info.st_size) + " bytes");
    }
    return flushesLeftOut ? 0 : __real_fsync(fd);
}

int __wrap_rename(const char *from, const char *to) {
    recordCall("rename " + std::filesystem::path(from).filename().string() + " -> " +
               std::filesystem::path(to).filename().string());
    return __real_rename(from, to);
}
}

namespace dorun::testing {

// The read end is non-blocking so calls() stops at an empty pipe; recording starts only if both
// steps succeed. Forked children keep the write end, so their calls land here too.
SaveCallRecording::SaveCallRecording() {
    if (::pipe2(fds_, O_CLOEXEC) == 0 && ::fcntl(fds_[0], F_SETFL, O_NONBLOCK) == 0)
        callRecord = fds_[1];
}

// Recording stops before the descriptors close, so a wrapper never writes to a closed descriptor.
SaveCallRecording::~SaveCallRecording() {
    callRecord = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

// Reading drains the pipe, so each call returns only the calls made since the last one.
QStringList SaveCallRecording::calls() const {
    QByteArray lines;
    std::array<char, 4096> chunk;
    for (ssize_t got; (got = ::read(fds_[0], chunk.data(), chunk.size())) > 0;)
        lines.append(chunk.data(), got);
    QString text = QString::fromUtf8(lines).trimmed();
    // For example "h.tmp-4711-2 -> h" becomes "h.tmp-* -> h", so rows do not depend on the
    // generated part.
    text.replace(QRegularExpression(QStringLiteral(R"(\.tmp-[0-9-]+)")), QStringLiteral(".tmp-*"));
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// Plain flags: with two objects alive at once, the first to end clears the flag for both.
FolderFlushFails::FolderFlushFails() { folderFlushFails = true; }
FolderFlushFails::~FolderFlushFails() { folderFlushFails = false; }

FlushesLeftOut::FlushesLeftOut() { flushesLeftOut = true; }
FlushesLeftOut::~FlushesLeftOut() { flushesLeftOut = false; }

} // namespace dorun::testing
