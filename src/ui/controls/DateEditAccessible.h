// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/controls/AccessibleLineEdit.h"

namespace dorun::ui {

class DateEdit;
class DateDropDown;

// What assistive tools see of a date field: an edit field that has a pop-up, and while its
// month calendar is dropped down, that calendar as its last child, expanded. The drop-down is
// a window of its own, which Qt leaves out of the program's windows: without this, a screen
// reader would neither find it nor follow the focus into it. Its description ends with the key
// that drops the calendar down.
class DateEditAccessible : public AccessibleLineEdit {
  public:
    explicit DateEditAccessible(DateEdit *edit);

    QString text(QAccessible::Text t) const override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessible::State state() const override;

  private:
    DateEdit *dateEdit() const;
    QAccessibleInterface *dropDownInterface() const;
};

// The dropped-down calendar: a dialog named "Kalender" inside its date field, holding the
// heading, the buttons and the month grid.
class DateDropDownAccessible : public QAccessibleWidget {
  public:
    explicit DateDropDownAccessible(DateDropDown *dropDown);

    QAccessibleInterface *parent() const override;
    QAccessible::State state() const override;
};

// Makes date fields and their drop-downs use the interfaces above. Once per program; the
// date field asks for it before its first interface is made.
void InstallDateEditAccessibles();

// Tells assistive tools that a date field's drop-down has opened or closed.
void ReportDropDownToggled(DateEdit *edit);

} // namespace dorun::ui
