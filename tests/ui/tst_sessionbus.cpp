// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The question to the session bus before Qt connects to it: which address is asked, and which
// bus counts as one that does not answer, against sockets of the test's own.
#include "ui/SessionBus.h"

#include <QDBusConnection>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace dorun::ui;

Q_DECLARE_METATYPE(std::optional<LocalBusSocket>)

namespace {

// A socket of the test's own at a path: it takes connections; with `answer`, a thread accepts
// the first one and answers it with a line, as a bus does to a client's first bytes.
class TestSocket {
  public:
    TestSocket(const std::string &path, bool answer)
        : path_(path), fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(fd_, 8) != 0)
            QTest::qFail("cannot listen", __FILE__, __LINE__);
        if (answer)
            answering_ = std::thread([this] {
                const int client = ::accept(fd_, nullptr, nullptr);
                char hello[16];
                if (client >= 0 && ::read(client, hello, sizeof hello) > 0 &&
                    ::write(client, "REJECTED EXTERNAL\r\n", 19) == 19)
                    ::close(client);
            });
    }
    ~TestSocket() {
        // Wakes a thread still waiting for a connection that did not come.
        ::shutdown(fd_, SHUT_RDWR);
        if (answering_.joinable())
            answering_.join();
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    TestSocket(const TestSocket &) = delete;
    TestSocket &operator=(const TestSocket &) = delete;

  private:
    std::string path_;
    int fd_;
    std::thread answering_;
};

// Sets an environment variable for the lifetime of the object (nullptr: unset).
class Variable {
  public:
    Variable(const char *name, const char *value) : name_(name) {
        if (const char *old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~Variable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;

  private:
    const char *name_;
    std::optional<std::string> old_;
};

} // namespace

class TestSessionBus : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::string path(const char *name) const { return folder_.filePath(name).toStdString(); }

  private slots:
    void localSocketOf_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<std::optional<LocalBusSocket>>("socket");
        const auto row = [](const char *name, const char *address,
                            std::optional<LocalBusSocket> socket) {
            QTest::newRow(name) << QString(address) << socket;
        };
        row("a path, as dbus-daemon gives it", "unix:path=/tmp/dbus-Ab1,guid=0123abcd",
            LocalBusSocket{"/tmp/dbus-Ab1", false});
        row("the guid first", "unix:guid=0123abcd,path=/run/user/1000/bus",
            LocalBusSocket{"/run/user/1000/bus", false});
        row("an abstract socket", "unix:abstract=/tmp/dbus-Xy9",
            LocalBusSocket{"/tmp/dbus-Xy9", true});
        row("escaped bytes", "unix:path=/tmp/mein%20bus%2c1",
            LocalBusSocket{"/tmp/mein bus,1", false});
        row("a broken escape", "unix:path=/tmp/bus%2", std::nullopt);
        row("an escape with a sign", "unix:path=/tmp/bus%+1", std::nullopt);
        row("an empty path", "unix:path=", std::nullopt);
        row("a socket to listen on, not to connect to", "unix:tmpdir=/tmp", std::nullopt);
        row("TCP", "tcp:host=localhost,port=4711", std::nullopt);
        row("launched on demand", "autolaunch:", std::nullopt);
        row("no bus", "disabled:", std::nullopt);
    }
    void localSocketOf() {
        QFETCH(QString, address);
        QFETCH(std::optional<LocalBusSocket>, socket);
        QVERIFY(LocalSocketOf(address.toStdString()) == socket);
    }

    // Only a bus that takes the connection and stays silent hangs; D-Bus takes the first of
    // several addresses that it can connect to, and so does the question.
    void hangs_data() {
        QTest::addColumn<QString>("address"); // "%1" stands for the test's folder
        QTest::addColumn<bool>("hangs");
        QTest::newRow("a bus that answers") << "unix:path=%1/answers" << false;
        QTest::newRow("a bus that takes the connection and is silent")
            << "unix:path=%1/silent" << true;
        QTest::newRow("no socket at the path") << "unix:path=%1/none" << false;
        QTest::newRow("none at the first address, the second silent")
            << "unix:path=%1/none;unix:path=%1/silent" << true;
        QTest::newRow("the first answers, the second silent")
            << "unix:path=%1/answers;unix:path=%1/silent" << false;
        QTest::newRow("an address not asked") << "tcp:host=localhost,port=1" << false;
    }
    void hangs() {
        QFETCH(QString, address);
        QFETCH(bool, hangs);
        const TestSocket answers(path("answers"), true);
        const TestSocket silent(path("silent"), false);
        const Variable bus("DBUS_SESSION_BUS_ADDRESS",
                           qPrintable(address.replace("%1", folder_.path())));
        QCOMPARE(SessionBusHangs(std::chrono::milliseconds(300)), hangs);
    }

    // Without an address D-Bus takes the bus in the user's runtime folder.
    void withoutAddressTheRuntimeFolder() {
        const TestSocket silent(path("bus"), false);
        const Variable bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
        const Variable runtime("XDG_RUNTIME_DIR", qPrintable(folder_.path()));
        QVERIFY(SessionBusHangs(std::chrono::milliseconds(300)));
    }

    // Left, the bus is not asked again, and a connection to it fails at once, though the
    // silent bus is still there.
    void leftBusFailsAtOnce() {
        const TestSocket silent(path("left"), false);
        const Variable bus("DBUS_SESSION_BUS_ADDRESS",
                           qPrintable("unix:path=" + folder_.filePath("left")));
        LeaveSessionBus();
        QVERIFY(!SessionBusHangs(std::chrono::milliseconds(300)));
        const QString name = QStringLiteral("tst_sessionbus");
        QVERIFY(!QDBusConnection::connectToBus(QDBusConnection::SessionBus, name).isConnected());
        QDBusConnection::disconnectFromBus(name);
    }
};

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_sessionbus.moc"
