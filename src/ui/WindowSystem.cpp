// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/WindowSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <string_view>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace dorun::ui {

namespace {

// Connects to the X server that DISPLAY names and closes the connection at once; an unset or empty
// DISPLAY counts as no X server.
bool x11Answers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // xcb_connect returns a connection object even when it fails, so the error is read from that
    // object and the object is disconnected in either case.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// Where libwayland connects: WAYLAND_DISPLAY as a path, or a name in XDG_RUNTIME_DIR.
QByteArray waylandSocketPath() {
    // An unset WAYLAND_DISPLAY falls back to wayland-0; with XDG_RUNTIME_DIR=/run/user/1000 the
    // path is /run/user/1000/wayland-0.
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    if (name.startsWith('/'))
        return name;
    // A relative name without XDG_RUNTIME_DIR gives an empty path, which waylandAnswers takes as
    // unreachable.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QByteArray() : runtime + '/' + name;
}

bool waylandAnswers() {
    // A compositor that handed its connection over in WAYLAND_SOCKET is taken to answer, without a
    // test.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    const QByteArray path = waylandSocketPath();
    sockaddr_un address{};
    // The path and its terminating zero must fit in sun_path; the zeroed address supplies that
    // zero.
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    // This only tests whether something accepts the connection; no Wayland message is exchanged.
    const bool answers =
        ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

// A library folder counts when its platforms subfolder holds a file matching libqwayland-*.so.
bool waylandPluginInstalled() {
    // Where Qt looks for plugins, QT_PLUGIN_PATH included; known before the application.
    for (const QString &folder : QCoreApplication::libraryPaths())
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files)
                 .isEmpty())
            return true;
    return false;
}

// The user's own choice of Qt's platform, which stands: the variable, or Qt's -platform option.
bool platformChosen(int argc, char *argv[]) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        // One or two leading dashes are dropped, so "-platform", "--platform" and "--platform=xcb"
        // all count.
        argument.remove_prefix(argument.starts_with("--") ? 2 : argument.starts_with('-') ? 1 : 0);
        if (argument == "platform" || argument.starts_with("platform="))
            return true;
    }
    return false;
}

} // namespace

WindowSystems ReachableWindowSystems() {
    // All three checks always run, even when X11 alone would decide.
    return {x11Answers(), waylandAnswers(), waylandPluginInstalled()};
}

PlatformChoice ChoosePlatform(const WindowSystems &reachable) {
    // X11 wins even when a Wayland compositor answers too.
    if (reachable.x11)
        return {"xcb", {}};
    if (reachable.wayland && reachable.waylandPlugin)
        return {"wayland", {}};
    if (reachable.wayland)
        return {{},
                "Es antwortet nur ein Wayland-Compositor, doch Qts Wayland-Anbindung fehlt "
                "(Paket qt6-wayland)."};
    return {{},
            "Keine grafische Oberfläche erreichbar: weder ein X-Server (DISPLAY) noch ein "
            "Wayland-Compositor (WAYLAND_DISPLAY) antwortet."};
}

std::optional<std::string> ChooseWindowSystem(int argc, char *argv[]) {
    if (platformChosen(argc, argv))
        return std::nullopt;
    const PlatformChoice choice = ChoosePlatform(ReachableWindowSystems());
    // An empty platform marks a failure, and its message goes to the caller.
    if (choice.platform.isEmpty())
        return choice.failure;
    // Set in the environment so that the application object created afterwards picks it up.
    qputenv("QT_QPA_PLATFORM", choice.platform);
    return std::nullopt;
}

} // namespace dorun::ui
