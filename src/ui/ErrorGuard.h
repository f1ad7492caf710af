// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/MessageBoxes.h"

#include <QObject>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace dorun::ui {

// The program's title: the caption of its error boxes and of its task-bar entry.
inline constexpr const char *ProgramTitle = "Dorun";

// Where every box of the program goes. The program installs boxes that show QMessageBox;
// tests install a recorder. Must be set before the first window is created.
void SetMessageBoxes(MessageBoxes *boxes);
MessageBoxes &CurrentMessageBoxes();

// Shows the error box: caption "Dorun", stop icon, the message followed by a full stop.
void ShowError(const std::string &message);

// Reports a failure that escaped a handler. Called only from Guarded.
void ReportEscapedFailure() noexcept;

// Every handler is entered through this guard: a failure that escapes the handler ends it
// there, is shown in the error box, and the program goes on with the next event. No
// exception ever reaches Qt's event loop.
template <class Handler> void Guarded(Handler &&handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ReportEscapedFailure();
    }
}

// Connects a signal to a handler of the receiver, entered through the guard:
//   connectGuarded(Fertig, &QPushButton::clicked, this, &TForm2::FertigClick);
// A handler that tells senders apart takes the sender as its one parameter.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver,
                                       Handler handler) {
    return QObject::connect(sender, signal, receiver, [sender, receiver, handler] {
        Guarded([&] {
            if constexpr (std::is_invocable_v<Handler, Receiver *, Sender *>) {
                std::invoke(handler, receiver, sender);
            } else {
                std::invoke(handler, receiver);
            }
        });
    });
}

} // namespace dorun::ui
