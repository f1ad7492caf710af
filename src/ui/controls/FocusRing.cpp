// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/FocusRing.h"

#include "ui/ErrorGuard.h"
#include "ui/controls/Readable.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>

namespace dorun::ui {

namespace {

constexpr int RingWidth = 2;

// The ring of one window, a child of it above all its controls. A focus frame, so that
// assistive tools do not count it among the window's controls; it places itself over the
// focused control and follows it.
class FocusRing : public QFocusFrame {
  public:
    explicit FocusRing(QWidget *window) : QFocusFrame(window) {
        setObjectName(QStringLiteral("focusRing"));
        hide();
    }

    static FocusRing *of(QWidget *window) {
        if (auto *ring = window->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly))
            return ring;
        return new FocusRing(window);
    }

    void follow(QWidget *control) {
        if (control_ == control)
            return;
        if (control_)
            control_->removeEventFilter(this);
        control_ = control;
        if (control_)
            control_->installEventFilter(this);
        place();
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == control_) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::PaletteChange:
                Guarded([this] { place(); });
                break;
            default:
                break;
            }
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QWidget *window = parentWidget();
        const QColor around = window->palette().color(window->backgroundRole());
        // The mask leaves the ring alone of the area.
        painter.fillRect(rect(), ReadableOn(around, window->palette().color(QPalette::WindowText)));
    }

  private:
    void place() {
        if (!control_ || !control_->isVisible()) {
            hide();
            return;
        }
        const QRect control(control_->mapTo(parentWidget(), QPoint(0, 0)), control_->size());
        setGeometry(control.adjusted(-RingWidth, -RingWidth, RingWidth, RingWidth));
        setMask(QRegion(rect()).subtracted(
            QRegion(rect().adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth))));
        raise();
        show();
        update();
    }

    QPointer<QWidget> control_;
};

// The focus has moved: the ring of the window it left goes, the one where it arrived follows.
void followFocus(QWidget *previous, QWidget *now) {
    if (previous && (!now || previous->window() != now->window()))
        if (auto *ring =
                previous->window()->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly))
            ring->follow(nullptr);
    if (now && !now->isWindow() && !qobject_cast<QFocusFrame *>(now))
        FocusRing::of(now->window())->follow(now);
}

} // namespace

void ShowFocusRings() {
    static const bool installed = [] {
        connectGuarded(
            qApp, &QApplication::focusChanged, qApp,
            [](QApplication *, QWidget *previous, QWidget *now) { followFocus(previous, now); });
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace dorun::ui
