// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace dorun::ui {

// Shows where the keyboard focus is in every window of the program, under every style and
// colour scheme: a ring two pixels wide around the focused control, in the window's text colour
// (or black or white, whichever stands out from the window where the scheme pairs them badly),
// over whatever lies there. Some styles show the focus hardly
// at all (a focus frame in nearly the button's colour, none on a multi-line text). Once per
// program, before the first window is made.
void ShowFocusRings();

} // namespace dorun::ui
