// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/Haushalt.h"
#include "ui/controls/QtText.h"

#include <QLabel>

#include <array>

namespace dorun::ui {

// The three controls of a person's row in the main and the calculator window: the name, the
// count (a label in the one, a field in the other) and the unit.
template <class CountControl> struct PersonRowControls {
    QLabel *name;
    CountControl *count;
    QLabel *unit;

    // Any row is a row of plain controls, as the count sentences read them.
    operator PersonRowControls<QWidget>() const { return {name, count, unit}; }

    // The row of an absent person is hidden whole.
    void setShown(bool shown) const {
        name->setHidden(!shown);
        count->setHidden(!shown);
        unit->setHidden(!shown);
    }
};

// The rows of persons 1..4, in this order.
template <class CountControl>
using PersonRows = std::array<PersonRowControls<CountControl>, PersonCount>;

// Writes each person's name from Haushalt with the window's words after it and hides the rows
// of absent persons.
template <class CountControl>
void ShowNames(const PersonRows<CountControl> &rows, const char *words) {
    for (int person = 1; person <= PersonCount; ++person) {
        const std::string &name = PersonName(Haushalt, person);
        rows[person - 1].name->setText(qText(name) + QLatin1String(words));
        rows[person - 1].setShown(!name.empty());
    }
}

} // namespace dorun::ui
