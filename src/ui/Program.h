// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/FileStamp.h"
#include "household/MessageBoxes.h"
#include "household/Settings.h"

#include <QIcon>
#include <QObject>

#include <filesystem>
#include <optional>

class QApplication;
class QCoreApplication;

namespace dorun::ui {

class TForm1;
class TForm2;
class TForm3;
class TInfoBox;

// The program: owns the four windows and decides where each of their requests leads (the
// navigation table, one list of connections in Program.cpp), and reads and writes the settings
// for them into Haushalt. A window knows none of the others.
class Program : public QObject {
    Q_OBJECT
  public:
    // Start-up: installs the boxes, creates the four windows and connects them, reads the
    // settings file into Haushalt and the windows and reminds of the anniversary when that is
    // on, unless startupReminder is false (the notification at login has just said it). Every
    // box of the start-up comes before any window is on the screen. The calendar file, when one
    // is given, is kept equal to the calendar of the settings file at every reading of it.
    Program(MessageBoxes &boxes, std::filesystem::path settingsFile,
            std::filesystem::path calendarFile = {}, bool startupReminder = true);
    // Destroys the four windows (the end of the program, and between tests).
    ~Program() override;
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // The start of the event loop: the main window comes up.
    void ShowMainWindow();

    // Reads the settings file again after a change from outside (the program watches it) and
    // shows it in the main window, the calculator and an open settings window, which merges
    // it with what the user has typed there. No box: a file that cannot be read leaves the
    // windows as they are, and the next save asks before it overwrites it.
    void reloadSettings();
    // Names and row visibility of the four persons in the main and calculator windows.
    void ApplyNames();

  private:
    // The boxes are installed before the first window is created: declared first, this comes
    // first.
    struct BoxesInstalled {
        explicit BoxesInstalled(MessageBoxes &boxes);
    } boxesInstalled_;
    const std::filesystem::path settingsFile_;
    const std::filesystem::path calendarFile_;

  public:
    // The four windows in their order of creation, owned by the program.
    TForm1 *const Form1;
    TForm2 *const Form2;
    TForm3 *const Form3;
    TInfoBox *const InfoBox;

  private:
    // The navigation table: every way between the windows.
    void connectWindows();

    // The steps of the navigation table, one for each request. Each runs its steps in order; a
    // failing step ends it there.
    void EndProgram();
    void ShowCalculator();
    void ShowInfoFromMainWindow();
    void ShowInfoFromCalculator();
    void EndProgramFromCalculator();
    void BackFromCalculator();
    void ShowSettings();
    void FillSettings();
    void SaveSettings(const SettingsValues &values);
    std::optional<SettingsValues> mergedWithOutside(const SettingsValues &values);
    void LeaveSettings();
    void CloseInfo();
    void BackFromInfo();

    // The settings: read in one place at start-up and after a save, with their boxes (a reload
    // reads them all or nothing, without a box); the calendar file follows them there and on a
    // reload.
    void readSettings(MessageBoxes &boxes);
    void keepCalendarCurrent();
    // At start-up: reads the settings with their warning, then the reminder when it is on.
    void LoadSettings();
    // What follows a save, in order.
    void afterSave();

    // The state of the file Haushalt was last read from.
    FileStamp haushaltSource_;
    // The state of the file the settings window's entries came from, or last took in.
    FileStamp settingsWindowSource_;
    // A reload waits for an open box to close.
    bool reloadWaiting_ = false;
};

// The program's icon at the sizes of a window icon: 16, 32 and 64 pixels.
QIcon ProgramIcon();

// Before the application object: on X11, repaints go to the X server through the connection,
// not through shared memory. The windows repaint small areas every second or two (the blinking
// count, the hearts), and over shared memory Qt waits for the server before it paints into the
// memory again: a round trip per repaint, for a few hundred pixels.
void RepaintThroughTheConnection();
// Qt's own texts (the edit fields' context menu, the boxes' buttons) in German whatever the
// user's locale, from qtbase_de; without that catalogue they stay English. The catalogue is
// read when Qt first asks for one of its texts: a run that shows none of them (most runs show
// none before the user opens a context menu) never maps the file. True if the catalogue is
// there.
bool LoadQtTranslations(QCoreApplication &app);

// The whole program on an application object: start-up, event loop, end.
int RunProgram(QApplication &app, bool startupReminder);

} // namespace dorun::ui
