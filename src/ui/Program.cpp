// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Program.h"

#include "household/Calendar.h"
#include "household/Haushalt.h"
#include "household/Reminder.h"
#include "household/SettingsMerge.h"
#include "household/UserFolders.h"
#include "ui/Berechng.h"
#include "ui/Einstell.h"
#include "ui/ErrorGuard.h"
#include "ui/Info.h"
#include "ui/Main.h"
#include "ui/QtMessageBoxes.h"
#include "ui/SettingsWatch.h"
#include "ui/controls/BitBtn.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QTranslator>

#include <mutex>
#include <utility>

// The pictures live in this static library; the linker keeps their registration only when
// it is referenced.
static void registerPictures() { Q_INIT_RESOURCE(dorun); }

namespace dorun::ui {

namespace {

// WriteSettings under the busy cursor: the save may wait seconds for another program's save,
// and for a slow disk.
bool writeWithBusyCursor(const std::filesystem::path &file, const SettingsValues &values,
                         FileStamp &expected) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    return WriteSettings(file, values, &expected);
}

// How often a reload waiting for a box to close looks again.
constexpr std::chrono::milliseconds ReloadAfterBoxMs{500};

} // namespace

Program::BoxesInstalled::BoxesInstalled(MessageBoxes &boxes) { SetMessageBoxes(&boxes); }

Program::Program(MessageBoxes &boxes, std::filesystem::path settingsFile,
                 std::filesystem::path calendarFile, bool startupReminder)
    : boxesInstalled_(boxes), settingsFile_(std::move(settingsFile)),
      calendarFile_(std::move(calendarFile)), Form1(new TForm1), Form2(new TForm2),
      Form3(new TForm3), InfoBox(new TInfoBox) {
    connectWindows();
    Guarded([this, startupReminder] {
        if (startupReminder)
            LoadSettings();
        else
            readSettings(CurrentMessageBoxes());
        Form2->FormCreate();
    });
    Guarded([this] { InfoBox->FormCreate(); });
    // Changes from outside are taken in from here on, when the start-up's boxes are done.
    auto *watch = new SettingsWatch(
        settingsFile_, [this] { return haushaltSource_; }, this);
    connectGuarded(watch, &SettingsWatch::changedOutside, this, &Program::reloadSettings);
}

Program::~Program() {
    delete InfoBox;
    delete Form3;
    delete Form2;
    delete Form1;
}

void Program::connectWindows() {
    connectGuarded(Form1, &TForm1::endRequested, this, &Program::EndProgram);
    connectGuarded(Form1, &TForm1::calculatorRequested, this, &Program::ShowCalculator);
    connectGuarded(Form1, &TForm1::infoRequested, this, &Program::ShowInfoFromMainWindow);
    connectGuarded(Form2, &TForm2::endRequested, this, &Program::EndProgramFromCalculator);
    connectGuarded(Form2, &TForm2::closed, this, &Program::BackFromCalculator);
    connectGuarded(Form2, &TForm2::settingsRequested, this, &Program::ShowSettings);
    connectGuarded(Form2, &TForm2::infoRequested, this, &Program::ShowInfoFromCalculator);
    connectGuarded(Form3, &TForm3::opening, this, &Program::FillSettings);
    connectGuarded(Form3, &TForm3::settingsSaved, this, &Program::SaveSettings);
    connectGuarded(Form3, &TForm3::cancelRequested, this, &Program::LeaveSettings);
    connectGuarded(InfoBox, &TInfoBox::closeRequested, this, &Program::CloseInfo);
    connectGuarded(InfoBox, &TInfoBox::closed, this, &Program::BackFromInfo);
}

void Program::ShowMainWindow() { Form1->ShowForm(); }

// The main window's "Ist ja fein!" and Escape: closing the main window ends the program.
void Program::EndProgram() { Form1->close(); }

// The main window's "Individuell": the main window becomes an ordinary window for the rest of
// the run and is hidden; the calculator comes up.
void Program::ShowCalculator() {
    Form1->setStayOnTop(false);
    Form1->hide();
    Form2->ShowForm();
}

// "Info" in the main window or in the calculator: that window is hidden, the info window
// comes up.
void Program::ShowInfoFromMainWindow() {
    Form1->hide();
    InfoBox->ShowForm();
}

void Program::ShowInfoFromCalculator() {
    Form2->hide();
    InfoBox->ShowForm();
}

// The calculator's "Fertig": closes the calculator (its close brings the main window back),
// then the main window: the program ends.
void Program::EndProgramFromCalculator() {
    Form2->close();
    Form1->close();
}

// The calculator's close: the main window comes back (the calculator is hidden after).
void Program::BackFromCalculator() { Form1->ShowForm(); }

// The calculator's "Einstellungen": the settings window comes up beside the calculator.
void Program::ShowSettings() { Form3->ShowForm(); }

// The settings window is being opened: its entries come from Haushalt, which holds the file
// as it was when last read.
void Program::FillSettings() {
    settingsWindowSource_ = haushaltSource_;
    Form3->fill(Haushalt, ReadWindowPos(settingsFile_));
}

// The settings window's "Speichern" with checked entries, merged with the file's changes from
// outside: a field changed only there is saved as it is there. Where a field was changed on both
// sides, or the file has changed since in a way that cannot be read, asks first ("Nein" writes
// nothing and leaves the window open as it is); then writes all keys at once, with the
// calculator's place. The write compares the file with the merged state under its lock: a change
// that came in between is merged in the same way, and asked about where it must be.
void Program::SaveSettings(const SettingsValues &values) {
    SettingsValues entries = values;
    for (;;) {
        const std::optional<SettingsValues> merged = mergedWithOutside(entries);
        if (!merged)
            return;
        // The window now holds these: a later round merges from them.
        entries = *merged;
        SettingsValues withCalculator = entries;
        withCalculator.calculatorLeft = Form2->x();
        withCalculator.calculatorTop = Form2->y();
        FileStamp expected = settingsWindowSource_;
        if (writeWithBusyCursor(settingsFile_, withCalculator, expected))
            break;
    }
    afterSave();
}

// The settings window's entries merged with the file as it is now; nothing when the user said
// "Nein".
std::optional<SettingsValues> Program::mergedWithOutside(const SettingsValues &values) {
    SettingsValues outside = Form3->outsideValues();
    std::optional<FileStamp> newOutside;
    if (ChangedSince(settingsWindowSource_, settingsFile_)) {
        const FileStamp stamp = TakeFileStamp(settingsFile_);
        if (const std::optional<THaushalt> read = ReadHaushaltAgain(settingsFile_, Haushalt)) {
            outside = FilledSettings(*read);
            newOutside = stamp;
        } else if (CurrentMessageBoxes().ask(
                       "Bestätigen", "DORUN.INI wurde inzwischen geändert. Trotzdem speichern?")) {
            // The user's "Ja" covers this state of the file.
            settingsWindowSource_ = stamp;
        } else {
            return std::nullopt;
        }
    }
    const MergedSettings merged = MergeSettings(Form3->mergeBase(), values, outside);
    // The window shows what it took from the file, whatever the answer.
    if (newOutside) {
        Form3->takeOutsideValues(outside);
        settingsWindowSource_ = *newOutside;
    }
    if (!merged.conflicts.empty() &&
        !CurrentMessageBoxes().ask("Bestätigen", ConflictQuestion(merged.conflicts)))
        return std::nullopt;
    return merged.entries;
}

// The settings window's "Abbruch", and the end of a save: re-centres the calculator and closes
// the settings window.
void Program::LeaveSettings() {
    Form2->recentre();
    Form3->close();
}

// The info window's "OK": closes the info window (its close brings the main window back and
// closes the calculator), then shows the main window.
void Program::CloseInfo() {
    InfoBox->close();
    Form1->ShowForm();
}

// The info window's close: the main window comes back and the calculator is closed.
void Program::BackFromInfo() {
    Form1->ShowForm();
    Form2->close();
}

void Program::readSettings(MessageBoxes &boxes) {
    keepCalendarCurrent();
    // Taken before the file is read: a change in between makes the stamp older than what
    // Haushalt holds, so a later save asks once too often, never once too seldom.
    haushaltSource_ = TakeFileStamp(settingsFile_);
    ReadHaushalt(settingsFile_, boxes);
    ApplyNames();
}

// The calendar file follows every state of the settings file the windows take in, also one
// with a date the reading refuses. A problem with it goes to standard error: it is no window's
// matter, and a box at every start would be more than it is worth.
void Program::keepCalendarCurrent() {
    if (const std::optional<std::string> problem =
            KeepCalendarCurrent(settingsFile_, calendarFile_))
        qWarning("%s", problem->c_str());
}

void Program::LoadSettings() {
    readSettings(CurrentMessageBoxes());
    if (Haushalt.Warnen)
        AnniversaryReminder(CurrentMessageBoxes());
}

void Program::afterSave() {
    // The file read back as at start-up: names in the windows, then the reminder when it is on.
    LoadSettings();
    LeaveSettings();
}

void Program::reloadSettings() {
    // A box open (a save's question among them) holds what the program is doing: the file is
    // taken in once it is closed, so that the save in progress still finds it changed since
    // what it merged.
    if (QApplication::activeModalWidget()) {
        if (!std::exchange(reloadWaiting_, true))
            runGuardedLater(
                this,
                [this] {
                    reloadWaiting_ = false;
                    reloadSettings();
                },
                ReloadAfterBoxMs);
        return;
    }
    keepCalendarCurrent();
    const FileStamp stamp = TakeFileStamp(settingsFile_);
    const std::optional<THaushalt> read = ReadHaushaltAgain(settingsFile_, Haushalt);
    if (!read)
        return;
    Haushalt = *read;
    haushaltSource_ = stamp;
    ApplyNames();
    Form1->refreshCounts();
    Form2->refreshCounts();
    if (Form3->isVisible()) {
        Form3->takeOutsideValues(FilledSettings(Haushalt));
        settingsWindowSource_ = stamp;
    }
}

void Program::ApplyNames() {
    Form1->showNames();
    Form2->showNames();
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

int RunProgram(QApplication &app, bool startupReminder) {
    LoadQtTranslations(app);
    app.setWindowIcon(ProgramIcon());

    QtMessageBoxes boxes;
    Program program(boxes, UserSettingsFile(), KeptCalendarFile(), startupReminder);
    program.ShowMainWindow();
    return app.exec();
}

} // namespace dorun::ui
