// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Dorun: how many days old each of the household is, and how long the couple is married.
#include "ui/Program.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    return dorun::ui::RunProgram(app);
}
