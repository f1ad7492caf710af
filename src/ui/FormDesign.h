// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>

#include <optional>

class QWidget;

namespace dorun::ui {

// The .ui forms keep what Designer cannot express as dynamic properties.
//
// On the window:
//   stayOnTop         (bool)  the window stays above other windows
//   designedPosition  (point) where the window comes up the first time; without it, centred
// On a control (its children inherit colours and background):
//   fontPixelSize     (number) character height in pixels
//   textColor         (color)  a fixed text colour; plain text needs none, it follows the
//                              window's palette
//   backgroundColor   (color)  the control paints its background in it
//   autoSize          (bool)   a label sized to its text
//
// The client size is the .ui form's own geometry.

// Gives a window set up from its .ui form a close box only, its stacking, a fixed client size,
// the button face as background, and every control its design properties but autoSize.
void applyFormDesign(QWidget *window);

// Sizes the window's autoSize labels to their texts. Measuring a text loads its font and
// shapes the text, work a window that is never shown need not do: a window calls this when it
// is first shown.
void sizeControlsToText(QWidget *window);

// The window's designed place, none for a window that is centred.
std::optional<QPoint> designedPosition(const QWidget *window);

} // namespace dorun::ui
