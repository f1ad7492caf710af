// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Berechng.h"

#include "household/DayArithmetic.h"
#include "household/Errors.h"
#include "household/Haushalt.h"
#include "household/Numbers.h"
#include "household/Reminder.h"
#include "household/Settings.h"
#include "ui/CountSentences.h"
#include "ui/Einstell.h"
#include "ui/ErrorGuard.h"
#include "ui/Info.h"
#include "ui/Main.h"

#include <QDir>
#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace dorun::ui {

TForm2 *Form2 = nullptr;

namespace {

std::filesystem::path settingsFile;

// A count field and the date in Haushalt its count belongs to.
struct CountField {
    QLineEdit *field;
    TDateTime THaushalt::*date;
};

// The five count fields in the order the refresh writes them.
std::array<CountField, 5> countFields(const TForm2 &form) {
    return {{{form.Edit2Name1, &THaushalt::Datum1},
             {form.Edit2Name2, &THaushalt::Datum2},
             {form.Edit2Name3, &THaushalt::Datum3},
             {form.Edit2Name4, &THaushalt::Datum4},
             {form.Edit2Hochzeit, &THaushalt::HochDatum}}};
}

// A typed count's row: its own field and date, and the other four fields in the order they
// get their counts before the calendar moves.
struct CountRow {
    CountField own;
    std::array<CountField, 4> others;
};

CountRow rowOf(const TForm2 &form, const QObject *sender) {
    const auto f = countFields(form);
    if (sender == form.Edit2Name1)
        return {f[0], {f[2], f[1], f[3], f[4]}};
    if (sender == form.Edit2Name2)
        return {f[1], {f[0], f[2], f[3], f[4]}};
    if (sender == form.Edit2Name3)
        return {f[2], {f[0], f[1], f[3], f[4]}};
    if (sender == form.Edit2Name4)
        return {f[3], {f[0], f[1], f[2], f[4]}};
    return {f[4], {f[0], f[1], f[2], f[3]}};
}

QString qText(const std::string &text) { return QString::fromStdString(text); }

constexpr QChar Enter = QChar(13);

// The character a key press types, as the key-typed handlers see it: Enter as character 13,
// nothing for a key that types no character.
std::optional<QChar> typedCharacter(const QKeyEvent &key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return Enter;
    if (key.text().isEmpty())
        return std::nullopt;
    return key.text().front();
}

} // namespace

TForm2::TForm2(QWidget *parent) : Form(parent), dateNotification_(new Notification(this)) {
    setupUi(this);
    setupForm();

    // Direct, and not through the guard: the refresh runs nested inside every write of the
    // calendar's date, and a failure in it ends the guarded handler that wrote the date.
    connect(
        Calendar1, &MonthCalendar::changed, this,
        [this](MonthCalendar *sender) { Calendar1Change(sender); }, Qt::DirectConnection);
    // The buttons that move the date say where it went; a failing move says nothing.
    const auto announced = [](void (TForm2::*move)()) {
        return [move](TForm2 *form) {
            (form->*move)();
            form->announceDate();
        };
    };
    connectGuarded(BtnHeute, &QPushButton::clicked, this, [](TForm2 *form, QPushButton *sender) {
        form->BtnHeuteClick(sender);
        form->announceDate();
    });
    connectGuarded(BtnMonatMinus, &QPushButton::clicked, this,
                   announced(&TForm2::BtnMonatMinusClick));
    connectGuarded(BtnMonatPlus, &QPushButton::clicked, this,
                   announced(&TForm2::BtnMonatPlusClick));
    connectGuarded(BtnJahrMinus, &QPushButton::clicked, this,
                   announced(&TForm2::BtnJahrMinusClick));
    connectGuarded(BtnJahrPlus, &QPushButton::clicked, this, announced(&TForm2::BtnJahrPlusClick));
    for (const CountField &count : countFields(*this))
        count.field->installEventFilter(this);
    MaskEdit1->installEventFilter(this);
    connectGuarded(Fertig, &QPushButton::clicked, this, &TForm2::FertigClick);
    connectGuarded(Einstellungen, &QPushButton::clicked, this, &TForm2::EinstellungenClick);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TForm2::infoclick);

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
    Calendar1Change(this);
}

void TForm2::Calendar1Change(QObject *Sender) {
    const TDateTime date = Calendar1->CalendarDate();
    setWindowTitle(qText(DateCaption(date)));
    PanelDatum->setText(qText(FormatDateTime("mmmm yyyy", date)));
    MaskEdit1->setMaskedText(qText(" " + FormatDateTime("dd.mm.yyyy", date)));
    // The counts follow only the calendar's own change event.
    if (Sender == Calendar1)
        for (const CountField &count : countFields(*this))
            count.field->setText(
                qText(" " + DaysOnDateText(Calendar1->CalendarDate(), Haushalt.*count.date)));
    describeCounts();
}

void TForm2::describeCounts() {
    // A screen reader says the description after the title: which window this is, and what
    // it shows for the date.
    setAccessibleDescription(QStringLiteral("Datumsrechner. ") +
                             CountSentences({{Label4, Edit2Hochzeit, Label8},
                                             PersonRow(1),
                                             PersonRow(2),
                                             PersonRow(3),
                                             PersonRow(4)}));
}

void TForm2::FormActivate() { BtnHeuteClick(this); }

void TForm2::BtnHeuteClick(QObject *Sender) {
    Calendar1->setCalendarDate(Date());
    Calendar1Change(Sender);
}

void TForm2::BtnMonatMinusClick() { Calendar1->PrevMonth(); }

void TForm2::BtnMonatPlusClick() { Calendar1->NextMonth(); }

void TForm2::BtnJahrMinusClick() { Calendar1->PrevYear(); }

void TForm2::BtnJahrPlusClick() { Calendar1->NextYear(); }

void TForm2::CheckEdit(QObject *Sender, QChar Key) {
    if (Key != Enter)
        return;
    const CountRow row = rowOf(*this, Sender);
    const std::string typed = row.own.field->text().toStdString();
    const std::optional<std::int32_t> count = Val(typed);
    if (!count)
        throw NotAnIntegerError(typed);
    const std::int32_t n = *count;
    const TDateTime own = Haushalt.*row.own.date;
    // The calendar holds only dates of 0001-9999: a count beyond them changes nothing.
    const TDateTime target = n + own;
    if (!(target >= MinDateTime && target <= MaxDateTime))
        throw EConvertError(DateEncodingError);
    for (const CountField &other : row.others)
        other.field->setText(qText(ShiftedDaysText(n, own, Haushalt.*other.date)));
    Calendar1->setCalendarDate(target);
    Calendar1Change(Sender);
}

void TForm2::MaskEdit1Check(QObject *Sender, QChar Key) {
    if (Key != Enter)
        return;
    const TDateTime date = StrToDate(MaskEdit1->maskedText().toStdString());
    Calendar1->setCalendarDate(date);
    Calendar1Change(Sender);
}

bool TForm2::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        // The handler sees the key first; the field then handles it itself, Enter included.
        if (const auto typed = typedCharacter(*static_cast<QKeyEvent *>(event))) {
            // Enter moves the date; a failing entry says nothing more than its error box.
            if (watched == MaskEdit1)
                Guarded([&] {
                    MaskEdit1Check(watched, *typed);
                    if (*typed == Enter)
                        announceDate();
                });
            else if (isCountField(watched))
                Guarded([&] {
                    CheckEdit(watched, *typed);
                    if (*typed == Enter)
                        announceDate();
                });
        }
    }
    return Form::eventFilter(watched, event);
}

bool TForm2::isCountField(const QObject *object) const {
    const auto fields = countFields(*this);
    return std::any_of(fields.begin(), fields.end(),
                       [object](const CountField &count) { return count.field == object; });
}

void TForm2::announceDate() { dateNotification_->announce(windowTitle()); }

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
        // The field's own name for assistive tools: whose count it is.
        Form2->PersonRow(person).count->setAccessibleName(name + ", Tage dann");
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
