// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SettingsLocation.h"

#include "household/SettingsFileName.h"

#include <QDir>
#include <QFile>

#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace dorun::ui {

namespace {

// The home folder: $HOME when it is an absolute path, otherwise the one the user database
// gives for this user, as GLib does; Qt would take an empty HOME as "/" and a relative one as
// relative to the current folder.
QString homeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return home;
    passwd entry{};
    passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        QDir::isAbsolutePath(QFile::decodeName(entry.pw_dir)))
        return QFile::decodeName(entry.pw_dir);
    return QDir::homePath();
}

} // namespace

std::filesystem::path UserSettingsFile() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rule ignores an empty or relative XDG_CONFIG_HOME.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = homeFolder() + QStringLiteral("/.config");
    return std::filesystem::path(QFile::encodeName(config).toStdString()) / "dorun" /
           SettingsFileName;
}

} // namespace dorun::ui
