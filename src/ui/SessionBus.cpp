// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SessionBus.h"

#include "household/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace dorun::ui {

namespace {

constexpr const char *AddressVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address no transport of D-Bus knows: a connection to it fails at once.
constexpr const char *NoBus = "disabled:";

// A value of a D-Bus address with its %-escapes decoded; nothing when an escape is broken.
std::optional<std::string> unescaped(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            text += value[i];
            continue;
        }
        const char *escape = value.data() + i + 1;
        unsigned char byte = 0;
        // Two hex digits, no sign: from_chars takes none for an unsigned number.
        if (i + 2 >= value.size() ||
            std::from_chars(escape, escape + 2, byte, 16).ptr != escape + 2)
            return std::nullopt;
        text += char(byte);
        i += 2;
    }
    return text;
}

// The addresses D-Bus would try for the session bus, in its order, separated by ";".
std::string sessionBusAddresses() {
    if (const char *address = std::getenv(AddressVariable))
        return address;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime == '/' ? std::string("unix:path=") + runtime + "/bus" : "";
}

enum class Connection { Made, Refused, Stalled };

// Connects without waiting; a socket whose queue of connections is full stalls.
Connection connectTo(const LocalBusSocket &socket, const FileDescriptor &fd) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = socket.abstract ? 1 : 0;
    if (socket.name.empty() || offset + socket.name.size() >= sizeof address.sun_path)
        return Connection::Refused;
    std::memcpy(address.sun_path + offset, socket.name.data(), socket.name.size());
    const auto length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + socket.name.size() + !socket.abstract);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr *>(&address), length) == 0)
        return Connection::Made;
    return errno == EAGAIN || errno == EINPROGRESS ? Connection::Stalled : Connection::Refused;
}

// Whether the bus at the socket answers within the time: the client's first bytes of the
// D-Bus handshake (a zero byte, then a request for the ways to authenticate) get a line back
// from any bus that runs; the connection is dropped after it.
std::optional<bool> answers(const LocalBusSocket &socket, std::chrono::milliseconds wait) {
    const FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        return std::nullopt;
    switch (connectTo(socket, fd)) {
    case Connection::Refused:
        return std::nullopt;
    case Connection::Stalled:
        return false;
    case Connection::Made:
        break;
    }
    static constexpr char Hello[] = "\0AUTH\r\n";
    if (::send(fd.get(), Hello, sizeof Hello - 1, MSG_NOSIGNAL) != ssize_t(sizeof Hello - 1))
        return std::nullopt;
    pollfd reply{fd.get(), POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(&reply, 1, int(std::max<long long>(left.count(), 0)));
        if (ready > 0)
            return true; // an answer, or the bus hung up: either way nothing waits for it
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return std::nullopt;
    }
}

} // namespace

std::optional<LocalBusSocket> LocalSocketOf(std::string_view address) {
    if (!address.starts_with("unix:"))
        return std::nullopt;
    address.remove_prefix(5);
    while (!address.empty()) {
        const std::size_t comma = address.find(',');
        const std::string_view pair = address.substr(0, comma);
        address = comma == std::string_view::npos ? std::string_view() : address.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = pair.substr(0, equals);
        if (key != "path" && key != "abstract")
            continue;
        std::optional<std::string> name = unescaped(pair.substr(equals + 1));
        if (!name || name->empty())
            return std::nullopt;
        return LocalBusSocket{std::move(*name), key == "abstract"};
    }
    return std::nullopt;
}

bool SessionBusHangs(std::chrono::milliseconds wait) {
    const std::string addresses = sessionBusAddresses();
    // D-Bus takes the first address it can connect to.
    for (std::string_view rest = addresses; !rest.empty();) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view entry = rest.substr(0, semicolon);
        rest =
            semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
        if (entry.empty())
            continue;
        const std::optional<LocalBusSocket> socket = LocalSocketOf(entry);
        if (!socket)
            return false;
        if (const std::optional<bool> answered = answers(*socket, wait))
            return !*answered;
    }
    return false;
}

void LeaveSessionBus() {
    std::fprintf(stderr, "dorun: der Sitzungsbus antwortet nicht (%s); es geht ohne ihn weiter\n",
                 sessionBusAddresses().c_str());
    ::setenv(AddressVariable, NoBus, 1);
}

} // namespace dorun::ui
