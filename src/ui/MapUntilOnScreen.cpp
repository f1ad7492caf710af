// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/MapUntilOnScreen.h"

#include "ui/ErrorGuard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace dorun::ui {

namespace {

// How long a shown window may take to come on the screen, also on a busy machine, before it
// is asked for once more. Asking while the window manager is still framing the window costs
// nothing: to the manager, a request to map a window it manages is one to show it.
constexpr int OnScreenCheckInterval = 3000;

xcb_connection_t *x11Connection() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

class MapWatch : public QObject {
  public:
    explicit MapWatch(QWidget *window) : QObject(window), window_(window) {
        timer_.setSingleShot(true);
        timer_.setInterval(OnScreenCheckInterval);
        connectGuarded(&timer_, &QTimer::timeout, this, &MapWatch::mapAgainIfNotOnScreen);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == window_) {
            // A spontaneous show comes from the window system (a window brought back from the
            // task bar): no request of the program's to watch.
            if (event->type() == QEvent::Show && !event->spontaneous()) {
                watchNativeWindow();
                timer_.start();
            } else if (event->type() == QEvent::Hide) {
                timer_.stop();
            }
        } else if (watched == native_ && event->type() == QEvent::Expose && native_->isExposed()) {
            // Once on the screen, the window is the window manager's: unmapped later, it has
            // been put away (to another desktop, for one), and asking again would fetch it.
            timer_.stop();
        }
        return false;
    }

  private:
    void watchNativeWindow() {
        // The native window may be a new one (a changed stay-on-top flag makes one).
        QWindow *native = window_->windowHandle();
        if (native && native != native_) {
            native->installEventFilter(this);
            native_ = native;
        }
    }

    void mapAgainIfNotOnScreen() {
        xcb_connection_t *connection = x11Connection();
        if (!connection || !native_ || !window_->isVisible() || window_->isMinimized() ||
            native_->isExposed())
            return;
        xcb_map_window(connection, static_cast<xcb_window_t>(native_->winId()));
        xcb_flush(connection);
        timer_.start();
    }

    QWidget *window_;
    QPointer<QWindow> native_;
    QTimer timer_;
};

} // namespace

void MapAgainUntilOnScreen(QWidget *window) {
    if (x11Connection())
        new MapWatch(window);
}

} // namespace dorun::ui
