// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/FileStamp.h"
#include "household/ProfileText.h"
#include "household/SettingsFileName.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dorun {

// An INI file on the disk (see ProfileText for how its text is read and edited). Every call
// opens the file, does its work and lets it go. A write reads the file, edits the text in
// memory and replaces the whole file once, atomically, under an advisory lock beside the
// file; a link to the file stays a link, and the file keeps its owner, group and mode. Root
// reads and saves a file in another user's folder as that user (see UserFileIdentity).
class ProfileFile {
  public:
    // How long a write waits for another program's save before it gives up: long enough for a
    // save that flushes its file and folder to a slow or busy disk, not for ever.
    static constexpr std::chrono::milliseconds LockWait{15'000};
    // A settings file is a few hundred bytes. Reading stops after this many bytes, so that a
    // huge or endless file cannot stall the program; a file this large is not rewritten (the
    // write is refused), so nothing beyond the part that was read can be lost, and no save
    // makes it larger than this, so that everything saved is read back.
    static constexpr std::size_t MaxBytes = 16u << 20;

    // displayName is how failure messages name the file.
    explicit ProfileFile(std::filesystem::path path, std::string displayName = SettingsFileName);

    // The file's text as it is now; empty when the file is missing or cannot be read.
    ProfileText Load() const;
    // The file's whole text; nothing when the file is missing, cannot be read, or is larger
    // than what is read.
    std::optional<ProfileText> LoadWhole() const;

    // The stored value (at most 1023 characters), or fallback when the file, the section or
    // the key is missing or cannot be read.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;

    // Reads the file, lets edit change its text, and replaces the file once with the result.
    // Throws EWriteError "Kann nicht nach <displayName> schreiben" when the save cannot be
    // done: the file is write-protected or cannot be read whole, the result would be larger
    // than MaxBytes, another save holds the lock longer than LockWait, or the system refuses a
    // step. What edit throws goes to the caller. Either way the file is then left as it was
    // (unless only the flush of the folder failed after the new file took its place; see
    // ReplaceFile).
    // With `expected`, the save goes on only while the file is still in that state (the one
    // the caller's values came from), compared under the lock, so that no other save can come
    // between the comparison and the write. A file in another state is left as it is, the lock
    // is let go, `expected` becomes the state found, and Update returns false: the caller may
    // ask and try again with it. True when the file was written.
    bool Update(const std::function<void(ProfileText &)> &edit, FileStamp *expected = nullptr);
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  private:
    std::filesystem::path path_;
    std::string displayName_;
};

} // namespace dorun
