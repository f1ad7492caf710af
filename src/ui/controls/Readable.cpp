// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/Readable.h"

#include <algorithm>
#include <cmath>

namespace dorun::ui {

namespace {

// WCAG 2 relative luminance.
double luminance(const QColor &colour) {
    // Turns an sRGB component in 0..1 into linear light. Values up to 0.03928 are on the straight
    // part of the curve.
    const auto linear = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b) {
    const double first = luminance(a);
    const double second = luminance(b);
    // Lighter over darker, each plus 0.05. Black on white gives (1 + 0.05) / (0 + 0.05) = 21, and
    // two equal colours give 1.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor ReadableOn(const QColor &background, const QColor &preferred) {
    if (ContrastRatio(preferred, background) >= 4.5)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On white, black reaches 21 and white 1, so black wins. A tie also goes to black.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

} // namespace dorun::ui
