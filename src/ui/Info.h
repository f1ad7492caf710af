// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/Form.h"
#include "ui_Info.h"

#include <QTimer>

namespace dorun::ui {

// The info window: the program's name and version, two faces that change sides every second,
// and a text about entering the data, the terms of use and how to reach the author. It always
// stays on top; where "OK" and its close lead it says through its signals.
class TInfoBox : public Form, public Ui::TInfoBox {
    Q_OBJECT
  public:
    explicit TInfoBox(QWidget *parent = nullptr);

    // Runs once at start-up: builds the info text.
    void FormCreate();
    void Timer1Timer();
    void OKButtonClick();

    QTimer *Timer1;

  signals:
    // "OK".
    void closeRequested();
    // Every close, also of the hidden window.
    void closed();

  protected:
    void FormClose() override;
};

} // namespace dorun::ui
