// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/MessageBoxes.h"

#include <QObject>
#include <QTimer>

#include <chrono>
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
// exception ever reaches Qt's event loop. There are two ways in, and every handler takes one:
// a handler of a signal is connected with connectGuarded (a call the event loop makes later
// goes through runGuardedLater); any other (an event function such as a key press, an event
// filter or a close; a creation handler) runs its body in Guarded. Nothing in the program
// connects a signal, starts a single-shot timer or queues a call any other way: the test
// tree/guarded_connections finds every other way in the sources.
template <class Handler> void Guarded(Handler &&handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ReportEscapedFailure();
    }
}

namespace detail {

// One step of a connected handler, given what it takes after the receiver: the signal's values,
// else the sender, else nothing; or, a function of no object (such as QCoreApplication::quit),
// nothing at all.
template <class Step, class Receiver, class Sender, class... Values>
void runStep(const Step &step, Receiver *receiver, Sender *sender, const Values &...values) {
    if constexpr (sizeof...(Values) > 0 &&
                  std::is_invocable_v<const Step &, Receiver *, const Values &...>) {
        std::invoke(step, receiver, values...);
    } else if constexpr (std::is_invocable_v<const Step &, Receiver *, Sender *>) {
        std::invoke(step, receiver, sender);
    } else if constexpr (std::is_invocable_v<const Step &, Receiver *>) {
        std::invoke(step, receiver);
    } else {
        std::invoke(step);
    }
}

} // namespace detail

// Connects a signal to a handler of the receiver, entered through the guard:
//   connectGuarded(Fertig, &QPushButton::clicked, this, &TForm2::FertigClick);
// The handler is a member function of the receiver, or a function that takes the receiver
// first. After the receiver it takes the signal's values, or the sender (a handler that tells
// senders apart), or nothing. Further steps run after it, in order and within the same guard,
// so a failing step ends the handler there and the steps after it do not run:
//   connectGuarded(BtnMonatPlus, &QPushButton::clicked, this, &TForm2::BtnMonatPlusClick,
//                  &TForm2::announceDate);
template <class Sender, class Signal, class Receiver, class Handler, class... Steps>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver,
                                       Handler handler, Steps... steps) {
    return QObject::connect(sender, signal, receiver,
                            [sender, receiver, handler, steps...](const auto &...values) {
                                Guarded([&] {
                                    detail::runStep(handler, receiver, sender, values...);
                                    (detail::runStep(steps, receiver, sender, values...), ...);
                                });
                            });
}

// Runs the handler, entered through the guard, from the event loop: after the given time, or
// (no time given) once the events already queued have been handled. Nothing runs when the
// context object is gone by then.
template <class Handler>
void runGuardedLater(QObject *context, Handler handler, std::chrono::milliseconds after = {}) {
    QTimer::singleShot(after, context, [handler] { Guarded(handler); });
}

} // namespace dorun::ui
