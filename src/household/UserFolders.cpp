// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "household/UserFolders.h"

#include "household/SettingsFileName.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace dorun {

namespace fs = std::filesystem;

// Only an absolute $HOME counts; an unset, empty or relative one falls back to the user database
// entry of the real user id.
fs::path HomeFolder() {
    if (const char *home = std::getenv("HOME"); home && *home == '/')
        return home;
    passwd entry{};
    passwd *found = nullptr;
    // getpwuid_r copies the entry's strings into this buffer and fails when they do not fit, so
    // the result is then empty.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir == '/')
        return found->pw_dir;
    return {};
}

fs::path XdgFolder(const char *variable, const fs::path &underHome) {
    if (const char *folder = std::getenv(variable); folder && *folder == '/')
        return folder;
    const fs::path home = HomeFolder();
    return home.empty() ? fs::path() : home / underHome;
}

fs::path UserSettingsFile() {
    fs::path config = XdgFolder("XDG_CONFIG_HOME", ".config");
    // Say neither the variable nor a home folder is known: the file becomes /.config/dorun/ plus
    // the file name.
    if (config.empty())
        config = "/.config";
    return config / "dorun" / SettingsFileName;
}

} // namespace dorun
