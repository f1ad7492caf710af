// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>

// A window's layout as a test table: each row a control by its object name, the rectangle
// its .ui form designs, its font (size 0: a control without text, whose font is not
// designed) and its hint. A window's test may add columns of its own after these.
namespace dorun::testing {

inline void addLayoutColumns() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("hint");
}

inline QTestData &layoutRow(const char *name, QRect designed, int fontSize, bool bold,
                            const char *hint = "") {
    return QTest::newRow(name) << QString(name) << designed << fontSize << bold
                               << QString::fromUtf8(hint);
}

// Checks the current row against the control of that name in window: where it stands (a
// label that sizes itself to its text keeps the designed corner, the top right one when
// right-aligned; its size follows the font), its font and its hint. Check
// QTest::currentTestFailed() after the call.
inline void verifyLayoutRow(const QWidget *window) {
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(int, fontSize);
    QFETCH(bool, bold);
    QFETCH(QString, hint);
    const auto *control = window->findChild<QWidget *>(name);
    QVERIFY(control);
    const auto *label = qobject_cast<const QLabel *>(control);
    const bool sizesItself = label && label->property("autoSize").toBool();
    if (!sizesItself)
        QCOMPARE(control->geometry(), designed);
    else if (label->alignment() & Qt::AlignRight)
        QCOMPARE(control->geometry().topRight(), designed.topRight());
    else
        QCOMPARE(control->geometry().topLeft(), designed.topLeft());
    if (fontSize != 0) {
        QCOMPARE(control->font().family(), QStringLiteral("Arial"));
        QCOMPARE(control->font().pixelSize(), fontSize);
        QCOMPARE(control->font().bold(), bold);
    }
    QCOMPARE(control->toolTip(), hint);
}

} // namespace dorun::testing
