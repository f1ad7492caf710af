#include "ui/Berechng.h"

#include "household/Haushalt.h"
#include "household/Reminder.h"
#include "household/Settings.h"
#include "ui/Einstell.h"
#include "ui/ErrorGuard.h"
#include "ui/Info.h"
#include "ui/Main.h"

#include <QDir>
#include <QPalette>

#include <cstdlib>

namespace dorun::ui {

TForm2 *Form2 = nullptr;

namespace {

std::filesystem::path settingsFile;

} // namespace

TForm2::TForm2(QWidget *parent) : Form(parent) {
    setupUi(this);
    setupForm(QSize(327, 417), false, FirstPlacement::Centred);

    // The month panel wears the colour of an active window's title bar.
    QPalette palette = PanelDatum->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
    PanelDatum->setPalette(palette);
    PanelDatum->setAlignment(Qt::AlignCenter);

    connect(Fertig, &QPushButton::clicked, this, [this] { Guarded([this] { FertigClick(); }); });
    connect(Einstellungen, &QPushButton::clicked, this,
            [this] { Guarded([this] { EinstellungenClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { infoclick(); }); });

    Fertig->setFocus();
}

PersonRowControls TForm2::PersonRow(int person) const {
    switch (person) {
    case 1:
        return {Label2Name1, Edit2Name1, Label2Tage1};
    case 2:
        return {Label2Name2, Edit2Name2, Label2Tage2};
    case 3:
        return {Label2Name3, Edit2Name3, Label2Tage3};
    default:
        return {Label2Name4, Edit2Name4, Label2Tage4};
    }
}

void TForm2::FormCreate() {
    LoadSettings();
    RefreshAtCreation();
}

void TForm2::RefreshAtCreation() {
    // The calendar and its refresh join the window with the month calendar control; until
    // then the caption, the panel and the date field keep their design texts.
}

void TForm2::FormClose() { Form1->ShowForm(); }

void TForm2::FertigClick() {
    close();
    Form1->close();
}

void TForm2::EinstellungenClick() { Form3->ShowForm(); }

void TForm2::infoclick() {
    hide();
    InfoBox->ShowForm();
}

std::filesystem::path UserSettingsFile() {
    // An empty or relative XDG_CONFIG_HOME is to be ignored.
    std::filesystem::path base;
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        base = config;
    }
    if (!base.is_absolute()) {
        base = std::filesystem::path(QDir::homePath().toStdString()) / ".config";
    }
    return base / "dorun" / "DORUN.INI";
}

void SetSettingsFile(std::filesystem::path file) { settingsFile = std::move(file); }

const std::filesystem::path &SettingsFile() { return settingsFile; }

void LoadSettings() {
    ReadHaushalt(SettingsFile(), CurrentMessageBoxes());
    ApplyNames();
    if (Haushalt.Warnen) {
        AnniversaryReminder(CurrentMessageBoxes());
    }
}

void ApplyNames() {
    for (int person = 1; person <= PersonCount; ++person) {
        const QString name = QString::fromStdString(PersonName(Haushalt, person));
        Form1->PersonRow(person).name->setText(name + " ist heute");
    }
    for (int person = 1; person <= PersonCount; ++person) {
        const QString name = QString::fromStdString(PersonName(Haushalt, person));
        Form2->PersonRow(person).name->setText(name + " ist dann");
    }
    for (int person = 1; person <= PersonCount; ++person) {
        const bool present = !PersonName(Haushalt, person).empty();
        for (const PersonRowControls &row : {Form1->PersonRow(person), Form2->PersonRow(person)}) {
            row.name->setHidden(!present);
            row.count->setHidden(!present);
            row.unit->setHidden(!present);
        }
    }
}

} // namespace dorun::ui
