// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace dorun {

// The bytes of the settings file as the disk holds them: read in one go, bounded in size,
// and replaced as a whole so that no moment leaves a half-written file.

enum class ReadStatus { Ok, Missing, Failed };

struct RawFile {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    bool complete = true; // false when the file is larger than the limit of ReadRawFile
    mode_t mode = 0;
};

// Reads at most maxBytes of a regular file, cut back to whole lines when the file is larger.
// A folder, a pipe or a device in its place counts as a file that cannot be read.
RawFile ReadRawFile(const std::filesystem::path &path, std::size_t maxBytes);

// Writes a complete new file beside the target, flushes it to the disk and renames it over
// the target; mode is that of the old file, none for a new one. Returns false when any step
// fails: the old file is then untouched and nothing is left beside it.
bool ReplaceFile(const std::filesystem::path &target, std::string_view bytes,
                 std::optional<mode_t> mode);

// The file a write goes to: a settings file kept as a link (say, into a folder of dot files)
// stays a link, and the file it points to is replaced.
std::filesystem::path WriteTarget(const std::filesystem::path &path);

} // namespace dorun
