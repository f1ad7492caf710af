// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/MessageBoxes.h"

#include <QIcon>

#include <filesystem>

class QApplication;

namespace dorun::ui {

// Start-up: installs the boxes and the settings file, then creates the four windows in their
// order (Form1, Form2 with its creation handler, Form3, InfoBox). Every box LoadSettings
// shows comes before any window is on the screen.
void CreateWindows(MessageBoxes &boxes, std::filesystem::path settingsFile);
// The start of the event loop: the main window comes up.
void ShowMainWindow();
// Destroys the four windows (the end of the program, and between tests).
void DiscardWindows();

// The program's icon, drawn from its SVG at the usual sizes.
QIcon ProgramIcon();

// The whole program on an application object: start-up, event loop, end.
int RunProgram(QApplication &app);

} // namespace dorun::ui
