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

// Runs action, which is expected to show a modal box; reads the box and clicks its one button.
std::optional<SeenBox> boxShownBy(const std::function<void()> &action) {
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
        QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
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

QTEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
