// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/ProfileFile.h"

#include "household/Errors.h"
#include "household/SettingsStorage.h"

#include <optional>

namespace dorun {

namespace fs = std::filesystem;

// Wraps one INI file on the disk: Load and LoadWhole read it through ReadUserFile, the Read
// helpers load the file afresh on each call, and every write goes through Update. Update checks
// identity, makes the folders, takes the lock, checks the expected stamp, reads, edits, then
// replaces the file.
ProfileFile::ProfileFile(std::filesystem::path path, std::string displayName)
    : path_(std::move(path)), displayName_(std::move(displayName)) {}

ProfileText ProfileFile::Load() const {
    RawFile raw = ReadUserFile(path_, MaxBytes);
    // Unlike LoadWhole, a text cut off at MaxBytes is still returned.
    return raw.status == ReadStatus::Ok ? ProfileText(std::move(raw.bytes)) : ProfileText();
}

std::optional<ProfileText> ProfileFile::LoadWhole() const {
    RawFile raw = ReadUserFile(path_, MaxBytes);
    if (raw.status != ReadStatus::Ok || !raw.complete)
        return std::nullopt;
    return ProfileText(std::move(raw.bytes));
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    return Load().ReadString(section, key, fallback);
}

std::int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t fallback) const {
    return Load().ReadInteger(section, key, fallback);
}

bool ProfileFile::Update(const std::function<void(ProfileText &)> &edit, FileStamp *expected) {
    // Built up front so that every refusal throws the same message.
    const EWriteError refused("Kann nicht nach " + displayName_ + " schreiben");
    const UserFileIdentity identity(path_);
    if (!identity.Ok())
        throw refused;
    const fs::path target = WriteTarget(path_);
    if (!CreateFolders(target.parent_path()))
        throw refused;
    const SaveLock lock(target, LockWait);
    if (!lock.Held())
        throw refused;
    // The comparison happens under the lock, so no other save can slip in before the write.
    if (expected && ChangedSince(*expected, path_)) {
        *expected = TakeFileStamp(path_);
        return false;
    }
    RawFile raw = ReadRawFile(target, MaxBytes);
    // A file that cannot be read completely is not replaced: what could not be read would
    // be lost.
    if (raw.status == ReadStatus::Failed || !raw.complete)
        throw refused;
    std::optional<FileAttributes> kept;
    // A missing file leaves kept empty and text empty; edit then builds the file from nothing.
    if (raw.status == ReadStatus::Ok) {
        if (IsWriteProtected(target, raw.attributes))
            throw refused;
        kept = raw.attributes;
    }
    ProfileText text(std::move(raw.bytes));
    edit(text);
    // What the next read could not read whole is not written.
    if (text.Bytes().size() > MaxBytes || !ReplaceFile(target, text.Bytes(), kept))
        throw refused;
    return true;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    // Without an expected stamp Update either writes or throws, so its result is not needed.
    Update([&](ProfileText &text) { text.WriteString(section, key, value); });
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    Update([&](ProfileText &text) { text.WriteInteger(section, key, value); });
}

} // namespace dorun
