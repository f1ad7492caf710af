// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Program.h"

#include "ui/Berechng.h"
#include "ui/Einstell.h"
#include "ui/ErrorGuard.h"
#include "ui/Info.h"
#include "ui/Main.h"
#include "ui/QtMessageBoxes.h"
#include "ui/SettingsLocation.h"
#include "ui/controls/AccessibleLineEdit.h"
#include "ui/controls/BitBtn.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

// The pictures live in this static library; the linker keeps their registration only when
// it is referenced.
static void registerPictures() { Q_INIT_RESOURCE(dorun); }

namespace dorun::ui {

void CreateWindows(MessageBoxes &boxes, std::filesystem::path settingsFile) {
    registerPictures();
    InstallAccessibleLineEdits();
    SetMessageBoxes(&boxes);
    SetSettingsFile(std::move(settingsFile));
    Form1 = new TForm1;
    // LoadSettings in the creation handler writes into this window through Form2.
    Form2 = new TForm2;
    Guarded([] { Form2->FormCreate(); });
    Form3 = new TForm3;
    InfoBox = new TInfoBox;
    Guarded([] { InfoBox->FormCreate(); });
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
    // The sizes of the window icon, drawn at build time: title bar and task bar at single and
    // double scale. A task switcher that shows it larger takes the icon theme's picture named
    // by the launcher entry, which the window's class leads it to.
    QIcon icon;
    for (int size : {16, 32, 64})
        icon.addPixmap(SvgPixmap(QStringLiteral(":/pictures/dorun.svg"), QSize(size, size), 1.0));
    return icon;
}

void PreferX11Platform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const bool waylandSession =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    // Elsewhere Qt's own choice is X11 already.
    if (waylandSession)
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

bool LoadQtTranslations(QCoreApplication &app) {
    // Only qtbase: the qt_de catalogue would load the catalogues of every Qt module.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_de"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return app.installTranslator(translator);
}

int RunProgram(QApplication &app) {
    LoadQtTranslations(app);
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
