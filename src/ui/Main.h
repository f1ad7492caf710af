// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "household/DateModel.h"
#include "ui/Form.h"
#include "ui/PersonRows.h"
#include "ui_Main.h"

#include <QColor>
#include <QTimer>

#include <optional>

class QKeyEvent;

namespace dorun::ui {

// The main window: today's counts of the household, the blinking married count with the
// jumping heart, and the way to the calculator, the info window and the end of the program,
// which it asks for through its signals.
class TForm1 : public Form, public Ui::TForm1 {
    Q_OBJECT
  public:
    explicit TForm1(QWidget *parent = nullptr);

    bool isMainForm() const override { return true; }

    PersonRows<QLabel> personRows() const;
    // Names and row visibility of the four persons, from Haushalt.
    void showNames();
    // Today's counts again, from Haushalt; before the window's first activation it shows no
    // day yet and is left alone.
    void refreshCounts();

    void BitBtn1Click();
    void BitBtn2Click();
    void Info1BtnClick();
    void Timer1Timer();
    void Timer2Timer();
    void CheckKey(const QKeyEvent &key);

    QTimer *Timer1;
    QTimer *Timer2;

    // The married count blinks between its colour and this grey (the grey of disabled text).
    static constexpr QColor DimmedCountColour = QColor(0x80, 0x80, 0x80);
    bool isMarriedCountDimmed() const { return marriedCountDimmed_; }

  signals:
    // "Ist ja fein!" and Escape.
    void endRequested();
    // "Individuell".
    void calculatorRequested();
    // "Info".
    void infoRequested();

  protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

  private:
    void setMarriedCountDimmed(bool dimmed);
    // Caption, counts and description for today's date.
    void showCountsOfToday();
    // Once the local date is no longer the one shown (midnight, the clock or the time zone
    // changed, a resume), shows the new day's; nothing else changes. Before the first
    // activation the window shows no day yet and is left alone.
    void followToday();

    std::optional<TDateTime> shownDay_;

    QColor marriedCountColour_;
    bool marriedCountDimmed_ = false;
};

} // namespace dorun::ui
