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
