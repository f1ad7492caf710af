// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/Haushalt.h"
#include "household/Settings.h"
#include "household/SettingsMerge.h"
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
    // The settings file, changed from outside while the window is open, holds these values (as
    // the window is filled with them): each field the user has not changed shows the file's
    // value at once; a field changed here keeps what was typed.
    void takeOutsideValues(const SettingsValues &outside);
    // What the entries stand on: the values they were filled with or took from the file, but
    // for the fields changed on both sides, which keep their old value (see MergeSettings).
    const SettingsValues &mergeBase() const { return mergeBase_; }
    // The file's values as the window last took them.
    const SettingsValues &outsideValues() const { return outside_; }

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
    // Shows the values in the fields whose entry differs from them.
    void showEntries(const SettingsValues &values);

    SettingsValues mergeBase_;
    SettingsValues outside_;

    // Set while the window is being shown: its activation then asks to be filled.
    bool opening_ = false;
};

} // namespace dorun::ui
