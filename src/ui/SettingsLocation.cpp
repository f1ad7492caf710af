// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SettingsLocation.h"

#include "household/SettingsFileName.h"

#include <QDir>
#include <QStandardPaths>

namespace dorun::ui {

namespace {
std::filesystem::path settingsFile;
} // namespace

std::filesystem::path UserSettingsFile() {
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The XDG rule ignores a relative XDG_CONFIG_HOME, which Qt 6.4 still hands on.
    if (QDir::isRelativePath(config)) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return std::filesystem::path(config.toStdString()) / "dorun" / SettingsFileName;
}

void SetSettingsFile(std::filesystem::path file) { settingsFile = std::move(file); }

const std::filesystem::path &SettingsFile() { return settingsFile; }

} // namespace dorun::ui
