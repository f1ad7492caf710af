// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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
// saves a file in another user's folder as that user (see SaveIdentity).
class ProfileFile {
  public:
    // How long a write waits for another program's save before it gives up.
    static constexpr std::chrono::milliseconds LockWait{2000};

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
    // done: the file is write-protected or cannot be read whole, another save holds the lock
    // longer than LockWait, or the system refuses a step. What edit throws goes to the
    // caller. Either way the file is then left as it was (unless only the flush of the folder
    // failed after the new file took its place; see ReplaceFile).
    void Update(const std::function<void(ProfileText &)> &edit);
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  private:
    std::filesystem::path path_;
    std::string displayName_;
};

} // namespace dorun
