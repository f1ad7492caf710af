// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Einstell.h"

#include "household/DateModel.h"
#include "household/Haushalt.h"
#include "household/Numbers.h"
#include "ui/ErrorGuard.h"
#include "ui/Navigation.h"
#include "ui/SettingsLocation.h"
#include "ui/controls/QtText.h"

#include <QKeyEvent>

#include <optional>

namespace dorun::ui {

TForm3 *Form3 = nullptr;

namespace {

// The rich text box is only a printed instruction: no frame, the window's button face. It is
// disabled to stay inert, but it is the window's only guidance: its text is drawn in the
// ordinary text colour, not greyed.
void showAsPrintedText(QTextEdit *box) {
    QPalette palette = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Button));
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     palette.color(QPalette::Active, QPalette::Text));
    box->setPalette(palette);
}

// The instruction text as a screen reader says it after the window's title (the box never
// takes the focus): its lines joined into sentences, the empty ones left out.
QString spokenInstructions(const QString &text) {
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines.join(QLatin1Char(' '));
}

// A stored coordinate of the window's place: none when below 0.
std::optional<int> storedCoordinate(int coordinate) {
    return coordinate >= 0 ? std::optional<int>(coordinate) : std::nullopt;
}

} // namespace

TForm3::TForm3(QWidget *parent) : Form(parent) {
    buildControlsInFont(12, true);
    setupUi(this);
    setupForm();
    showAsPrintedText(RichEdit1);
    setAccessibleDescription(spokenInstructions(RichEdit1->toPlainText()));

    // The box's handler runs for every change of its state, also the one the refill makes.
    connectGuarded(HochWarnen, &QCheckBox::toggled, this, &TForm3::HochWarnenClick);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TForm3::BitBtn2Click);

    BitBtn2->setFocus();
}

std::array<DateEdit *, 4> TForm3::BirthDateFields() const {
    return {MaskInit3Date1, MaskInit3Date2, MaskInit3Date3, MaskInit3Date4};
}

std::array<QLineEdit *, 4> TForm3::NameFields() const {
    return {Init3Name1, Init3Name2, Init3Name3, Init3Name4};
}

void TForm3::setVisible(bool visible) {
    if (visible && !isVisible())
        opening_ = true;
    Form::setVisible(visible);
}

void TForm3::FormActivate() {
    if (!opening_)
        return;
    opening_ = false;
    // The entries come from Haushalt, which holds the file as it was when last read.
    filledFrom_ = HaushaltSource();
    moveToSavedPlace();
    const auto names = NameFields();
    const auto dates = BirthDateFields();
    for (int person = 1; person <= PersonCount; ++person)
        names[person - 1]->setText(qText(PersonName(Haushalt, person)));
    for (int person = 1; person <= PersonCount; ++person)
        dates[person - 1]->setDateText(
            qText(" " + FormatDateTime("dd.mm.yyyy", PersonBirthDate(Haushalt, person))));
    MaskInit3DateHoch->setDateText(qText(" " + FormatDateTime("dd.mm.yyyy", Haushalt.HochDatum)));
    HochWarnen->setChecked(Haushalt.Warnen);
    UpdateVorausEnabled();
    HochVoraus->setText(qText(" " + IntToStr(Haushalt.Voraus)));
}

void TForm3::moveToSavedPlace() {
    const WindowPos saved = ReadWindowPos(SettingsFile());
    moveFrameToSavedPlace(storedCoordinate(saved.left), storedCoordinate(saved.top));
}

void TForm3::HochWarnenClick() { UpdateVorausEnabled(); }

SettingsValues TForm3::enteredValues() const {
    SettingsValues values;
    const auto names = NameFields();
    const auto dates = BirthDateFields();
    for (int person = 1; person <= PersonCount; ++person) {
        values.names[person - 1] = stdText(names[person - 1]->text());
        values.birthDates[person - 1] = stdText(dates[person - 1]->dateText());
    }
    values.weddingDate = stdText(MaskInit3DateHoch->dateText());
    values.remind = HochWarnen->isChecked();
    values.leadDays = stdText(HochVoraus->text());
    const QPoint calculator = CalculatorPlace();
    values.calculatorLeft = calculator.x();
    values.calculatorTop = calculator.y();
    values.settingsLeft = x();
    values.settingsTop = y();
    return values;
}

void TForm3::BitBtn1Click() {
    const SettingsValues values = enteredValues();
    CheckSettings(values);
    if (ChangedSince(filledFrom_, SettingsFile()) &&
        !CurrentMessageBoxes().ask("Bestätigen",
                                   "DORUN.INI wurde inzwischen geändert. Trotzdem speichern?"))
        return;
    SaveSettings(values);
}

void TForm3::BitBtn2Click() { LeaveSettings(); }

void TForm3::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && BitBtn1->isEnabled()) {
        event->accept();
        BitBtn1->click();
        return;
    }
    Form::keyPressEvent(event);
}

void UpdateVorausEnabled() {
    const bool ticked = Form3->HochWarnen->isChecked();
    Form3->HochVoraus->setEnabled(ticked);
    Form3->HochVoraus->setEditorEnabled(ticked);
}

} // namespace dorun::ui
