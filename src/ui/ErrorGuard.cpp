// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ErrorGuard.h"

#include <cassert>
#include <cstdio>
#include <exception>

namespace dorun::ui {

namespace {
MessageBoxes *currentBoxes = nullptr;
} // namespace

void SetMessageBoxes(MessageBoxes *boxes) { currentBoxes = boxes; }

MessageBoxes &CurrentMessageBoxes() {
    assert(currentBoxes && "SetMessageBoxes must run before any window exists");
    return *currentBoxes;
}

void ShowError(const std::string &message) {
    CurrentMessageBoxes().show(MessageKind::Error, ProgramTitle, message + ".");
}

void ReportEscapedFailure() noexcept {
    try {
        try {
            throw;
        } catch (const std::exception &failure) {
            ShowError(failure.what());
        }
    } catch (...) {
        // Two failures end here: one that is no std::exception (nothing of ours throws such a
        // thing, but a library might) and has no message to show, and the box itself failing
        // (out of memory, say). Either way the program must go on with the next event.
        std::fputs("dorun: a failure could not be reported\n", stderr);
    }
}

} // namespace dorun::ui
