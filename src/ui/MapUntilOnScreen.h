// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace dorun::ui {

// Asks the window system once more to map the window while it has not come on the screen
// after being shown: every few seconds from each show until its first exposure, its hiding or
// its minimizing. A window manager that is taking over the screen can leave a map request
// unanswered: openbox reads the requests that arrive while it starts, and those still queued
// when it begins to wait for events stay unanswered until some other request reaches it. The
// window would then stay off the screen, the program waiting for the user, who sees nothing.
// The request goes to the X server directly, so a window need not be hidden for it and a modal
// box in its own event loop is covered as well. Only under X11; elsewhere nothing is done.
// Called once for each window.
void MapAgainUntilOnScreen(QWidget *window);

} // namespace dorun::ui
