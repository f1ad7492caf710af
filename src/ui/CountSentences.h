// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/PersonRows.h"

#include <QString>

#include <vector>

namespace dorun::ui {

// The shown rows of counts as sentences, the way the window reads them, for a screen reader to
// say in one go: "Wir sind heute 8830 Tage verheiratet. Anna ist heute 23409 Tage alt."
// Each row is its caption, its count as shown (without the blank in front) and its unit;
// hidden rows are left out.
QString CountSentences(const std::vector<PersonRowControls<QWidget>> &rows);

} // namespace dorun::ui
