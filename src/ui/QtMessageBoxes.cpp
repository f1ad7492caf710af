// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/QtMessageBoxes.h"

#include "ui/FormPlacement.h"
#include "ui/MapUntilOnScreen.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace dorun::ui {

namespace {

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Question:
        return QMessageBox::Question;
    case MessageKind::Error:
        break;
    }
    return QMessageBox::Critical;
}

// A modal box without buttons yet, over the program's active window and wholly on its screen.
// It may be the first window of the program, shown while the window manager is still starting.
void prepare(QMessageBox &box) {
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    MapAgainUntilOnScreen(&box);
    KeepWhollyOnScreen(&box);
}

QPushButton *addButton(QMessageBox &box, const QString &text, QMessageBox::ButtonRole role) {
    QPushButton *button = box.addButton(text, role);
    button->setObjectName(text);
    return button;
}

} // namespace

void QtMessageBoxes::show(MessageKind kind, const std::string &caption, const std::string &text) {
    QMessageBox box(iconOf(kind), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    prepare(box);
    QPushButton *ok = addButton(box, QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

bool QtMessageBoxes::ask(const std::string &caption, const std::string &text) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    prepare(box);
    QPushButton *yes = addButton(box, QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton *no = addButton(box, QStringLiteral("Nein"), QMessageBox::NoRole);
    // Enter or Escape alone must not overwrite anything: both answer "Nein".
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace dorun::ui
