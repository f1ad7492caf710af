// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/CountSentences.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace dorun::ui {

namespace {

// A control that is neither a label nor a line edit yields an empty text, so its sentence keeps
// only the caption and the unit.
QString shownText(const QWidget *control) {
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(control))
        return field->text();
    return {};
}

} // namespace

QString CountSentences(const std::vector<PersonRowControls<QWidget>> &rows) {
    QStringList sentences;
    for (const PersonRowControls<QWidget> &row : rows) {
        // Only the caption decides whether a row is left out.
        if (row.name->isHidden())
            continue;
        // A field holding " 8830" gives "8830" after trimming, between the caption and the unit.
        sentences << row.name->text() + u' ' + shownText(row.count).trimmed() + u' ' +
                         row.unit->text() + u'.';
    }
    return sentences.join(u' ');
}

} // namespace dorun::ui
