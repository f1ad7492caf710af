// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

namespace dorun::ui {

// The WCAG 2 contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor &a, const QColor &b);

// The preferred colour for something drawn on the background, unless it stands out less than
// 4.5:1 there (as some schemes pair their colours): then black or white, whichever stands out
// more.
QColor ReadableOn(const QColor &background, const QColor &preferred);

} // namespace dorun::ui
