// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace dorun::ui {

// Gives a control the automatic drag mode: a press (or double click) of the left mouse button
// on it starts a drag at once, instead of what the control would do with the press (placing
// the caret, selecting). The drag carries no data, so no window accepts a drop and releasing
// the button ends it without effect. For a scroll area (a text box) this holds for its
// viewport, where the text is; its scroll bars work as usual.
void SetAutomaticDragMode(QWidget *control);

} // namespace dorun::ui
