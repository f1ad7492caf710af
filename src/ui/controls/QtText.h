// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <string>

namespace dorun::ui {

// The model's texts are UTF-8 strings; the controls take and give Qt's.
inline QString qText(const std::string &text) { return QString::fromStdString(text); }
inline std::string stdText(const QString &text) { return text.toStdString(); }

} // namespace dorun::ui
