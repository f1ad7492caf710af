// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace dorun::ui {

// What this process can reach to show windows on.
struct WindowSystems {
    // An X server answers at DISPLAY.
    bool x11 = false;
    // A Wayland compositor answers at WAYLAND_DISPLAY (by default wayland-0 in
    // XDG_RUNTIME_DIR), or hands its connection over in WAYLAND_SOCKET.
    bool wayland = false;
    // Qt's Wayland platform plugin (the package qt6-wayland) is installed.
    bool waylandPlugin = false;
};

WindowSystems ReachableWindowSystems();

// The platform Qt is to use, or why there is none: X11 where an X server answers, XWayland
// included, since the program places its windows and keeps the main window on top, which
// Wayland allows no client; natively Wayland where only a compositor answers (placement and
// stacking are then the compositor's); else a German message for the terminal.
struct PlatformChoice {
    QByteArray platform;
    std::string failure;
};
PlatformChoice ChoosePlatform(const WindowSystems &reachable);

// Before the application object exists: unless the user has chosen Qt's platform (with
// QT_QPA_PLATFORM or -platform), asks Qt for the one ChoosePlatform gives. Where none can be
// used, returns the message to print instead of letting Qt abort.
std::optional<std::string> ChooseWindowSystem(int argc, char *argv[]);

} // namespace dorun::ui
