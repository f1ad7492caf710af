// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/Form.h"
#include "ui/PersonRows.h"
#include "ui/controls/Notification.h"
#include "ui_Berechng.h"

#include <QChar>

namespace dorun::ui {

// The date calculator: the household's counts on any date, and the date of a given count. The
// ways to the settings, the info window and the end it asks for through its signals.
class TForm2 : public Form, public Ui::TForm2 {
    Q_OBJECT
  public:
    explicit TForm2(QWidget *parent = nullptr);

    PersonRows<QLineEdit> personRows() const;
    // Names, row visibility and the count fields' names for assistive tools, from Haushalt.
    void showNames();
    // The counts of the calendar's date again, from Haushalt.
    void refreshCounts();

    // Runs once at start-up, after the settings have been read.
    void FormCreate();
    // The refresh: caption, month panel and date field from the calendar's date; the five
    // count fields only when the sender is the calendar itself (its change event).
    void Calendar1Change(QObject *Sender);
    // Sets the calendar to today; at every activation (sender: the window) and on "Heute".
    void BtnHeuteClick(QObject *Sender);
    void BtnMonatMinusClick();
    void BtnMonatPlusClick();
    void BtnJahrMinusClick();
    void BtnJahrPlusClick();
    // A key typed in one of the five count fields; on Enter the calendar moves to the date
    // on which that row reaches the typed count.
    void CheckEdit(QObject *Sender, QChar Key);
    // A key typed in the date field; on Enter the calendar moves to the typed date.
    void MaskEdit1Check(QObject *Sender, QChar Key);
    void FertigClick();
    void EinstellungenClick();
    void infoclick();

  signals:
    // "Fertig".
    void endRequested();
    // "Einstellungen".
    void settingsRequested();
    // "Info".
    void infoRequested();
    // Every close, also of the hidden window.
    void closed();

  protected:
    void FormActivate() override;
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // Tells assistive tools the date the calendar has moved to.
    void announceDate();
    // The counts of the date as sentences, in the window's description.
    void describeCounts();

    Notification *dateNotification_;
};

} // namespace dorun::ui
