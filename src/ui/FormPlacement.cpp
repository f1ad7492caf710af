// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/FormPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace dorun::ui {

namespace {

// Frame margins the window manager gave the last window seen on screen; all our windows carry
// the same decoration, so they are the best guess for a window that has not been shown yet.
QMargins lastKnownFrame;

// How far a rectangle lies outside a screen's area; 0 for one that overlaps it.
qint64 distance(const QRect &window, const QRect &area) {
    const qint64 dx = std::max({0, area.left() - window.right(), window.left() - area.right()});
    const qint64 dy = std::max({0, area.top() - window.bottom(), window.top() - area.bottom()});
    return dx * dx + dy * dy;
}

qint64 overlap(const QRect &window, const QRect &area) {
    const QRect common = window.intersected(area);
    return qint64(common.width()) * common.height();
}

// The screen a window is on: the one that shows most of it, else the nearest.
const QScreen *screenOf(const QRect &window, const QList<QScreen *> &screens) {
    return *std::min_element(screens.begin(), screens.end(), [&](QScreen *a, QScreen *b) {
        const qint64 shownByA = overlap(window, a->geometry());
        const qint64 shownByB = overlap(window, b->geometry());
        if (shownByA != shownByB)
            return shownByA > shownByB;
        return distance(window, a->geometry()) < distance(window, b->geometry());
    });
}

// A watch over a window that Qt places itself: each time it is shown it is fitted into its
// screen with the frame as far as it is known, and again once the window manager has framed
// it.
class ScreenFit : public QObject {
  public:
    explicit ScreenFit(QWidget *window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            if (QWindow *native = window_->windowHandle(); native && native != native_) {
                native->installEventFilter(this);
                native_ = native;
            }
            fitWithFrame(expectedFrame());
            fitOnceFramed_ = true;
        } else if (watched == native_ && event->type() == QEvent::Expose && fitOnceFramed_) {
            const QMargins frame = native_->frameMargins();
            if (!frame.isNull()) {
                lastKnownFrame = frame;
                fitOnceFramed_ = false;
                fitWithFrame(frame);
            }
        }
        return false;
    }

  private:
    QMargins expectedFrame() const {
        const QMargins own = native_ ? native_->frameMargins() : QMargins();
        return own.isNull() ? lastKnownFrame : own;
    }

    void fitWithFrame(QMargins frame) {
        const QPoint inside(frame.left(), frame.top());
        const QPoint corner = window_->geometry().topLeft() - inside;
        const QPoint place = FittedFramePosition(QRect(corner, window_->size().grownBy(frame)));
        if (place != corner)
            window_->setGeometry(QRect(place + inside, window_->size()));
    }

    QWidget *window_;
    QPointer<QWindow> native_;
    bool fitOnceFramed_ = false;
};

} // namespace

QPoint FittedFramePosition(const QRect &frame) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return frame.topLeft();
    const QRect area = screenOf(frame, screens)->availableGeometry();
    return {std::clamp(frame.left(), area.left(),
                       std::max(area.left(), area.right() + 1 - frame.width())),
            std::clamp(frame.top(), area.top(),
                       std::max(area.top(), area.bottom() + 1 - frame.height()))};
}

void KeepWhollyOnScreen(QWidget *window) { new ScreenFit(window); }

FormPlacement::FormPlacement(QWidget *window, std::optional<QPoint> designedPosition)
    : QObject(window), window_(window), designedPosition_(designedPosition),
      centreAtNextShow_(!designedPosition) {
    window->installEventFilter(this);
}

void FormPlacement::beforeShow() {
    const QMargins frame = knownFrameMargins();
    QPoint place = window_->pos();
    if (centreAtNextShow_) {
        // move() places the frame's corner; the frame is counted as far as it is known.
        place = centredFramePosition(frame);
        centreAtNextShow_ = false;
        checkCentring_ = true;
    } else if (!shownBefore_ && designedPosition_) {
        place = *designedPosition_;
    }
    window_->move(FittedFramePosition(QRect(place, window_->size().grownBy(frame))));
    shownBefore_ = true;
    fitOnceFramed_ = true;
    openingPlace_ = window_->pos();
}

void FormPlacement::recentre() {
    if (window_->isVisible()) {
        const QMargins frame = knownFrameMargins();
        window_->move(FittedFramePosition(
            QRect(centredFramePosition(frame), window_->size().grownBy(frame))));
        checkCentring_ = true;
    } else {
        centreAtNextShow_ = true;
    }
}

void FormPlacement::moveFrameTo(QPoint place) {
    // QWidget::move counts the frame only once the window has been framed; before, it would
    // put the client area at the place, a title bar lower than asked.
    const QMargins frame = knownFrameMargins();
    window_->setGeometry(QRect(place + QPoint(frame.left(), frame.top()), window_->size()));
    placeToCheck_ = place;
    // The later request wins over a centring still to be corrected.
    checkCentring_ = false;
}

void FormPlacement::moveFrameToSavedPlace(std::optional<int> left, std::optional<int> top) {
    if (!left && !top) {
        return;
    }
    const QPoint place(left.value_or(openingPlace_.x()), top.value_or(openingPlace_.y()));
    moveFrameTo(FittedFramePosition(QRect(place, window_->size().grownBy(expectedFrameMargins()))));
}

QMargins FormPlacement::expectedFrameMargins() {
    // The window takes a saved place while it is being shown, before the window manager has
    // framed it: what Qt knows of its own frame then may be none or part of it. The frame
    // last seen around a window of the program is whole, and the same.
    return lastKnownFrame;
}

QMargins FormPlacement::knownFrameMargins() const {
    if (const QWindow *window = window_->windowHandle(); window && window_->isVisible()) {
        const QMargins frame = window->frameMargins();
        if (!frame.isNull()) {
            return frame;
        }
    }
    return lastKnownFrame;
}

QPoint FormPlacement::centredFramePosition(QMargins frame) const {
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    const int frameWidth = window_->width() + frame.left() + frame.right();
    const int frameHeight = window_->height() + frame.top() + frame.bottom();
    return area.topLeft() + QPoint(std::max(0, (area.width() - frameWidth) / 2),
                                   std::max(0, (area.height() - frameHeight) / 2));
}

void FormPlacement::watchNativeWindow() {
    // The native window may be new (a changed stay-on-top flag makes one): watch it for the
    // moment the window manager has framed it.
    if (QWindow *window = window_->windowHandle(); window && window != watchedWindow_) {
        window->installEventFilter(this);
        watchedWindow_ = window;
    }
}

void FormPlacement::correctPlaceOnceFrameKnown() {
    const QMargins frame = watchedWindow_->frameMargins();
    if (frame.isNull()) {
        return;
    }
    lastKnownFrame = frame;
    // The widget may not know its frame yet at this moment (its frameGeometry() is then its
    // client area, and move() would put the client area at the place): the frame's corner is
    // told from the native window's frame, and the client area placed inside it.
    const QPoint inside(frame.left(), frame.top());
    std::optional<QPoint> wanted = std::exchange(placeToCheck_, std::nullopt);
    if (std::exchange(checkCentring_, false)) {
        wanted = centredFramePosition(frame);
    }
    // Fitted into the screen with the real frame once after each show; later exposures (the
    // window uncovered after the user has moved it) leave it where it is.
    if (std::exchange(fitOnceFramed_, false) && !wanted) {
        wanted = window_->geometry().topLeft() - inside;
    }
    if (!wanted) {
        return;
    }
    const QPoint place = FittedFramePosition(QRect(*wanted, window_->size().grownBy(frame)));
    if (window_->geometry().topLeft() - inside != place) {
        window_->setGeometry(QRect(place + inside, window_->size()));
    }
}

bool FormPlacement::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window_ && event->type() == QEvent::Show) {
        watchNativeWindow();
    } else if (watched == watchedWindow_ && event->type() == QEvent::Expose) {
        correctPlaceOnceFrameKnown();
    }
    return false;
}

} // namespace dorun::ui
