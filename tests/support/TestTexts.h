// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

namespace dorun::testing {

// A QByteArray column of a test table as the model's text: the same bytes.
inline std::string bytes(const QByteArray &data) {
    return {data.constData(), std::size_t(data.size())};
}

// The model's text as a QByteArray, for QCOMPARE.
inline QByteArray qbytes(const std::string &data) {
    return QByteArray(data.data(), qsizetype(data.size()));
}

// The message of the Error the call raises, or a marker when it raises none.
template <class Error, class Call> QByteArray errorOf(Call call) {
    try {
        call();
    } catch (const Error &error) {
        return error.what();
    }
    return "<kein Fehler>";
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
