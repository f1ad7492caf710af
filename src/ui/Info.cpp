// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Info.h"

#include "ui/Berechng.h"
#include "ui/ErrorGuard.h"
#include "ui/Main.h"

namespace dorun::ui {

TInfoBox *InfoBox = nullptr;

TInfoBox::TInfoBox(QWidget *parent) : Form(parent) {
    setupUi(this);
    setupForm();
    OKButton->setDefault(true);
    connectGuarded(OKButton, &QPushButton::clicked, this, &TInfoBox::OKButtonClick);
}

void TInfoBox::OKButtonClick() {
    close();
    Form1->ShowForm();
}

void TInfoBox::FormClose() {
    Form1->ShowForm();
    Form2->close();
}

} // namespace dorun::ui
