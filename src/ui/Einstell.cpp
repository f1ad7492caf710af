// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Einstell.h"

#include "household/Haushalt.h"
#include "ui/ErrorGuard.h"
#include "ui/controls/QtText.h"

#include <QKeyEvent>

#include <optional>

namespace dorun::ui {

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
    emit opening();
}

void TForm3::fill(const THaushalt &household, WindowPos savedPlace) {
    moveFrameToSavedPlace(storedCoordinate(savedPlace.left), storedCoordinate(savedPlace.top));
    const SettingsValues filled = FilledSettings(household);
    const auto names = NameFields();
    const auto dates = BirthDateFields();
    for (int person = 1; person <= PersonCount; ++person)
        names[person - 1]->setText(qText(filled.names[person - 1]));
    for (int person = 1; person <= PersonCount; ++person)
        dates[person - 1]->setDateText(qText(filled.birthDates[person - 1]));
    MaskInit3DateHoch->setDateText(qText(filled.weddingDate));
    HochWarnen->setChecked(filled.remind);
    UpdateVorausEnabled();
    HochVoraus->setText(qText(filled.leadDays));
    mergeBase_ = outside_ = filled;
}

void TForm3::takeOutsideValues(const SettingsValues &outside) {
    const MergedSettings merged = MergeSettings(mergeBase_, enteredValues(), outside);
    showEntries(merged.entries);
    mergeBase_ = merged.base;
    outside_ = outside;
}

void TForm3::showEntries(const SettingsValues &values) {
    const SettingsValues entered = enteredValues();
    const auto names = NameFields();
    const auto dates = BirthDateFields();
    for (int person = 1; person <= PersonCount; ++person) {
        if (values.names[person - 1] != entered.names[person - 1])
            names[person - 1]->setText(qText(values.names[person - 1]));
        if (values.birthDates[person - 1] != entered.birthDates[person - 1])
            dates[person - 1]->setDateText(qText(values.birthDates[person - 1]));
    }
    if (values.weddingDate != entered.weddingDate)
        MaskInit3DateHoch->setDateText(qText(values.weddingDate));
    // The box's handler couples the lead days to it.
    HochWarnen->setChecked(values.remind);
    if (values.leadDays != entered.leadDays)
        HochVoraus->setText(qText(values.leadDays));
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
    values.settingsLeft = x();
    values.settingsTop = y();
    return values;
}

void TForm3::BitBtn1Click() {
    const SettingsValues values = enteredValues();
    CheckSettings(values);
    emit settingsSaved(values);
}

void TForm3::BitBtn2Click() { emit cancelRequested(); }

void TForm3::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && BitBtn1->isEnabled()) {
        event->accept();
        BitBtn1->click();
        return;
    }
    Form::keyPressEvent(event);
}

void TForm3::UpdateVorausEnabled() {
    const bool ticked = HochWarnen->isChecked();
    HochVoraus->setEnabled(ticked);
    HochVoraus->setEditorEnabled(ticked);
}

} // namespace dorun::ui
