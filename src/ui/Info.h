// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/Form.h"
#include "ui_Info.h"

namespace dorun::ui {

// The info window: about the program, its terms and its author. It always stays on top.
class TInfoBox : public Form, public Ui::TInfoBox {
    Q_OBJECT
  public:
    explicit TInfoBox(QWidget *parent = nullptr);

    void OKButtonClick();

  protected:
    void FormClose() override;
};

extern TInfoBox *InfoBox;

} // namespace dorun::ui
