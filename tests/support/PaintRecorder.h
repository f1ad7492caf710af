// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace dorun::testing {

// One paint of a widget: which, and where in its window's coordinates.
struct Paint {
    QWidget *widget;
    QRegion region;
};

// Records every paint event of a window and of the controls it holds when recording starts.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget *window) {
        window->installEventFilter(this);
        for (QWidget *control : window->findChildren<QWidget *>())
            control->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            auto *widget = static_cast<QWidget *>(watched);
            const QRegion region = static_cast<QPaintEvent *>(event)->region();
            paints.push_back(
                {widget, region.translated(widget->mapTo(widget->window(), QPoint(0, 0)))});
        }
        return false;
    }

    // Everything painted, in the window's coordinates.
    QRegion painted() const {
        QRegion all;
        for (const Paint &paint : paints)
            all += paint.region;
        return all;
    }

    // The object names of the painted widgets, in the order they painted.
    QStringList paintedControls() const {
        QStringList names;
        for (const Paint &paint : paints)
            names << paint.widget->objectName();
        return names;
    }

    std::vector<Paint> paints;
};

} // namespace dorun::testing
