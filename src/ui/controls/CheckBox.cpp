// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/CheckBox.h"

#include "ui/controls/Readable.h"

#include <QPainter>
#include <QPainterPath>

namespace dorun::ui {

CheckBox::CheckBox(QWidget *parent) : QCheckBox(parent) {}

// The designed place of 13 by 13 pixels; painting follows rect(), so any other size given by a
// layout is filled as well.
QSize CheckBox::sizeHint() const { return {13, 13}; }

// With no caption the box is the whole widget, so a click anywhere in it toggles.
bool CheckBox::hitButton(const QPoint &position) const { return rect().contains(position); }

void CheckBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPalette &colours = palette();
    // The outline is drawn on whatever lies around the box, so its colour is made readable against
    // the parent's background; without a parent the window colour is used.
    const QColor around = parentWidget()
                              ? parentWidget()->palette().color(parentWidget()->backgroundRole())
                              : colours.color(QPalette::Window);
    // A pressed box shows the button colour as feedback until the release.
    const QColor field = colours.color(isDown() ? QPalette::Button : QPalette::Base);
    // Half a pixel in, so the one-pixel pen lies on whole pixels inside rect(): a 13 by 13 box
    // runs from 0.5 to 12.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(rect(), field);
    painter.setPen(QPen(isEnabled() ? ReadableOn(around, colours.color(QPalette::WindowText))
                                    : colours.color(QPalette::Disabled, QPalette::WindowText),
                        1));
    painter.drawRect(box);
    // A partially checked box also gets the tick; only an unchecked one stops here.
    if (checkState() == Qt::Unchecked)
        return;
    // A tick from the left middle down to the bottom third and up to the top right corner,
    // in the box's inner part.
    const QRectF inner = box.adjusted(2.5, 2.5, -2.5, -2.5);
    // For a 13 by 13 box the inner part spans 3 to 10, so the tick runs from (3, 6.5) to (5.8, 10)
    // to (10, 3).
    QPainterPath tick;
    tick.moveTo(inner.left(), inner.center().y());
    tick.lineTo(inner.left() + inner.width() * 0.4, inner.bottom());
    tick.lineTo(inner.right(), inner.top());
    painter.setRenderHint(QPainter::Antialiasing);
    // The tick lies on the field, so its colour is made readable against the field colour, not the
    // surroundings.
    painter.setPen(QPen(isEnabled() ? ReadableOn(field, colours.color(QPalette::Text))
                                    : colours.color(QPalette::Disabled, QPalette::Text),
                        2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(tick);
}

} // namespace dorun::ui
