// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace dorun::ui {

// Qt's D-Bus waits without a time limit while it connects to the session bus: a bus daemon that
// takes connections but does not answer (stopped, or hung) would stall the program's start for
// ever, at its own first use of the bus and at that of Qt's accessibility bridge. So the bus is
// asked once, with a time limit, before anything of Qt connects to it.

// How long a start waits for the session bus to answer before it goes on without it.
inline constexpr std::chrono::milliseconds SessionBusWait{2000};

// A local socket address of the session bus, as written in DBUS_SESSION_BUS_ADDRESS: the path
// of a socket file, or the name of an abstract socket.
struct LocalBusSocket {
    std::string name;
    bool abstract = false;
    bool operator==(const LocalBusSocket &) const = default;
};

// The local socket the first entry of the address names ("unix:path=..." or
// "unix:abstract=...", its %-escapes decoded); nothing for an entry of another kind, which is
// not asked.
std::optional<LocalBusSocket> LocalSocketOf(std::string_view address);

// Whether the session bus of the environment takes a connection but gives no answer within
// `wait`. A bus that cannot be reached does not hang: Qt's connection to it fails at once. Only
// a bus on a local socket is asked (as D-Bus finds it: DBUS_SESSION_BUS_ADDRESS, without it
// $XDG_RUNTIME_DIR/bus); another is taken to answer.
bool SessionBusHangs(std::chrono::milliseconds wait = SessionBusWait);

// From now on every connection of this process to the session bus fails at once instead of
// waiting: Qt's, and those of the programs it starts. Says so on standard error.
void LeaveSessionBus();

} // namespace dorun::ui
