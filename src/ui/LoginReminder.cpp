// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/LoginReminder.h"

#include "household/Calendar.h"
#include "household/DateModel.h"
#include "household/HouseholdDays.h"
#include "household/Reminder.h"
#include "household/ReminderDay.h"
#include "household/SettingsFileName.h"
#include "household/SettingsStorage.h"
#include "household/UserFolders.h"
#include "ui/ErrorGuard.h"
#include "ui/Program.h"
#include "ui/QtMessageBoxes.h"
#include "ui/SessionBus.h"
#include "ui/WindowSystem.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dorun::ui {

namespace {

const QString NotificationService = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr const char *DesktopEntry = "org.example.dorun";
// How long a notification service may take to answer, started on demand at login included.
constexpr int AnswerTimeoutMs = 10'000;
// A close may come just before the action that caused it.
constexpr int ActionAfterCloseMs = 1'000;
// Kept until the user closes it: the reminder is there when somebody looks.
constexpr int NeverExpires = 0;

// Why a notification was closed, as the notification service says.
enum CloseReason : uint { Expired = 1, DismissedByUser = 2, ClosedByCall = 3 };

void complain(const std::string &line) { std::fprintf(stderr, "dorun: %s\n", line.c_str()); }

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

// Waits for the end of one notification, for as long as it stays: the user saw it when they
// closed it or used its action, and its default action opens the program. One that expired,
// was closed by the service or outlived the service was not seen.
class NotificationWatch : public QObject {
    Q_OBJECT
  public:
    NotificationWatch(QDBusConnection bus, std::function<void()> seen, std::function<void()> open)
        : bus_(std::move(bus)), seen_(std::move(seen)), open_(std::move(open)) {
        bus_.connect(NotificationService, NotificationPath, NotificationService,
                     QStringLiteral("NotificationClosed"), this, SLOT(closed(uint, uint)));
        bus_.connect(NotificationService, NotificationPath, NotificationService,
                     QStringLiteral("ActionInvoked"), this, SLOT(invoked(uint, QString)));
        auto *watcher = new QDBusServiceWatcher(NotificationService, bus_,
                                                QDBusServiceWatcher::WatchForUnregistration, this);
        connectGuarded(watcher, &QDBusServiceWatcher::serviceUnregistered, qApp,
                       &QCoreApplication::quit);
    }

    void watch(uint id) { id_ = id; }

  private slots:
    void closed(uint id, uint reason) {
        if (id != id_)
            return;
        if (reason == DismissedByUser)
            seen_();
        runGuardedLater(qApp, &QCoreApplication::quit,
                        std::chrono::milliseconds(ActionAfterCloseMs));
    }
    void invoked(uint id, const QString &action) {
        if (id != id_ || action != QLatin1String("default"))
            return;
        seen_();
        open_();
        QCoreApplication::quit();
    }

  private:
    QDBusConnection bus_;
    std::function<void()> seen_;
    std::function<void()> open_;
    uint id_ = 0;
};

// Sends the notification and waits for its end; false when no notification service answers.
// The connection is one of its own, closed before the application object goes: the session
// bus's default connection would not survive it, and the box that may follow needs that one
// for its accessibility.
bool notify(const std::vector<std::string> &texts, const std::function<void()> &seen,
            const std::function<void()> &open) {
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
    NotificationWatch watch(bus, seen, open);
    QDBusMessage call = QDBusMessage::createMethodCall(
        NotificationService, NotificationPath, NotificationService, QStringLiteral("Notify"));
    const QString program = QStringLiteral("Dorun");
    // Not marked transient: a service that keeps notifications (its "persistence") keeps this
    // one after its bubble is gone, until the user closes it.
    call << program << uint(0) << QString::fromLatin1(DesktopEntry) << program
         << joined(texts, markup)
         << QStringList{QStringLiteral("default"), QStringLiteral("Dorun öffnen")}
         << QVariantMap{{QStringLiteral("desktop-entry"), QString::fromLatin1(DesktopEntry)}}
         << NeverExpires;
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return false;
    watch.watch(reply.arguments().value(0).toUInt());
    QCoreApplication::exec();
    return true;
}

// The information box of the program's own start-up reminder, with all texts; the window
// system is chosen.
void showBox(int argc, char *argv[], const std::vector<std::string> &texts) {
    RepaintThroughTheConnection();
    QApplication app(argc, argv);
    app.setWindowIcon(ProgramIcon());
    QtMessageBoxes().show(MessageKind::Information, "Information",
                          joined(texts, false).toStdString());
}

// The program opened from the notification: on the day of the reminder without its own box
// at start-up, which would say again what the user has just read.
void openProgram(TDateTime remindedDay) {
    const QString program = QCoreApplication::applicationFilePath();
    QStringList arguments;
    if (Date() == remindedDay)
        arguments << QString::fromLatin1(WithoutStartupReminderOption);
    // The program itself, by its own path, without a shell.
    if (!QProcess::startDetached(program, arguments))
        complain("Kann " + program.toStdString() + " nicht starten");
}

} // namespace

int RunLoginReminder(int argc, char *argv[]) {
    const std::filesystem::path settingsFile = UserSettingsFile();
    const HouseholdFile household = ReadHouseholdFile(settingsFile);
    if (household.status == ReadStatus::Missing)
        return 0;
    if (household.status == ReadStatus::Failed) {
        complain(std::string(SettingsFileName) +
                 " kann nicht gelesen werden: " + settingsFile.string());
        return 0;
    }
    // A date that is no date costs only the days that hang on it.
    for (const std::string &problem : household.dates.unreadable)
        complain(std::string(SettingsFileName) + ": " + problem);
    if (const std::optional<std::string> problem =
            KeepCalendarCurrent(settingsFile, KeptCalendarFile()))
        complain(*problem);

    const std::vector<std::string> texts = DueReminders(household.dates, Date());
    if (texts.empty())
        return 0;
    const std::filesystem::path dayFile = ReminderDayFile();
    const TDateTime today = Date();
    if (ReadReminderDay(dayFile) == today)
        return 0;
    bool remembered = false;
    const auto remember = [&] {
        if (std::exchange(remembered, true))
            return;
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
        if (notify(texts, remember, [today] { openProgram(today); }))
            return 0;
    }
    if (ChooseWindowSystem(argc, argv)) {
        complain("keine Benachrichtigung möglich: " + joined(texts, false).toStdString());
        return 0;
    }
    showBox(argc, argv, texts);
    remember();
    return 0;
}

} // namespace dorun::ui

#include "LoginReminder.moc"
