// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/AutomaticDrag.h"

#include <QAbstractScrollArea>
#include <QDrag>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace dorun::ui {

namespace {

// An event filter parented to the control, so it is destroyed with it; it turns each left press on
// the watched widget into a drag.
class AutomaticDrag : public QObject {
  public:
    explicit AutomaticDrag(QWidget *control) : QObject(control), control_(control) {}

    bool eventFilter(QObject *watched, QEvent *event) override {
        Q_UNUSED(watched);
        const bool press = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseButtonDblClick;
        // Other buttons, releases and moves pass on to the control untouched.
        if (!press || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton) {
            return false;
        }
        // Qt deletes the drag object once the drag has ended.
        auto *drag = new QDrag(control_);
        drag->setMimeData(new QMimeData);
        // exec runs its own event loop until the button is released; returning true afterwards
        // keeps the press from the control, so no caret moves and nothing is selected.
        drag->exec(Qt::MoveAction);
        return true;
    }

  private:
    QWidget *control_;
};

} // namespace

void SetAutomaticDragMode(QWidget *control) {
    auto *filter = new AutomaticDrag(control);
    // A scroll area receives presses on its viewport, not on itself, so the filter goes there.
    auto *scrollArea = qobject_cast<QAbstractScrollArea *>(control);
    (scrollArea ? scrollArea->viewport() : control)->installEventFilter(filter);
}

} // namespace dorun::ui
