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
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <mutex>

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

namespace {

// A catalogue read at the first text asked of it. Qt may ask from any thread.
class CatalogueOnDemand : public QTranslator {
  public:
    CatalogueOnDemand(QString file, QObject *parent)
        : QTranslator(parent), file_(std::move(file)) {}

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override {
        std::call_once(read_, [this] {
            // Unreadable, it leaves Qt's texts English, as a missing catalogue does.
            if (!catalogue_.load(file_))
                qWarning("Cannot read Qt's German texts from %s", qUtf8Printable(file_));
        });
        return catalogue_.translate(context, sourceText, disambiguation, n);
    }
    // The catalogue is there, though not yet read.
    bool isEmpty() const override { return false; }

  private:
    const QString file_;
    mutable std::once_flag read_;
    mutable QTranslator catalogue_;
};

} // namespace

void RepaintThroughTheConnection() { qputenv("QT_XCB_NO_MITSHM", "1"); }

bool LoadQtTranslations(QCoreApplication &app) {
    // Only qtbase: the qt_de catalogue would load the catalogues of every Qt module.
    const QString file =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
    if (!QFileInfo(file).isFile())
        return false;
    // German reads from left to right. Set, the direction is not looked up in the catalogue
    // when it is installed, which would read the catalogue at once.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    return app.installTranslator(new CatalogueOnDemand(file, &app));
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
