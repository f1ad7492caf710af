// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SettingsWatch.h"

#include "ui/ErrorGuard.h"

#include <QStringList>

#include <system_error>

namespace dorun::ui {

namespace {

namespace fs = std::filesystem;

// A writer that truncates and writes, or a sync tool that writes a temporary file and renames
// it, is done within this time; the file is compared once it has been quiet so long.
constexpr int SettleMs = 200;

// The folder itself when it exists, else its nearest existing parent.
fs::path existingFolder(fs::path folder) {
    std::error_code error;
    while (!folder.empty() && !fs::is_directory(folder, error) && folder != folder.parent_path())
        folder = folder.parent_path();
    return folder;
}

QString qPath(const fs::path &path) { return QString::fromStdString(path.string()); }

} // namespace

SettingsWatch::SettingsWatch(fs::path file, std::function<FileStamp()> known, QObject *parent)
    : QObject(parent), file_(std::move(file)), known_(std::move(known)) {
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connectGuarded(&settle_, &QTimer::timeout, this, &SettingsWatch::check);
    connectGuarded(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SettingsWatch::changed);
    connectGuarded(&watcher_, &QFileSystemWatcher::fileChanged, this, &SettingsWatch::changed);
    watchPaths();
}

void SettingsWatch::watchPaths() {
    const QString folder = qPath(existingFolder(file_.parent_path()));
    if (watcher_.directories() != QStringList{folder}) {
        if (!watcher_.directories().isEmpty())
            watcher_.removePaths(watcher_.directories());
        watcher_.addPath(folder);
    }

    // A write in place changes the file, not its folder: the file's own watch sees it, also
    // through a link. The watch stays with the file it was set on, so a file replaced by
    // rename (here, or where a link points) is watched anew.
    const FileStamp now = TakeFileStamp(file_);
    const bool sameFile = now.exists && now.device == watchedFile_.device &&
                          now.inode == watchedFile_.inode &&
                          watcher_.files().contains(qPath(file_));
    if (sameFile)
        return;
    if (watcher_.files().contains(qPath(file_)))
        watcher_.removePath(qPath(file_));
    watchedFile_ = now;
    if (now.exists)
        watcher_.addPath(qPath(file_));
}

void SettingsWatch::changed() { settle_.start(); }

void SettingsWatch::check() {
    ++checks_;
    watchPaths();
    if (ChangedSince(known_(), file_))
        emit changedOutside();
}

} // namespace dorun::ui
