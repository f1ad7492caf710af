// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Form.h"

#include "ui/ErrorGuard.h"
#include "ui/FormDesign.h"
#include "ui/FormPlacement.h"
#include "ui/MapUntilOnScreen.h"
#include "ui/controls/AccessibleFactory.h"
#include "ui/controls/AccessibleLineEdit.h"
#include "ui/controls/FocusRing.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QShowEvent>
#include <QTimer>

// The pictures live in this static library; the linker keeps their registration only when
// it is referenced.
static void registerPictures() { Q_INIT_RESOURCE(dorun); }

namespace dorun::ui {

namespace {

// The form last shown or made the program's active window: its FormActivate has run.
Form *lastActive = nullptr;

std::function<void()> programEndHandler;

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
    // What every window needs before its form is built: its pictures, what assistive tools
    // are told of its windows and text fields, and the ring that shows the keyboard focus.
    static const bool prepared = [] {
        registerPictures();
        InstallAccessibleLineEdits();
        ShowFocusRings();
        return true;
    }();
    Q_UNUSED(prepared);
    InstallAccessibleFactoryOnce<accessibleForm>();
    MapAgainUntilOnScreen(this);
}

Form::~Form() {
    if (lastActive == this) {
        lastActive = nullptr;
    }
}

void Form::buildControlsInFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    setFont(font);
}

void Form::setupForm() {
    applyFormDesign(this);
    setFont(QFont());
    placement_ = new FormPlacement(this, designedPosition(this));
}

QTimer *Form::runningTimer(const char *name, int interval) {
    auto *timer = new QTimer(this);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    timer->start();
    return timer;
}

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
    if (placement_) {
        placement_->recentre();
    }
}

void Form::moveFrameToSavedPlace(std::optional<int> left, std::optional<int> top) {
    if (placement_) {
        placement_->moveFrameToSavedPlace(left, top);
    }
}

void Form::setStayOnTop(bool onTop) {
    // Qt gives the window a new native window for this and hides it; it keeps its position.
    if (isStayOnTop() != onTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    }
}

bool Form::isStayOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void Form::setVisible(bool visible) {
    if (visible && !isVisible() && placement_) {
        if (!sizedToText_) {
            sizeControlsToText(this);
            sizedToText_ = true;
        }
        placement_->beforeShow();
    }
    QWidget::setVisible(visible);
}

void Form::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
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
    // An accepted close would have Qt destroy the native window as well: shown again, the
    // window would be a new one to the window manager, placed by what Qt then tells it, and
    // a hidden window without its native one would get no close events at all. Closing only
    // hides it.
    event->ignore();
    if (isMainForm()) {
        // The main window stays as it is; the program ends after the current event.
        RequestProgramEnd();
    } else {
        hide();
    }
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
