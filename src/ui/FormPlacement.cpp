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

// Where a window with its frame is shown: a window partly on a screen stays where it is; one
// off every screen comes onto the nearest, wholly visible there as far as it fits.
QPoint onScreen(const QRect &window) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return window.topLeft();
    const bool onAScreen = std::any_of(screens.begin(), screens.end(), [&](QScreen *screen) {
        return screen->availableGeometry().intersects(window);
    });
    if (onAScreen)
        return window.topLeft();
    const QScreen *nearest =
        *std::min_element(screens.begin(), screens.end(), [&](QScreen *a, QScreen *b) {
            return distance(window, a->availableGeometry()) <
                   distance(window, b->availableGeometry());
        });
    const QRect area = nearest->availableGeometry();
    return {std::clamp(window.left(), area.left(),
                       std::max(area.left(), area.right() + 1 - window.width())),
            std::clamp(window.top(), area.top(),
                       std::max(area.top(), area.bottom() + 1 - window.height()))};
}

} // namespace

FormPlacement::FormPlacement(QWidget *window, std::optional<QPoint> designedPosition)
    : QObject(window), window_(window), designedPosition_(designedPosition),
      centreAtNextShow_(!designedPosition) {
    window->installEventFilter(this);
}

void FormPlacement::beforeShow() {
    if (centreAtNextShow_) {
        // move() places the frame's corner; the frame is counted as far as it is known.
        window_->move(centredFramePosition(knownFrameMargins()));
        centreAtNextShow_ = false;
        checkCentring_ = true;
    } else if (!shownBefore_ && designedPosition_) {
        window_->move(*designedPosition_);
    }
    shownBefore_ = true;
    openingPlace_ = window_->pos();
}

void FormPlacement::recentre() {
    if (window_->isVisible()) {
        window_->move(centredFramePosition(knownFrameMargins()));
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
}

void FormPlacement::moveFrameToSavedPlace(std::optional<int> left, std::optional<int> top) {
    if (!left && !top) {
        return;
    }
    const QPoint place(left.value_or(openingPlace_.x()), top.value_or(openingPlace_.y()));
    moveFrameTo(onScreen(QRect(place, window_->size().grownBy(expectedFrameMargins()))));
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
    std::optional<QPoint> wanted = std::exchange(placeToCheck_, std::nullopt);
    if (std::exchange(checkCentring_, false)) {
        wanted = centredFramePosition(frame);
    }
    // The widget may not know its frame yet at this moment (its frameGeometry() is then its
    // client area, and move() would put the client area at the place): the frame's corner is
    // told from the native window's frame, and the client area placed inside it.
    const QPoint inside(frame.left(), frame.top());
    if (wanted && window_->geometry().topLeft() - inside != *wanted) {
        window_->setGeometry(QRect(*wanted + inside, window_->size()));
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
