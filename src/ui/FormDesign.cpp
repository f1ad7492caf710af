// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/FormDesign.h"

#include "ui/controls/TextRoom.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace dorun::ui {

namespace {

void applyFontPixelSize(QWidget *control, const QVariant &pixelSize) {
    QFont font = control->font();
    font.setPixelSize(pixelSize.toInt());
    control->setFont(font);
}

void applyTextColor(QWidget *control, const QColor &color) {
    QPalette palette = control->palette();
    // The disabled group keeps the style's grey, as a disabled control shows.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::ButtonText, color);
        palette.setColor(group, QPalette::Text, color);
    }
    control->setPalette(palette);
}

void applyBackgroundColor(QWidget *control, const QColor &color) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, color);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void sizeToText(QWidget *control) {
    // A right-aligned label grows to the left: its right edge stays where it was placed.
    const QRect placed = control->geometry();
    control->resize(control->sizeHint());
    const auto *label = qobject_cast<QLabel *>(control);
    if (label && (label->alignment() & Qt::AlignRight)) {
        control->move(placed.right() + 1 - control->width(), placed.top());
    }
}

// Every design property but autoSize.
void applyControlLook(QWidget *control) {
    if (const QVariant pixelSize = control->property("fontPixelSize"); pixelSize.isValid()) {
        applyFontPixelSize(control, pixelSize);
    }
    if (const QVariant color = control->property("textColor"); color.isValid()) {
        applyTextColor(control, color.value<QColor>());
    }
    if (const QVariant color = control->property("backgroundColor"); color.isValid()) {
        applyBackgroundColor(control, color.value<QColor>());
    }
}

bool sizesToText(const QWidget *control) { return control->property("autoSize").toBool(); }

} // namespace

void applyFormDesign(QWidget *window) {
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (window->property("stayOnTop").toBool()) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    window->setWindowFlags(flags);
    // setupUi has given the window the size of its .ui form.
    window->setFixedSize(window->size());

    // The window's background is the button face, as on the platform the windows come from.
    // Its text keeps the palette's own colour, the partner of that face in any colour scheme.
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
    window->setAutoFillBackground(true);

    for (QWidget *control : window->findChildren<QWidget *>()) {
        applyControlLook(control);
        if (auto *field = qobject_cast<QLineEdit *>(control))
            KeepTextRoom(field);
    }
}

void sizeControlsToText(QWidget *window) {
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (sizesToText(control)) {
            sizeToText(control);
        }
    }
}

std::optional<QPoint> designedPosition(const QWidget *window) {
    const QVariant position = window->property("designedPosition");
    if (!position.isValid()) {
        return std::nullopt;
    }
    return position.toPoint();
}

} // namespace dorun::ui
