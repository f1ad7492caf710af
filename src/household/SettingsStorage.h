// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace dorun {

// The bytes of the settings file as the disk holds them: read in one go, bounded in size,
// and replaced as a whole so that no moment leaves a half-written file.

enum class ReadStatus { Ok, Missing, Failed };

struct ExtendedAttribute {
    std::string name;
    std::string value;
};

// What a replacement keeps of the file it replaces.
struct FileAttributes {
    mode_t mode = 0; // permission bits
    uid_t owner = 0;
    gid_t group = 0;
    // The file's extended attributes, its POSIX ACL (system.posix_acl_access) among them;
    // nothing when they could not be read.
    std::optional<std::vector<ExtendedAttribute>> extended = std::vector<ExtendedAttribute>();
};

struct RawFile {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    bool complete = true; // false when the file is larger than the limit of ReadRawFile
    FileAttributes attributes;
};

// Reads at most maxBytes of a regular file, cut back to whole lines when the file is larger.
// A folder, a pipe or a device in its place counts as a file that cannot be read.
RawFile ReadRawFile(const std::filesystem::path &path, std::size_t maxBytes);

// Whether the user may change the file: a file without any write permission bit is
// write-protected also for root, as a read-only file was for the old Windows program.
bool IsWriteProtected(const std::filesystem::path &path, const FileAttributes &attributes);

// Creates the folder and any missing folders above it, each made durable in its parent.
// Returns false when that fails.
bool CreateFolders(const std::filesystem::path &folder);

// Replaces the target with a complete new file, flushed to the disk before it takes the
// target's name, and flushes the folder. The new file has the kept attributes, or mode 0600
// for a new file (it holds names and birth dates); it is never readable by more users than
// that, not even while it is written. The kept POSIX ACL is the new file's before its first
// byte (a file without one gets none, even in a folder whose default ACL would give it one);
// a save that cannot set it fails rather than open the file to the group the ACL's mask
// stands for. Other extended attributes are kept where the file system allows them. Temporary files
// that crashed saves left beside the target are removed. Returns false when any step fails: the old
// file is then untouched and nothing is left beside it, except when only the last step, flushing
// the folder, fails: the new file is then in place but might not survive a power loss.
bool ReplaceFile(const std::filesystem::path &target, std::string_view bytes,
                 const std::optional<FileAttributes> &kept);

// The file a write goes to: a settings file kept as a link (say, into a folder of dot files)
// stays a link, and the file it points to is replaced, or created when it does not exist yet.
std::filesystem::path WriteTarget(const std::filesystem::path &path);

// While it lives, this thread reaches files with the file-system identity of the user whose
// folder the file lies in, when the process runs as root (say, through sudo with the user's HOME)
// and that user is another one: root then reads nothing of that user's files that the user
// could not read, writes nothing the user could not write, and what it creates belongs to that
// user. Every read and write of a file in a user's folders (the settings file, the reminder's
// state, any file the program keeps there) goes through it, or through ReadUserFile and
// WriteUserFile below. The user is the first owner other than root met on the way to the file,
// from the top, along the folders of the path and of every link on the way to the file, both as
// written (a link counts with its own owner, so a link the user planted counts as the user's)
// and with their links resolved; a walk ends where the path does not exist yet. Without such an
// owner the file is root's, and root reaches it as root. The user's identity is the user's id,
// primary group and supplementary groups, set for this thread alone (the kernel keeps them per
// thread; the C library's setgroups would change them for every thread of the program), and
// restored at the end, also when the work throws.
class UserFileIdentity {
  public:
    explicit UserFileIdentity(const std::filesystem::path &file);
    ~UserFileIdentity();
    UserFileIdentity(const UserFileIdentity &) = delete;
    UserFileIdentity &operator=(const UserFileIdentity &) = delete;
    // False when the user's identity was needed but could not be taken on: the work must not
    // go on as root then.
    bool Ok() const { return ok_; }

  private:
    void restore();

    bool ok_ = true;
    bool switched_ = false;
    uid_t savedUser_ = 0;
    gid_t savedGroup_ = 0;
    std::vector<gid_t> savedGroups_;
};

// ReadRawFile as the user the file belongs to (see UserFileIdentity): a file the user could not
// read counts as one that cannot be read.
RawFile ReadUserFile(const std::filesystem::path &file, std::size_t maxBytes);

// Writes a whole file into a user's folders as that user (see UserFileIdentity): the missing
// folders made private to the user, then the file replaced atomically by a new one readable by
// the user alone (see ReplaceFile). False when any step fails; the old file is then as it was.
bool WriteUserFile(const std::filesystem::path &file, std::string_view bytes);

// An advisory lock (flock) on a lock file beside the target (its name with ".lock" added), held for
// one read-modify-write so that two programs saving at the same moment cannot mix their saves or
// lose one.
class SaveLock {
  public:
    // Waits at most `wait` for the lock; Held() tells whether it was had. Saves get the lock in
    // about the order they come for it, the moment it is free, also while other saves follow
    // each other closely; a timer of this thread ends the wait at the deadline, so that a hung
    // program holding the lock cannot stall the save for ever.
    SaveLock(const std::filesystem::path &target, std::chrono::milliseconds wait);
    ~SaveLock();
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;
    bool Held() const { return held_; }

  private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace dorun
