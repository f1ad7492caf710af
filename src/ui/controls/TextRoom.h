// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>

#include <optional>

class QLineEdit;

namespace dorun::ui {

// The room a one-line field gives its text, the same under every style. The fields have the
// fixed sizes of their windows, made for a thin frame; a style with wide inner margins
// (Adwaita) would scroll a value that fits elsewhere, and cut off its first digits. The field
// keeps its text at most a thin frame's width inside its edges, whatever the style draws
// there, plus what the control reserves for buttons of its own. Kept up to date when the
// field's size, font or style changes. Fusion draws as before. Without
// reserved margins, those reserved before are kept.
void KeepTextRoom(QLineEdit *field, std::optional<QMargins> reserved = std::nullopt);

} // namespace dorun::ui
