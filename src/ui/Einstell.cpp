// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Einstell.h"

namespace dorun::ui {

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent) : Form(parent) {
    setupUi(this);
    setupForm();
}

} // namespace dorun::ui
