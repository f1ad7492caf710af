// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/Haushalt.h"
#include "household/Settings.h"
#include "ui/Form.h"
#include "ui/controls/DateEdit.h"
#include "ui/controls/SpinEdit.h"
#include "ui_Einstell.h"

#include <array>

namespace dorun::ui {

// The settings window: names, dates and the anniversary reminder of the household. Opened
// beside the calculator; each time it is opened it asks to be filled (opening), and it hands
// checked entries over on "Speichern" (settingsSaved).
class TForm3 : public Form, public Ui::TForm3 {
    Q_OBJECT
  public:
    explicit TForm3(QWidget *parent = nullptr);

    // The birth-date fields of person 1..4.
    std::array<DateEdit *, 4> BirthDateFields() const;
    std::array<QLineEdit *, 4> NameFields() const;

    // To be called while the window is being opened: moves it to its saved place, as far as
    // that is saved (else it stays where it opens), and fills the entries from the household.
    void fill(const THaushalt &household, WindowPos savedPlace);

    void HochWarnenClick();
    // "Speichern": checks the entries and hands them over. A failing check hands nothing over
    // and leaves the window open as it is.
    void BitBtn1Click();
    // "Abbruch".
    void BitBtn2Click();
    // Couples the lead days to the check box: with the reminder off they cannot be changed.
    void UpdateVorausEnabled();

    void setVisible(bool visible) override;

  signals:
    // The window is being opened: fill it now. Coming back to it from another window keeps
    // what the user has typed and asks nothing.
    void opening();
    // "Speichern" with checked entries; the calculator's place is not among them.
    void settingsSaved(const SettingsValues &values);
    // "Abbruch".
    void cancelRequested();

  protected:
    // Asks to be filled when the window is being opened.
    void FormActivate() override;
    // Enter that no control has used presses "Speichern", the window's default button.
    void keyPressEvent(QKeyEvent *event) override;

  private:
    SettingsValues enteredValues() const;

    // Set while the window is being shown: its activation then asks to be filled.
    bool opening_ = false;
};

} // namespace dorun::ui
