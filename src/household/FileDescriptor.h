// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>

#include <unistd.h>

namespace dorun {

// An open file descriptor, closed when it goes out of scope, also when a failure is thrown.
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

// Reads the file from where it stands, up to limit bytes or its end, handing each chunk read to
// take(data, size); false when a read fails. A read cut short by a signal is read again.
template <typename Take> bool ReadChunks(int fd, std::size_t limit, Take take) {
    std::array<char, 64 * 1024> chunk;
    std::size_t total = 0;
    while (total < limit) {
        const ssize_t got = ::read(fd, chunk.data(), std::min(chunk.size(), limit - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        take(chunk.data(), static_cast<std::size_t>(got));
        total += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace dorun
