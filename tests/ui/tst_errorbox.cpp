// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's boxes as the user sees them (QMessageBox: caption, icon, text, the one "OK"),
// and the guard that turns a failure escaping a handler into the error box.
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
