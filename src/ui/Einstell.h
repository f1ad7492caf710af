// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/Form.h"
#include "ui_Einstell.h"

namespace dorun::ui {

// The settings window: names, dates and the anniversary reminder of the household.
class TForm3 : public Form, public Ui::TForm3 {
    Q_OBJECT
  public:
    explicit TForm3(QWidget *parent = nullptr);
};

extern TForm3 *Form3;

} // namespace dorun::ui
