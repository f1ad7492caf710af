// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/FileStamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace dorun::ui {

// Tells when the settings file changes from outside: a synced folder bringing another
// computer's save (a rename over the file), an editor writing it in place, a file created or
// removed. The kernel reports changes in the file's folder and of the file itself (inotify,
// through QFileSystemWatcher): nothing runs while nothing changes. A burst of changes is taken
// as one, shortly after it ends; the file is then compared with the stamp of the state the
// program knows (the one it last read, which its own saves read back at once), so that the
// program's own save, its lock file and its temporary files report nothing.
class SettingsWatch : public QObject {
    Q_OBJECT
  public:
    // known gives the stamp of the file as the program last read it.
    SettingsWatch(std::filesystem::path file, std::function<FileStamp()> known,
                  QObject *parent = nullptr);

    // How many times the file was compared after changes: a test's way to know that a change
    // has been looked at.
    int checks() const { return checks_; }

  signals:
    // The file is no longer in the state the program knows.
    void changedOutside();

  private:
    // Watches the file and its folder; a folder that does not exist yet through its nearest
    // existing parent, until it appears.
    void watchPaths();
    // Something changed: the file is compared once the changes have settled.
    void changed();
    void check();

    const std::filesystem::path file_;
    const std::function<FileStamp()> known_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    // The file the watch on the file's path was set on.
    FileStamp watchedFile_;
    int checks_ = 0;
};

} // namespace dorun::ui
