// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

// The system calls that make a save durable, heard where the code under test makes them: a
// test program built with SaveCalls.cpp and linked with -Wl,--wrap=fsync -Wl,--wrap=rename
// (see tests/household/CMakeLists.txt) reaches fsync and rename through the functions there, which
// record each call while a recording is on, can make a folder's flush fail, and can leave the
// flushes out where a test proves something else. Nothing of the write path changes for it.
namespace dorun::testing {

// Records the calls made while it lives, also by child processes forked meanwhile, one line a
// call: "fsync file of <size> bytes" (what the file holds when flushed), "fsync folder <path>",
// "rename <name> -> <name>" (the names without their folders).
class SaveCallRecording {
  public:
    SaveCallRecording();
    ~SaveCallRecording();
    SaveCallRecording(const SaveCallRecording &) = delete;
    SaveCallRecording &operator=(const SaveCallRecording &) = delete;

    // The calls so far; the part of a temporary file's name that is its own as "*".
    QStringList calls() const;

  private:
    int fds_[2] = {-1, -1};
};

// While it lives, a folder's fsync fails with EIO.
class FolderFlushFails {
  public:
    FolderFlushFails();
    ~FolderFlushFails();
    FolderFlushFails(const FolderFlushFails &) = delete;
    FolderFlushFails &operator=(const FolderFlushFails &) = delete;
};

// While it lives, fsync succeeds without flushing anything: for tests of what a kill, another
// user or another save sees, which the disk's flushes do not change, only slow down.
class FlushesLeftOut {
  public:
    FlushesLeftOut();
    ~FlushesLeftOut();
    FlushesLeftOut(const FlushesLeftOut &) = delete;
    FlushesLeftOut &operator=(const FlushesLeftOut &) = delete;
};

} // namespace dorun::testing
