// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>

#include <sys/types.h>

namespace dorun {

// One state of a file, to tell later whether somebody has changed it since: which file it is
// (device and inode: a file replaced by rename is another file), its size and its modification
// time, and a hash of its content where that time cannot tell two writes apart.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    std::optional<std::uint64_t> contentHash;
};

// The state of the file now; a file that cannot be found is stamped as missing. A link is
// followed: the stamp is that of the file the link points to. Root takes it as the user the
// file belongs to (see UserFileIdentity).
FileStamp TakeFileStamp(const std::filesystem::path &file);

// Whether the file is no longer in the state of the stamp: it appeared, vanished, was
// replaced, or was written (another size, another time, or, where the stamp holds a hash,
// other bytes).
bool ChangedSince(const FileStamp &stamp, const std::filesystem::path &file);

} // namespace dorun
