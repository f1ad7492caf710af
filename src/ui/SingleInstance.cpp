// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SingleInstance.h"

#include "ui/ErrorGuard.h"

#include <QApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>
#include <QWidget>

namespace dorun::ui {

namespace {

const QString BusName = QStringLiteral("org.example.dorun");
const QString ObjectPath = QStringLiteral("/org/example/dorun");
const QString ApplicationInterface = QStringLiteral("org.freedesktop.Application");
// A running program answers within milliseconds. One still busy starting gets the call all the
// same and comes forward when it can; this start waits no longer for it than this, in case the
// answer would be that it runs on another display.
constexpr int AnswerWaitMs = 500;
// A holder that ends just as this start asks it leaves the name free to take again.
constexpr int Attempts = 3;

// The holder's answer when it shows its windows on another display than the caller's.
const QString OtherDisplayError = QStringLiteral("org.example.dorun.Error.OtherDisplay");
// The caller's display, in the platform data of its call.
const QString DisplayKey = QStringLiteral("org.example.dorun.display");

// The display the windows go to: the X display without its screen number (":0.0" is ":0"),
// else the Wayland display. A user's session bus may serve several displays at once (a
// desktop and a login over ssh -X); each of them has its own program.
QString currentDisplay() {
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return qEnvironmentVariable("WAYLAND_DISPLAY");
    const qsizetype colon = display.lastIndexOf(u':');
    const qsizetype dot = display.indexOf(u'.', colon);
    return dot < 0 ? display : display.left(dot);
}

// The call reached the holder: it answered, or it is busy and will come forward when it can.
bool reachedHolder(const QDBusMessage &answer) {
    return answer.type() == QDBusMessage::ReplyMessage ||
           answer.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
           answer.errorName() == QStringLiteral("org.freedesktop.DBus.Error.Timeout");
}

bool isProgramWindow(const QWidget *widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}

void bringForward(QWidget *window) {
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
}

} // namespace

// The desktop's calls on the running program. The program opens no files and has no actions:
// each call only brings it to the front.
// A start on another display is refused, so that it runs there on its own. Each slot also
// takes the call itself (not part of the bus signature), to answer it with that error.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
  public:
    ApplicationAdaptor(SingleInstance *instance, QString display)
        : QDBusAbstractAdaptor(instance), instance_(instance), display_(std::move(display)) {}

  public slots:
    void Activate(const QVariantMap &platformData, const QDBusMessage &call) {
        comeForward(platformData, call);
    }
    void Open(const QStringList &, const QVariantMap &platformData, const QDBusMessage &call) {
        comeForward(platformData, call);
    }
    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &platformData,
                        const QDBusMessage &call) {
        comeForward(platformData, call);
    }

  private:
    void comeForward(const QVariantMap &platformData, const QDBusMessage &call) {
        const QVariant display = platformData.value(DisplayKey);
        if (display.isValid() && display.toString() != display_) {
            call.setDelayedReply(true);
            QDBusConnection::sessionBus().send(call.createErrorReply(
                OtherDisplayError, QStringLiteral("Dorun läuft auf der Anzeige ") + display_));
            return;
        }
        instance_->bringToFront();
    }

    SingleInstance *instance_;
    const QString display_;
};

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

void SingleInstance::followActiveWindow() {
    connectGuarded(qApp, &QApplication::focusChanged, this, &SingleInstance::rememberActiveWindow);
}

bool SingleInstance::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true;
    // The object is there before the name, so that whoever finds the name finds the object.
    new ApplicationAdaptor(this, currentDisplay());
    if (!bus.registerObject(ObjectPath, this))
        return true;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> taken =
            bus.interface()->registerService(BusName, QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
        if (!taken.isValid() || taken.value() == QDBusConnectionInterface::ServiceRegistered)
            return true;
        QDBusMessage activate = QDBusMessage::createMethodCall(
            BusName, ObjectPath, ApplicationInterface, QStringLiteral("Activate"));
        // The launch's startup id is not handed on: Qt gives the holder no way to use it.
        activate << QVariantMap{{DisplayKey, currentDisplay()}};
        // Only the holder of the name: the desktop's service file must not start another one.
        activate.setAutoStartService(false);
        const QDBusMessage answer = bus.call(activate, QDBus::Block, AnswerWaitMs);
        if (answer.errorName() == OtherDisplayError)
            return true;
        if (reachedHolder(answer))
            return false;
    }
    // A holder that answers with an error is not this program: this start runs on its own.
    return true;
}

void SingleInstance::rememberActiveWindow() {
    QWidget *active = QApplication::activeWindow();
    if (active && !active->isModal())
        lastActive_ = active;
}

void SingleInstance::bringToFront() {
    QWidget *front = QApplication::activeModalWidget();
    QWidget *window = lastActive_ && lastActive_->isVisible() ? lastActive_.data() : nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!isProgramWindow(widget) || widget == front || widget == window)
            continue;
        bringForward(widget);
        if (!window)
            window = widget;
    }
    for (QWidget *top : {window, front}) {
        if (!top)
            continue;
        bringForward(top);
        top->activateWindow();
    }
}

} // namespace dorun::ui

#include "SingleInstance.moc"
