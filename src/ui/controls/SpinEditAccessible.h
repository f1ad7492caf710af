// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/controls/AccessibleLineEdit.h"

namespace dorun::ui {

class SpinEdit;

// What assistive tools see of a spin field: a spin button whose value is the text's whole
// number, with the field's text, caret and selection. A plain edit field would be presented
// as text, and a screen reader would not say the values the buttons and keys step to.
class SpinEditAccessible : public AccessibleLineEdit, public QAccessibleValueInterface {
  public:
    explicit SpinEditAccessible(SpinEdit *edit);

    void *interface_cast(QAccessible::InterfaceType t) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

  private:
    SpinEdit *spinEdit() const;
};

// Makes spin fields use SpinEditAccessible. Once per program; the spin field asks for it
// before its first interface is made.
void InstallSpinEditAccessibles();

// Tells assistive tools the value a spin field was stepped to.
void ReportSpinValue(SpinEdit *edit);

} // namespace dorun::ui
