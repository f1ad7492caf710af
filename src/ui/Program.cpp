// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Program.h"

#include "ui/Berechng.h"
#include "ui/Einstell.h"
#include "ui/ErrorGuard.h"
#include "ui/Info.h"
#include "ui/Main.h"
#include "ui/QtMessageBoxes.h"
#include "ui/controls/BitBtn.h"

#include <QApplication>

// The pictures live in this static library; the linker keeps their registration only when
// it is referenced.
static void registerPictures() { Q_INIT_RESOURCE(dorun); }

namespace dorun::ui {

void CreateWindows(MessageBoxes &boxes, std::filesystem::path settingsFile) {
    registerPictures();
    SetMessageBoxes(&boxes);
    SetSettingsFile(std::move(settingsFile));
    Form1 = new TForm1;
    // LoadSettings in the creation handler writes into this window through Form2.
    Form2 = new TForm2;
    Guarded([] { Form2->FormCreate(); });
    Form3 = new TForm3;
    InfoBox = new TInfoBox;
}

void ShowMainWindow() { Form1->ShowForm(); }

void DiscardWindows() {
    delete InfoBox;
    InfoBox = nullptr;
    delete Form3;
    Form3 = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
}

QIcon ProgramIcon() {
    registerPictures();
    // Drawn by Qt's SVG icon engine at the sizes asked for, when they are asked for.
    return QIcon(QStringLiteral(":/pictures/dorun.svg"));
}

int RunProgram(QApplication &app) {
    // Only closing the main window ends the program.
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(ProgramIcon());

    QtMessageBoxes boxes;
    CreateWindows(boxes, UserSettingsFile());
    ShowMainWindow();
    const int result = app.exec();
    DiscardWindows();
    return result;
}

} // namespace dorun::ui
