// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

namespace dorun::testing {

// A QByteArray column of a test table as the model's text: the same bytes, UTF-8.
inline std::string text(const QByteArray &bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The texts of the program's error boxes (caption "Dorun") a recorder has seen, in order.
inline QStringList errorTexts(const RecordingMessageBoxes &boxes) {
    QStringList texts;
    for (const ShownMessage &box : boxes.shown) {
        if (box.kind == MessageKind::Error && box.caption == "Dorun")
            texts << QString::fromStdString(box.text);
    }
    return texts;
}

} // namespace dorun::testing
