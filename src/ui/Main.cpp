// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Main.h"

#include "household/DateModel.h"
#include "household/DayArithmetic.h"
#include "household/Haushalt.h"
#include "ui/CountSentences.h"
#include "ui/ErrorGuard.h"
#include "ui/controls/BitBtn.h"

#include <QKeyEvent>

namespace dorun::ui {

TForm1::TForm1(QWidget *parent) : Form(parent) {
    setupUi(this);
    setupForm();

    const QPixmap heart =
        SvgPixmap(QStringLiteral(":/pictures/dorun.svg"), QSize(32, 32), devicePixelRatioF());
    Image1->setPixmap(heart);
    Image2->setPixmap(heart);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connectGuarded(BitBtn3, &QPushButton::clicked, this, &TForm1::Info1BtnClick);

    // Both timers run from here to the end of the program, also while the window is hidden.
    Timer1 = runningTimer("Timer1", 2000);
    Timer2 = runningTimer("Timer2", 1000);
    connectGuarded(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connectGuarded(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    // The date is checked on the heart's tick, which runs anyway: no wake-up of its own.
    connectGuarded(Timer2, &QTimer::timeout, this, &TForm1::followToday);

    marriedCountColour_ = TageHochzeit->palette().color(QPalette::WindowText);
    setMarriedCountDimmed(true);

    BitBtn1->setDefault(true);
    BitBtn1->setFocus();
}

PersonRows<QLabel> TForm1::personRows() const {
    return {{{Label1Name1, TageName1, Label1Tage1},
             {Label1Name2, TageName2, Label1Tage2},
             {Label1Name3, TageName3, Label1Tage3},
             {Label1Name4, TageName4, Label1Tage4}}};
}

void TForm1::showNames() { ShowNames(personRows(), " ist heute"); }

void TForm1::FormActivate() { showCountsOfToday(); }

void TForm1::refreshCounts() {
    if (shownDay_)
        showCountsOfToday();
}

void TForm1::followToday() {
    if (shownDay_ && Date() != *shownDay_)
        showCountsOfToday();
}

void TForm1::showCountsOfToday() {
    const TDateTime today = Date();
    shownDay_ = today;
    setWindowTitle(QString::fromStdString(DateCaption(today)));
    const PersonRows<QLabel> rows = personRows();
    for (int person = 1; person <= PersonCount; ++person) {
        const TDateTime born = PersonBirthDate(Haushalt, person);
        rows[person - 1].count->setText(QString::fromStdString(DaysSinceText(born)));
    }
    TageHochzeit->setText(QString::fromStdString(DaysSinceText(Haushalt.HochDatum)));
    // A screen reader says the window's description right after its title.
    setAccessibleDescription(
        CountSentences({{Label5, TageHochzeit, Label4}, rows[0], rows[1], rows[2], rows[3]}));
}

void TForm1::BitBtn1Click() { emit endRequested(); }

void TForm1::BitBtn2Click() { emit calculatorRequested(); }

void TForm1::Info1BtnClick() { emit infoRequested(); }

void TForm1::Timer1Timer() { setMarriedCountDimmed(!marriedCountDimmed_); }

void TForm1::setMarriedCountDimmed(bool dimmed) {
    // Drawn grey, not disabled: assistive tools would report the count as unavailable half
    // of the time. The grey is fixed, as the white panel behind it is.
    marriedCountDimmed_ = dimmed;
    QPalette palette = TageHochzeit->palette();
    palette.setColor(QPalette::WindowText, dimmed ? DimmedCountColour : marriedCountColour_);
    TageHochzeit->setPalette(palette);
}

void TForm1::Timer2Timer() {
    // isHidden, not isVisible: the pictures change also while the window is hidden.
    Image2->setHidden(!Image2->isHidden());
    Image1->setHidden(!Image1->isHidden());
}

void TForm1::CheckKey(const QKeyEvent &key) {
    if (key.key() == Qt::Key_Escape) {
        emit endRequested();
    }
}

// The window's buttons leave Escape to the window, so it comes here once as a press and once
// as a release; either ends the program.
void TForm1::keyPressEvent(QKeyEvent *event) {
    Guarded([this, event] { CheckKey(*event); });
    Form::keyPressEvent(event);
}

void TForm1::keyReleaseEvent(QKeyEvent *event) {
    Guarded([this, event] { CheckKey(*event); });
    Form::keyReleaseEvent(event);
}

} // namespace dorun::ui
