// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Form.h"

#include "ui/ErrorGuard.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

namespace dorun::ui {

namespace {

Form *mainForm = nullptr;
// The form last shown or made the program's active window: its FormActivate has run.
Form *lastActive = nullptr;
// Frame margins the window manager gave the last form seen on screen; all our forms carry
// the same decoration, so they are the best guess for a form that has not been shown yet.
QMargins lastKnownFrame;

std::function<void()> programEndHandler;

// The .ui forms keep what Designer cannot express as dynamic properties:
// fontPixelSize (character height in pixels), textColor, backgroundColor (the control paints
// its background in it, as do its children), autoSize (a label sized to its text).
void applyDesign(QWidget *widget) {
    const QVariant pixelSize = widget->property("fontPixelSize");
    if (pixelSize.isValid()) {
        QFont font = widget->font();
        font.setPixelSize(pixelSize.toInt());
        widget->setFont(font);
    }
    const QVariant textColor = widget->property("textColor");
    if (textColor.isValid()) {
        QPalette palette = widget->palette();
        // The disabled group keeps the style's grey, as a disabled control shows.
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, textColor.value<QColor>());
            palette.setColor(group, QPalette::ButtonText, textColor.value<QColor>());
            palette.setColor(group, QPalette::Text, textColor.value<QColor>());
        }
        widget->setPalette(palette);
    }
    const QVariant background = widget->property("backgroundColor");
    if (background.isValid()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, background.value<QColor>());
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
    if (widget->property("autoSize").toBool()) {
        // A right-aligned label grows to the left: its right edge stays where it was placed.
        const QRect placed = widget->geometry();
        widget->resize(widget->sizeHint());
        const auto *label = qobject_cast<QLabel *>(widget);
        if (label && (label->alignment() & Qt::AlignRight)) {
            widget->move(placed.right() + 1 - widget->width(), placed.top());
        }
    }
}

// A plain QWidget window would be a mere "filler" to screen readers; ours are windows, known
// by their titles.
QAccessibleInterface *accessibleForm(const QString &, QObject *object) {
    if (auto *form = qobject_cast<Form *>(object); form && form->isWindow()) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

Form::Form(QWidget *parent) : QWidget(parent) {
    static const bool accessibleFormsKnown = [] {
        QAccessible::installFactory(accessibleForm);
        return true;
    }();
    Q_UNUSED(accessibleFormsKnown);
    if (!mainForm) {
        mainForm = this;
    }
}

Form::~Form() {
    if (mainForm == this) {
        mainForm = nullptr;
    }
    if (lastActive == this) {
        lastActive = nullptr;
    }
}

bool Form::isMainForm() const { return mainForm == this; }

void Form::setupForm(QSize clientSize, bool stayOnTop, FirstPlacement placement,
                     QPoint designedPosition) {
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (stayOnTop) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    setWindowFlags(flags);
    setFixedSize(clientSize);
    placement_ = placement;
    designedPosition_ = designedPosition;
    centreAtNextShow_ = placement == FirstPlacement::Centred;

    // The window's background is the button face, as on the platform the windows come from.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);

    for (QWidget *child : findChildren<QWidget *>()) {
        applyDesign(child);
    }
}

void Form::enableKeyPreview() { qApp->installEventFilter(this); }

void Form::ShowForm() {
    // Showing a visible window changes nothing: it is not brought to the front either.
    if (isVisible()) {
        return;
    }
    show();
    raise();
    activateWindow();
}

void Form::recentre() {
    if (isVisible()) {
        move(centredFramePosition(knownFrameMargins()));
        checkCentring_ = true;
    } else {
        centreAtNextShow_ = true;
    }
}

void Form::setStayOnTop(bool onTop) {
    // Qt gives the window a new native window for this and hides it; it keeps its position.
    if (isStayOnTop() != onTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    }
}

bool Form::isStayOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

QMargins Form::knownFrameMargins() const {
    if (const QWindow *window = windowHandle(); window && isVisible()) {
        const QMargins frame = window->frameMargins();
        if (!frame.isNull()) {
            return frame;
        }
    }
    return lastKnownFrame;
}

QPoint Form::centredFramePosition(QMargins frame) const {
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    const int frameWidth = width() + frame.left() + frame.right();
    const int frameHeight = height() + frame.top() + frame.bottom();
    return area.topLeft() + QPoint(std::max(0, (area.width() - frameWidth) / 2),
                                   std::max(0, (area.height() - frameHeight) / 2));
}

void Form::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (centreAtNextShow_) {
            // move() places the frame's corner; the frame is counted as far as it is known.
            move(centredFramePosition(knownFrameMargins()));
            centreAtNextShow_ = false;
            checkCentring_ = true;
        } else if (!shownBefore_ && placement_ == FirstPlacement::AsDesigned) {
            move(designedPosition_);
        }
        shownBefore_ = true;
    }
    QWidget::setVisible(visible);
}

void Form::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The native window may be new (a changed stay-on-top flag makes one): watch it for the
    // moment the window manager has framed it.
    if (QWindow *window = windowHandle(); window && window != watchedWindow_) {
        window->installEventFilter(this);
        watchedWindow_ = window;
    }
    // Being shown makes the window the program's active one. The refresh must not wait for
    // the window manager, which may keep a new window from taking the focus.
    if (!event->spontaneous()) {
        becomeActiveForm();
    }
}

void Form::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // Being shown again counts as an activation even with no other form active in between.
    if (lastActive == this) {
        lastActive = nullptr;
    }
}

void Form::correctCentringOnceFrameKnown() {
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull()) {
        return;
    }
    lastKnownFrame = frame;
    if (checkCentring_) {
        checkCentring_ = false;
        const QPoint wanted = centredFramePosition(frame);
        if (frameGeometry().topLeft() != wanted) {
            move(wanted);
        }
    }
}

void Form::becomeActiveForm() {
    if (lastActive != this) {
        lastActive = this;
        Guarded([this] { FormActivate(); });
    }
}

bool Form::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate) {
        becomeActiveForm();
    }
    return QWidget::event(event);
}

void Form::closeEvent(QCloseEvent *event) {
    Guarded([this] { FormClose(); });
    if (isMainForm()) {
        // The main window stays as it is; the program ends after the current event.
        event->ignore();
        RequestProgramEnd();
    } else {
        event->accept();
    }
}

bool Form::eventFilter(QObject *watched, QEvent *event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Expose) {
        correctCentringOnceFrameKnown();
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver || receiver->window() != this) {
        return false;
    }
    // Qt passes an event the receiver did not accept on to the parent: the same event object,
    // which the preview must see only once. A later event may reuse the address, so the key,
    // the time stamp and the strict ancestry must match as well.
    auto *key = static_cast<QKeyEvent *>(event);
    const bool handedOn = event == lastPreviewed_ && key->type() == lastPreviewedType_ &&
                          key->key() == lastPreviewedKey_ &&
                          key->timestamp() == lastPreviewedTime_ && lastPreviewedReceiver_ &&
                          receiver != lastPreviewedReceiver_ &&
                          receiver->isAncestorOf(lastPreviewedReceiver_);
    lastPreviewed_ = event;
    lastPreviewedType_ = key->type();
    lastPreviewedKey_ = key->key();
    lastPreviewedTime_ = key->timestamp();
    lastPreviewedReceiver_ = receiver;
    if (!handedOn) {
        Guarded([this, key] { keyPreview(key); });
    }
    return false;
}

void SetProgramEndHandler(std::function<void()> handler) { programEndHandler = std::move(handler); }

void RequestProgramEnd() {
    if (programEndHandler) {
        programEndHandler();
    } else {
        // exit(), unlike quit(), does not close the other windows first: their close
        // handlers must not run at the end.
        QCoreApplication::exit(0);
    }
}

} // namespace dorun::ui
