// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/FileStamp.h"
#include "household/Settings.h"

#include <QPoint>

namespace dorun::ui {

// What a window asks of the program: the way to another window, and the settings read into
// the windows. A window knows none of the others; this unit (with the start-up, which creates
// them) is the one place that knows all four.

// The navigation table: every way between the windows, one function for each trigger. Each
// runs its steps in order; a failing step ends it there.

// The main window's "Ist ja fein!" and Escape: closing the main window ends the program.
void EndProgram();
// The main window's "Individuell": the main window becomes an ordinary window for the rest of
// the run and is hidden; the calculator comes up.
void ShowCalculator();
// "Info" in the main window or in the calculator: that window is hidden, the info window
// comes up.
void ShowInfoFromMainWindow();
void ShowInfoFromCalculator();
// The calculator's "Fertig": closes the calculator (its close handler shows the main
// window), then the main window: the program ends.
void EndProgramFromCalculator();
// The calculator's close handler: the main window comes back (the calculator is hidden after).
void BackFromCalculator();
// The calculator's "Einstellungen": the settings window comes up beside the calculator.
void ShowSettings();
// The settings window's "Abbruch": re-centres the calculator and closes the settings window.
void LeaveSettings();
// The info window's "OK": closes the info window, then shows the main window.
void CloseInfo();
// The info window's close handler: the main window comes back and the calculator is closed.
void BackFromInfo();

// The settings flow.

// Brings the calendar file in line with the settings file, then reads the settings file into
// Haushalt, writes the names into the main and calculator windows, and runs the anniversary
// reminder when it is on. Fails on the first failing step of the reading.
void LoadSettings();
// The settings file as LoadSettings last found it: the state Haushalt was read from.
const FileStamp &HaushaltSource();
// Names and row visibility of the four persons in the main and calculator windows.
void ApplyNames();
// The settings window's "Speichern" once its entries are checked: writes them to the file,
// reloads the file (LoadSettings), re-centres the calculator and closes the settings window.
void SaveSettings(const SettingsValues &values);
// The calculator's place, which the settings save with their own.
QPoint CalculatorPlace();

} // namespace dorun::ui
