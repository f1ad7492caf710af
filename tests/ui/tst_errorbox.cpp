// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's boxes as the user sees them (QMessageBox: caption, icon, text, the one "OK"),
// and the guard that turns a failure escaping a handler into the error box, also a handler
// connected to a signal.
#include "household/Errors.h"
#include "ui/ErrorGuard.h"
#include "ui/QtMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace dorun;
using namespace dorun::ui;

namespace {

// What a modal box showed before "OK" closed it.
struct SeenBox {
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
};

using Answer = std::function<void(QMessageBox *)>;

void clickFirstButton(QMessageBox *box) {
    QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
}

// Runs action, which is expected to show a modal box; reads the box and answers it, by
// default with its first button.
std::optional<SeenBox> boxShownBy(const std::function<void()> &action,
                                  const Answer &answer = clickFirstButton) {
    std::optional<SeenBox> seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        poll.stop();
        seen = SeenBox{box->windowTitle(), box->icon(), box->text(), box->textFormat(), {}};
        for (QAbstractButton *button : box->buttons()) {
            seen->buttons << button->text();
        }
        answer(box);
    });
    poll.start();
    action();
    return seen;
}

// A step of a handler that fails with the given message.
void convert(const QString &message) { throw EConvertError(message.toStdString()); }

// Sends a signal with a value to the connected handlers.
class Sender : public QObject {
    Q_OBJECT
  signals:
    void sent(int value);
};

} // namespace

class TestErrorBox : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { SetMessageBoxes(&boxes_); }

    void boxOfEachKind_data();
    void boxOfEachKind();
    void failureInAHandler_data();
    void failureInAHandler();
    void handlerWithoutFailureShowsNothing();
    void connectedStepsTakeWhatTheyAskFor();
    void failingConnectedStepEndsTheHandler();
    void questionAnsweredOnlyByJa_data();
    void questionAnsweredOnlyByJa();

  private:
    QtMessageBoxes boxes_;
};

void TestErrorBox::boxOfEachKind_data() {
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::newRow("warning") << MessageKind::Warning << QMessageBox::Warning;
    QTest::newRow("information") << MessageKind::Information << QMessageBox::Information;
    QTest::newRow("error: stop icon") << MessageKind::Error << QMessageBox::Critical;
}

void TestErrorBox::boxOfEachKind() {
    QFETCH(MessageKind, kind);
    QFETCH(QMessageBox::Icon, icon);
    const auto seen = boxShownBy([&] { boxes_.show(kind, "Warnung", "Bitte prüfen"); });
    QVERIFY(seen);
    QCOMPARE(seen->caption, QString("Warnung"));
    QCOMPARE(seen->icon, icon);
    QCOMPARE(seen->text, QString("Bitte prüfen"));
    QCOMPARE(seen->buttons, QStringList{"OK"});
}

void TestErrorBox::failureInAHandler_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("bad date") << "'31.02.1970' ist kein gültiges Datum"
                              << "'31.02.1970' ist kein gültiges Datum.";
    QTest::newRow("markup stays text") << "'<b>bald</b>' ist kein gültiges Datum"
                                       << "'<b>bald</b>' ist kein gültiges Datum.";
    // The full stop is always added, also after one that is there.
    QTest::newRow("ends in a full stop") << "Kann nicht nach DORUN.INI schreiben."
                                         << "Kann nicht nach DORUN.INI schreiben..";
}

void TestErrorBox::failureInAHandler() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    bool stepAfterFailureRan = false;
    bool wentOn = false;
    const auto seen = boxShownBy([&] {
        Guarded([&] {
            convert(message);
            stepAfterFailureRan = true;
        });
        wentOn = true;
    });
    QVERIFY(seen);
    QCOMPARE(seen->caption, QString("Dorun"));
    QCOMPARE(seen->icon, QMessageBox::Critical);
    QCOMPARE(seen->text, shown);
    QCOMPARE(seen->format, Qt::PlainText);
    QCOMPARE(seen->buttons, QStringList{"OK"});
    QVERIFY(!stepAfterFailureRan);
    QVERIFY(wentOn);
}

void TestErrorBox::handlerWithoutFailureShowsNothing() {
    bool ran = false;
    const auto seen = boxShownBy([&] { Guarded([&] { ran = true; }); });
    QVERIFY(ran);
    QVERIFY(!seen);
}

// Each step of a connected handler gets the receiver and then the signal's value, else the
// sender, else nothing; the steps run in the order given.
void TestErrorBox::connectedStepsTakeWhatTheyAskFor() {
    Sender sender;
    QObject receiver;
    QStringList ran;
    connectGuarded(
        &sender, &Sender::sent, &receiver,
        [&](QObject *to, int value) {
            ran << QStringLiteral("value %1 to %2").arg(value).arg(to == &receiver);
        },
        [&](QObject *, Sender *from) { ran << QStringLiteral("from %1").arg(from == &sender); },
        [&](QObject *) { ran << QStringLiteral("nothing"); });
    const auto seen = boxShownBy([&] { emit sender.sent(7); });
    QVERIFY(!seen);
    QCOMPARE(ran, (QStringList{"value 7 to 1", "from 1", "nothing"}));
}

// A failing step shows the error box and ends the handler: the steps after it do not run, and
// the sender goes on.
void TestErrorBox::failingConnectedStepEndsTheHandler() {
    Sender sender;
    QObject receiver;
    QStringList ran;
    connectGuarded(
        &sender, &Sender::sent, &receiver,
        [&](QObject *, int value) {
            ran << QStringLiteral("first");
            if (value < 0)
                convert(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(value));
        },
        [&](QObject *) { ran << QStringLiteral("second"); });
    bool wentOn = false;
    const auto seen = boxShownBy([&] {
        emit sender.sent(-1);
        wentOn = true;
    });
    QVERIFY(seen);
    QCOMPARE(seen->caption, QString("Dorun"));
    QCOMPARE(seen->text, QString("'-1' ist kein gültiger Integerwert."));
    QCOMPARE(ran, QStringList{"first"});
    QVERIFY(wentOn);
}

void TestErrorBox::questionAnsweredOnlyByJa_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("yes");
    const auto click = [](const char *name) {
        return [name](QMessageBox *box) {
            QTest::mouseClick(box->findChild<QAbstractButton *>(name), Qt::LeftButton);
        };
    };
    const auto press = [](Qt::Key key) {
        return [key](QMessageBox *box) { QTest::keyClick(box, key); };
    };
    QTest::newRow("Ja") << Answer(click("Ja")) << true;
    QTest::newRow("Nein") << Answer(click("Nein")) << false;
    QTest::newRow("Enter") << Answer(press(Qt::Key_Return)) << false;
    QTest::newRow("Escape") << Answer(press(Qt::Key_Escape)) << false;
}

// A question overwrites nothing unless "Ja" is pressed.
void TestErrorBox::questionAnsweredOnlyByJa() {
    QFETCH(Answer, answer);
    QFETCH(bool, yes);
    bool answered = !yes;
    const auto seen =
        boxShownBy([&] { answered = boxes_.ask("Bestätigen", "Trotzdem speichern?"); }, answer);
    QVERIFY(seen);
    QCOMPARE(seen->caption, QString("Bestätigen"));
    QCOMPARE(seen->icon, QMessageBox::Question);
    QCOMPARE(seen->text, QString("Trotzdem speichern?"));
    QCOMPARE(seen->format, Qt::PlainText);
    QCOMPARE(seen->buttons, (QStringList{"Ja", "Nein"}));
    QCOMPARE(answered, yes);
}

QTEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
