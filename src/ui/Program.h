// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/MessageBoxes.h"

#include <QIcon>

#include <filesystem>

class QApplication;
class QCoreApplication;

namespace dorun::ui {

// Start-up: installs the boxes and the settings file, then creates the four windows in their
// order (Form1, Form2 with its creation handler, Form3, InfoBox with its own). Every box
// LoadSettings shows comes before any window is on the screen.
void CreateWindows(MessageBoxes &boxes, std::filesystem::path settingsFile);
// The start of the event loop: the main window comes up.
void ShowMainWindow();
// Destroys the four windows (the end of the program, and between tests).
void DiscardWindows();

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
int RunProgram(QApplication &app);

} // namespace dorun::ui
