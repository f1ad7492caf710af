// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/LoginReminder.h"

#include "household/DateModel.h"
#include "household/Errors.h"
#include "household/Reminder.h"
#include "household/ReminderDay.h"
#include "household/Settings.h"
#include "household/SettingsFileName.h"
#include "household/SettingsStorage.h"
#include "ui/ErrorGuard.h"
#include "ui/Program.h"
#include "ui/QtMessageBoxes.h"
#include "ui/SessionBus.h"
#include "ui/SettingsLocation.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace dorun::ui {

namespace {

const QString NotificationService = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr const char *DesktopEntry = "org.example.dorun";
// How long a notification service may take to answer, started on demand at login included.
constexpr int AnswerTimeoutMs = 10'000;
// How long the process waits for the notification's close or action.
constexpr int WaitForAnswerMs = 5 * 60'000;
// A close may come just before the action that caused it.
constexpr int ActionAfterCloseMs = 1'000;

void complain(const std::string &line) { std::fprintf(stderr, "dorun: %s\n", line.c_str()); }

// Takes ReadHaushalt's warning about a missing wedding date as a fact, not as a box.
class SilentBoxes : public MessageBoxes {
  public:
    void show(MessageKind kind, const std::string &, const std::string &) override {
        weddingDateMissing = weddingDateMissing || kind == MessageKind::Warning;
    }
    // Reading the file asks nothing; a question here would have no one to answer it.
    bool ask(const std::string &, const std::string &) override { return false; }
    bool weddingDateMissing = false;
};

// What is to be said today, or nothing: no file, the reminder off, a file that cannot be read
// (one line on standard error), nothing due.
std::vector<std::string> remindersOfToday(const std::filesystem::path &settingsFile) {
    const ReadStatus status = ReadUserFile(settingsFile, 1).status;
    if (status == ReadStatus::Missing)
        return {};
    if (status == ReadStatus::Failed) {
        complain(std::string(SettingsFileName) +
                 " kann nicht gelesen werden: " + settingsFile.string());
        return {};
    }
    SilentBoxes boxes;
    try {
        ReadHaushalt(settingsFile, boxes);
    } catch (const DorunError &error) {
        complain(std::string(SettingsFileName) + ": " + error.what());
        return {};
    }
    return DueReminders(!boxes.weddingDateMissing);
}

QString joined(const std::vector<std::string> &texts, bool markup) {
    QStringList lines;
    for (const std::string &text : texts) {
        QString line = QString::fromStdString(text);
        // Names are plain text, also where the service reads markup.
        if (markup)
            line.replace(u'&', QStringLiteral("&amp;"))
                .replace(u'<', QStringLiteral("&lt;"))
                .replace(u'>', QStringLiteral("&gt;"));
        lines << line;
    }
    return lines.join(u'\n');
}

// Waits for the end of one notification; its default action starts the program.
class NotificationWatch : public QObject {
    Q_OBJECT
  public:
    explicit NotificationWatch(QDBusConnection bus) : bus_(std::move(bus)) {
        bus_.connect(NotificationService, NotificationPath, NotificationService,
                     QStringLiteral("NotificationClosed"), this, SLOT(closed(uint, uint)));
        bus_.connect(NotificationService, NotificationPath, NotificationService,
                     QStringLiteral("ActionInvoked"), this, SLOT(invoked(uint, QString)));
        auto *watcher = new QDBusServiceWatcher(NotificationService, bus_,
                                                QDBusServiceWatcher::WatchForUnregistration, this);
        connectGuarded(watcher, &QDBusServiceWatcher::serviceUnregistered, qApp,
                       &QCoreApplication::quit);
    }

    void watch(uint id) {
        id_ = id;
        runGuardedLater(qApp, &QCoreApplication::quit, std::chrono::milliseconds(WaitForAnswerMs));
    }

  private slots:
    void closed(uint id, uint) {
        if (id == id_)
            runGuardedLater(qApp, &QCoreApplication::quit,
                            std::chrono::milliseconds(ActionAfterCloseMs));
    }
    void invoked(uint id, const QString &action) {
        if (id != id_ || action != QLatin1String("default"))
            return;
        // The program itself, by its own path, without a shell.
        const QString program = QCoreApplication::applicationFilePath();
        if (!QProcess::startDetached(program, {}))
            complain("Kann " + program.toStdString() + " nicht starten");
        QCoreApplication::quit();
    }

  private:
    QDBusConnection bus_;
    uint id_ = 0;
};

// Sends the notification and waits for its end; false when no notification service answers.
// The connection is one of its own, closed before the application object goes: the session
// bus's default connection would not survive it, and the box that may follow needs that one
// for its accessibility.
bool notify(const std::vector<std::string> &texts, const std::function<void()> &delivered) {
    const QString connectionName = QStringLiteral("dorun-erinnern");
    const auto disconnect =
        qScopeGuard([&] { QDBusConnection::disconnectFromBus(connectionName); });
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    if (!bus.isConnected())
        return false;
    const QDBusMessage capabilities = bus.call(
        QDBusMessage::createMethodCall(NotificationService, NotificationPath, NotificationService,
                                       QStringLiteral("GetCapabilities")),
        QDBus::Block, AnswerTimeoutMs);
    if (capabilities.type() != QDBusMessage::ReplyMessage)
        return false;
    const bool markup =
        capabilities.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));

    // Listening before the notification is sent, so that no answer can come too early.
    NotificationWatch watch(bus);
    QDBusMessage call = QDBusMessage::createMethodCall(
        NotificationService, NotificationPath, NotificationService, QStringLiteral("Notify"));
    const QString program = QStringLiteral("Dorun");
    call << program << uint(0) << QString::fromLatin1(DesktopEntry) << program
         << joined(texts, markup)
         << QStringList{QStringLiteral("default"), QStringLiteral("Dorun öffnen")}
         << QVariantMap{{QStringLiteral("desktop-entry"), QString::fromLatin1(DesktopEntry)}}
         << int(-1);
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return false;
    delivered();
    watch.watch(reply.arguments().value(0).toUInt());
    QCoreApplication::exec();
    return true;
}

bool canShowWindows() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The information box of the program's own start-up reminder, with all texts.
void showBox(int argc, char *argv[], const std::vector<std::string> &texts) {
    PreferX11Platform();
    RepaintThroughTheConnection();
    QApplication app(argc, argv);
    app.setWindowIcon(ProgramIcon());
    QtMessageBoxes().show(MessageKind::Information, "Information",
                          joined(texts, false).toStdString());
}

} // namespace

int RunLoginReminder(int argc, char *argv[]) {
    const std::vector<std::string> texts = remindersOfToday(UserSettingsFile());
    if (texts.empty())
        return 0;
    const std::filesystem::path dayFile = ReminderDayFile();
    const TDateTime today = Date();
    if (ReadReminderDay(dayFile) == today)
        return 0;
    const auto remember = [&] {
        if (!dayFile.empty() && !WriteReminderDay(dayFile, today))
            complain("Kann nicht nach " + dayFile.string() + " schreiben");
    };

    QCoreApplication::setApplicationName(QStringLiteral("dorun"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopEntry));
    // Without a bus that answers, no notification: the box says it.
    if (SessionBusHangs())
        LeaveSessionBus();
    {
        QCoreApplication app(argc, argv);
        if (notify(texts, remember))
            return 0;
    }
    if (!canShowWindows()) {
        complain("keine Benachrichtigung möglich: " + joined(texts, false).toStdString());
        return 0;
    }
    showBox(argc, argv, texts);
    remember();
    return 0;
}

} // namespace dorun::ui

#include "LoginReminder.moc"
