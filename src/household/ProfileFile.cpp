// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/ProfileFile.h"

#include "household/Errors.h"
#include "household/SettingsStorage.h"

#include <optional>

namespace dorun {

namespace fs = std::filesystem;

namespace {

// A settings file is a few hundred bytes. Reading stops after this many bytes, so a huge or
// endless file cannot stall the program; a file this large is not rewritten either (the
// write is refused), so nothing beyond the part that was read can be lost.
constexpr std::size_t MaxFileBytes = 16u << 20;

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path, std::string displayName)
    : path_(std::move(path)), displayName_(std::move(displayName)) {}

ProfileText ProfileFile::Load() const {
    RawFile raw = ReadRawFile(path_, MaxFileBytes);
    return raw.status == ReadStatus::Ok ? ProfileText(std::move(raw.bytes)) : ProfileText();
}

std::optional<ProfileText> ProfileFile::LoadWhole() const {
    RawFile raw = ReadRawFile(path_, MaxFileBytes);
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

void ProfileFile::Update(const std::function<void(ProfileText &)> &edit) {
    const EWriteError refused("Kann nicht nach " + displayName_ + " schreiben");
    const SaveIdentity identity(path_);
    if (!identity.Ok())
        throw refused;
    const fs::path target = WriteTarget(path_);
    if (!CreateFolders(target.parent_path()))
        throw refused;
    const SaveLock lock(target, LockWait);
    if (!lock.Held())
        throw refused;
    RawFile raw = ReadRawFile(target, MaxFileBytes);
    // A file that cannot be read completely is not replaced: what could not be read would
    // be lost.
    if (raw.status == ReadStatus::Failed || !raw.complete)
        throw refused;
    std::optional<FileAttributes> kept;
    if (raw.status == ReadStatus::Ok) {
        if (IsWriteProtected(target, raw.attributes))
            throw refused;
        kept = raw.attributes;
    }
    ProfileText text(std::move(raw.bytes));
    edit(text);
    if (!ReplaceFile(target, text.Bytes(), kept))
        throw refused;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    Update([&](ProfileText &text) { text.WriteString(section, key, value); });
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    Update([&](ProfileText &text) { text.WriteInteger(section, key, value); });
}

} // namespace dorun
