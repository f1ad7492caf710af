// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

namespace dorun::ui {

// A control without pixels that assistive tools know as a notification: each announcement
// gives it the new text and shows it again, and a screen reader speaks it while the keyboard
// focus stays where it is (on a button, in a field).
class Notification : public QWidget {
    Q_OBJECT

  public:
    explicit Notification(QWidget *parent = nullptr);

    void announce(const QString &text);
    QString text() const;
};

} // namespace dorun::ui
