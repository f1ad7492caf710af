// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/controls/AccessibleLineEdit.h"

namespace dorun::ui {

class SpinEdit;

// What assistive tools see of a spin field: a spin button whose value is the text's whole
// number, with the field's text, caret and selection. A plain edit field would be presented
// as text, and a screen reader would not say the values the buttons and keys step to.
// The text is given as the right-aligned field shows it, without its leading blanks (a
// screen reader would put them between the field's name and its number). An emptied field,
// which no save takes, is said to be empty: its description is "leer", and its text a single
// blank, since a screen reader would read the value of an empty one, 0.
class SpinEditAccessible : public AccessibleLineEdit, public QAccessibleValueInterface {
  public:
    explicit SpinEditAccessible(SpinEdit *edit);

    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

  protected:
    QString presentedText() const override;
    int presentedStart() const override;

  private:
    SpinEdit *spinEdit() const;
};

// Makes spin fields use SpinEditAccessible. Once per program; the spin field asks for it
// before its first interface is made.
void InstallSpinEditAccessibles();

// Holds back every report to assistive tools while it lives: a step rewrites the field's text,
// and Qt's own reports of the new text, the moved caret and the dropped selection would have a
// screen reader say the new number once more after the value change.
class QuietReports {
  public:
    QuietReports();
    ~QuietReports();
    QuietReports(const QuietReports &) = delete;
    QuietReports &operator=(const QuietReports &) = delete;

  private:
    QAccessible::UpdateHandler previous_;
};

// Tells assistive tools the value a spin field was stepped to.
void ReportSpinValue(SpinEdit *edit);

} // namespace dorun::ui
