// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows come on the screen under a window manager that leaves the first request to map each
// window unanswered, as openbox does with the requests that reach it while it starts: the
// program's windows and its boxes, a start-up box in its own event loop too. Runs on an X
// server of its own (Xvfb) through Qt's X11 platform; the window manager is a second X
// connection of this process.
#include "ui/Form.h"
#include "ui/QtMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dorun::ui;

namespace {

// How long a window may take to come on the screen here: the program asks again after a few
// seconds, and a loaded machine may take a while longer.
constexpr int OnScreenTimeoutMs = 15000;

// Holds the redirection of the root window's children, as a window manager does; answers each
// window's second and later requests to be mapped, and leaves its first unanswered.
class ForgetfulWindowManager {
  public:
    ForgetfulWindowManager() : connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t *error = xcb_request_check(
            connection_, xcb_change_window_attributes_checked(connection_, screen->root,
                                                              XCB_CW_EVENT_MASK, &mask));
        redirecting_ = error == nullptr;
        free(error);
        QObject::connect(&poll_, &QTimer::timeout, [this] { answerRequests(); });
        poll_.start(5);
    }
    ~ForgetfulWindowManager() { xcb_disconnect(connection_); }

    bool redirecting() const { return redirecting_; }
    bool leftUnanswered(WId window) const { return unanswered_.contains(window); }

  private:
    void answerRequests() {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_MAP_REQUEST) {
                const xcb_window_t window =
                    reinterpret_cast<xcb_map_request_event_t *>(event)->window;
                if (unanswered_.contains(window))
                    xcb_map_window(connection_, window);
                else
                    unanswered_.insert(window);
            }
            free(event);
        }
        xcb_flush(connection_);
    }

    xcb_connection_t *connection_;
    bool redirecting_ = false;
    QSet<WId> unanswered_;
    QTimer poll_;
};

class TestMapAgain : public QObject {
    Q_OBJECT
    std::unique_ptr<ForgetfulWindowManager> manager_;

  private slots:
    void initTestCase() {
        manager_ = std::make_unique<ForgetfulWindowManager>();
        QVERIFY(manager_->redirecting());
    }

    void cleanupTestCase() { manager_.reset(); }

    void aShownFormComesOnScreen() {
        Form form;
        form.resize(200, 100);
        form.ShowForm();
        QTRY_VERIFY_WITH_TIMEOUT(form.windowHandle()->isExposed(), OnScreenTimeoutMs);
        QVERIFY(manager_->leftUnanswered(form.winId()));
        QVERIFY(form.isVisible());
    }

    // The box of the start-up, before any other window: modal in its own event loop, which a
    // hidden box would leave.
    void aBoxComesOnScreenInItsEventLoop() {
        bool exposed = false;
        WId shownBox = 0;
        QTimer poll;
        QElapsedTimer waited;
        connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shownBox = box->winId();
            exposed = box->windowHandle()->isExposed();
            if (exposed || waited.hasExpired(OnScreenTimeoutMs)) {
                poll.stop();
                box->buttons().value(0)->click();
            }
        });
        waited.start();
        poll.start(10);
        QtMessageBoxes().show(dorun::MessageKind::Information, "Information", "Heute ist Montag.");
        QVERIFY2(exposed, "the box never came on the screen");
        QVERIFY(manager_->leftUnanswered(shownBox));
    }
};

// Starts Xvfb on a free display, which it names through a pipe once it accepts connections.
pid_t startXServer(std::string &display) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t server = fork();
    if (server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(pipeEnds[0]);
        const std::string fd = std::to_string(pipeEnds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
               "800x600x24", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string number;
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeEnds[0]);
    display = ":" + number;
    return number.empty() ? -1 : server;
}

} // namespace

int main(int argc, char *argv[]) {
    std::string display;
    const pid_t server = startXServer(display);
    if (server < 0) {
        fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        TestMapAgain test;
        result = QTest::qExec(&test, argc, argv);
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return result;
}

#include "tst_mapagain.moc"
