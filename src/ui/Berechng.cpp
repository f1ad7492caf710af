// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Berechng.h"

#include "household/DayArithmetic.h"
#include "household/Errors.h"
#include "household/Haushalt.h"
#include "household/Numbers.h"
#include "ui/CountSentences.h"
#include "ui/ErrorGuard.h"
#include "ui/controls/QtText.h"

#include <QKeyEvent>

#include <array>
#include <optional>

namespace dorun::ui {

namespace {

// A count field and the date in Haushalt its count belongs to.
struct CountField {
    QLineEdit *field;
    TDateTime date;
};

// The five count fields in the order the refresh writes them: the persons', then the
// marriage's.
std::array<CountField, PersonCount + 1> countFields(const TForm2 &form) {
    std::array<CountField, PersonCount + 1> fields;
    const PersonRows<QLineEdit> rows = form.personRows();
    for (int person = 1; person <= PersonCount; ++person)
        fields[person - 1] = {rows[person - 1].count, PersonBirthDate(Haushalt, person)};
    fields[PersonCount] = {form.Edit2Hochzeit, Haushalt.HochDatum};
    return fields;
}

// The count field an object is, if it is one.
std::optional<CountField> countFieldOf(const TForm2 &form, const QObject *object) {
    for (const CountField &count : countFields(form))
        if (count.field == object)
            return count;
    return std::nullopt;
}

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
    buildControlsInFont(12, true);
    setupUi(this);
    setupForm();

    connectGuarded(Calendar1, &MonthCalendar::changed, this, &TForm2::Calendar1Change);
    // The buttons that move the date say where it went; a failing move says nothing.
    connectGuarded(BtnHeute, &QPushButton::clicked, this, &TForm2::BtnHeuteClick,
                   &TForm2::announceDate);
    connectGuarded(BtnMonatMinus, &QPushButton::clicked, this, &TForm2::BtnMonatMinusClick,
                   &TForm2::announceDate);
    connectGuarded(BtnMonatPlus, &QPushButton::clicked, this, &TForm2::BtnMonatPlusClick,
                   &TForm2::announceDate);
    connectGuarded(BtnJahrMinus, &QPushButton::clicked, this, &TForm2::BtnJahrMinusClick,
                   &TForm2::announceDate);
    connectGuarded(BtnJahrPlus, &QPushButton::clicked, this, &TForm2::BtnJahrPlusClick,
                   &TForm2::announceDate);
    for (const CountField &count : countFields(*this))
        count.field->installEventFilter(this);
    MaskEdit1->installEventFilter(this);
    connectGuarded(Fertig, &QPushButton::clicked, this, &TForm2::FertigClick);
    connectGuarded(Einstellungen, &QPushButton::clicked, this, &TForm2::EinstellungenClick);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TForm2::infoclick);

    Fertig->setFocus();
}

PersonRows<QLineEdit> TForm2::personRows() const {
    return {{{Label2Name1, Edit2Name1, Label2Tage1},
             {Label2Name2, Edit2Name2, Label2Tage2},
             {Label2Name3, Edit2Name3, Label2Tage3},
             {Label2Name4, Edit2Name4, Label2Tage4}}};
}

void TForm2::showNames() {
    const PersonRows<QLineEdit> rows = personRows();
    ShowNames(rows, " ist dann");
    // The count field's own name for assistive tools: whose count it is.
    for (int person = 1; person <= PersonCount; ++person)
        rows[person - 1].count->setAccessibleName(qText(PersonName(Haushalt, person)) +
                                                  QStringLiteral(", Tage dann"));
}

void TForm2::refreshCounts() { Calendar1Change(Calendar1); }

void TForm2::FormCreate() { Calendar1Change(this); }

void TForm2::Calendar1Change(QObject *Sender) {
    const TDateTime date = Calendar1->CalendarDate();
    setWindowTitle(qText(DateCaption(date)));
    PanelDatum->setText(qText(FormatDateTime("mmmm yyyy", date)));
    MaskEdit1->setMaskedText(qText(" " + FormatDateTime("dd.mm.yyyy", date)));
    // The counts follow only the calendar's own change event.
    if (Sender == Calendar1)
        for (const CountField &count : countFields(*this))
            count.field->setText(
                qText(" " + DaysOnDateText(Calendar1->CalendarDate(), count.date)));
    describeCounts();
}

void TForm2::describeCounts() {
    // A screen reader says the description after the title: which window this is, and what
    // it shows for the date.
    const PersonRows<QLineEdit> rows = personRows();
    setAccessibleDescription(
        QStringLiteral("Datumsrechner. ") +
        CountSentences({{Label4, Edit2Hochzeit, Label8}, rows[0], rows[1], rows[2], rows[3]}));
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
    const std::optional<CountField> own = countFieldOf(*this, Sender);
    if (Key != Enter || !own)
        return;
    const std::string typed = own->field->text().toStdString();
    const std::optional<std::int32_t> count = Val(typed);
    if (!count)
        throw NotAnIntegerError(typed);
    // The calendar holds only dates of 0001-9999: a count beyond them changes nothing.
    const TDateTime target = *count + own->date;
    if (!IsInDateRange(target))
        throw EConvertError(DateEncodingError);
    // The calendar's change event writes every count field for the new date, this one too.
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
            Guarded([&] {
                if (watched == MaskEdit1)
                    MaskEdit1Check(watched, *typed);
                else if (countFieldOf(*this, watched))
                    CheckEdit(watched, *typed);
                else
                    return;
                // Enter moves the date; a failing entry says nothing more than its error box.
                if (*typed == Enter)
                    announceDate();
            });
        }
    }
    return Form::eventFilter(watched, event);
}

void TForm2::announceDate() { dateNotification_->announce(windowTitle()); }

void TForm2::FormClose() { emit closed(); }

void TForm2::FertigClick() { emit endRequested(); }

void TForm2::EinstellungenClick() { emit settingsRequested(); }

void TForm2::infoclick() { emit infoRequested(); }

} // namespace dorun::ui
