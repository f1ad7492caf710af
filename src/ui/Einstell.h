// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/FileStamp.h"
#include "household/Settings.h"
#include "ui/Form.h"
#include "ui/controls/DateEdit.h"
#include "ui/controls/SpinEdit.h"
#include "ui_Einstell.h"

#include <array>

namespace dorun::ui {

// The settings window: names, dates and the anniversary reminder of the household. Opened
// beside the calculator; it refills itself from Haushalt and takes its saved place each time
// it is opened, and "Speichern" writes the file, reloads it and closes the window.
class TForm3 : public Form, public Ui::TForm3 {
    Q_OBJECT
  public:
    explicit TForm3(QWidget *parent = nullptr);

    // The birth-date fields of person 1..4.
    std::array<DateEdit *, 4> BirthDateFields() const;
    std::array<QLineEdit *, 4> NameFields() const;

    void HochWarnenClick();
    // "Speichern": checks, writes all keys at once, reloads, re-centres the calculator and
    // closes. A failing check writes nothing and leaves the window open as it is. Where the
    // file has changed since the window was filled, it asks first; "Nein" writes nothing and
    // leaves the window open as it is.
    void BitBtn1Click();
    // "Abbruch": re-centres the calculator and closes without writing.
    void BitBtn2Click();

    void setVisible(bool visible) override;

  protected:
    // Refills the window from the file and Haushalt when the window is opened; coming back to
    // it from another window keeps what the user has typed.
    void FormActivate() override;
    // Enter that no control has used presses "Speichern", the window's default button.
    void keyPressEvent(QKeyEvent *event) override;

  private:
    SettingsValues enteredValues() const;
    // The place saved in the file, as far as it is saved; else the window stays where it
    // opens.
    void moveToSavedPlace();

    // The state of the file that the window's entries came from.
    FileStamp filledFrom_;
    // Set while the window is being shown: its activation then refills it.
    bool opening_ = false;
};

extern TForm3 *Form3;

// Couples the lead days to the check box: with the reminder off they cannot be changed.
void UpdateVorausEnabled();

} // namespace dorun::ui
