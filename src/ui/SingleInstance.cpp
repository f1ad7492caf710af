// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SingleInstance.h"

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
// A running program answers at once; a busy one gets the call all the same, and this start
// does not wait for it.
constexpr int AnswerWaitMs = 100;
// A holder that ends just as this start asks it leaves the name free to take again.
constexpr int Attempts = 3;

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
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
  public:
    explicit ApplicationAdaptor(SingleInstance *instance)
        : QDBusAbstractAdaptor(instance), instance_(instance) {}

  public slots:
    void Activate(const QVariantMap &) { instance_->bringToFront(); }
    void Open(const QStringList &, const QVariantMap &) { instance_->bringToFront(); }
    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &) {
        instance_->bringToFront();
    }

  private:
    SingleInstance *instance_;
};

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

void SingleInstance::followActiveWindow() {
    connect(qApp, &QApplication::focusChanged, this, &SingleInstance::rememberActiveWindow);
}

bool SingleInstance::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true;
    // The object is there before the name, so that whoever finds the name finds the object.
    new ApplicationAdaptor(this);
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
        // No platform data: Qt has taken the launch's startup id and token for itself.
        activate << QVariantMap();
        // Only the holder of the name: the desktop's service file must not start another one.
        activate.setAutoStartService(false);
        if (reachedHolder(bus.call(activate, QDBus::Block, AnswerWaitMs)))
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
