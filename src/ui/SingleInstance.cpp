// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SingleInstance.h"

#include "ui/ErrorGuard.h"
#include "ui/Program.h"
#include "ui/QtMessageBoxes.h"
#include "ui/SessionBus.h"

#include <QApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>
#include <QWidget>

#include <cstdio>

namespace dorun::ui {

namespace {

const QString BusName = QStringLiteral("org.example.dorun");
const QString ObjectPath = QStringLiteral("/org/example/dorun");
const QString ApplicationInterface = QStringLiteral("org.freedesktop.Application");
// A running program answers within milliseconds; one still starting answers once its windows
// are made. One that has not answered in this time is taken to hang.
constexpr int AnswerWaitMs = 5000;
const char *const NoAnswerText = "Dorun läuft bereits, antwortet aber nicht.";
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

// The holder took the call but gave no answer in time.
bool noAnswer(const QDBusMessage &answer) {
    return answer.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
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

SingleInstance::Claim SingleInstance::claim() {
    if (SessionBusHangs()) {
        LeaveSessionBus();
        return Claim::Run;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Claim::Run;
    // The object is there before the name, so that whoever finds the name finds the object.
    new ApplicationAdaptor(this, currentDisplay());
    if (!bus.registerObject(ObjectPath, this))
        return Claim::Run;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        QDBusConnectionInterface *busInterface = bus.interface();
        const int defaultTimeout = busInterface->timeout();
        busInterface->setTimeout(int(SessionBusWait.count()));
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> taken =
            busInterface->registerService(BusName, QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::DontAllowReplacement);
        busInterface->setTimeout(defaultTimeout);
        if (!taken.isValid() || taken.value() == QDBusConnectionInterface::ServiceRegistered)
            return Claim::Run;
        QDBusMessage activate = QDBusMessage::createMethodCall(
            BusName, ObjectPath, ApplicationInterface, QStringLiteral("Activate"));
        // The launch's startup id is not handed on: Qt gives the holder no way to use it.
        activate << QVariantMap{{DisplayKey, currentDisplay()}};
        // Only the holder of the name: the desktop's service file must not start another one.
        activate.setAutoStartService(false);
        const QDBusMessage answer = bus.call(activate, QDBus::Block, AnswerWaitMs);
        if (answer.errorName() == OtherDisplayError)
            return Claim::Run;
        if (answer.type() == QDBusMessage::ReplyMessage)
            return Claim::HandedOver;
        if (noAnswer(answer))
            return Claim::NoAnswer;
    }
    // A holder that answers with an error is not this program: this start runs on its own.
    return Claim::Run;
}

int SingleInstance::reportNoAnswer(int argc, char *argv[]) {
    std::fprintf(stderr, "dorun: %s\n", NoAnswerText);
    QApplication app(argc, argv);
    app.setWindowIcon(ProgramIcon());
    QtMessageBoxes().show(MessageKind::Error, ProgramTitle, NoAnswerText);
    return 1;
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
