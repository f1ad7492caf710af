// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCheckBox>

namespace dorun::ui {

// A check box without a caption that is its box alone, drawn by itself to fill the place it
// is given: the styles' own indicators are larger than a small designed place (13 by 13
// pixels) and would be cut off, and some draw an unticked box that hardly stands out from a
// dark window. Its outline is drawn in the window's text colour, its tick in the field text
// colour on the field colour, so that both stand out as the window's texts do.
class CheckBox : public QCheckBox {
    Q_OBJECT

  public:
    explicit CheckBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &position) const override;
};

} // namespace dorun::ui
