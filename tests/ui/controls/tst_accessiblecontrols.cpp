// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/AccessibleLineEdit.h"
#include "ui/controls/Notification.h"

#include <QLineEdit>
#include <QTest>

using dorun::ui::AccessibleLineEdit;
using dorun::ui::Notification;

class TestAccessibleControls : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { dorun::ui::InstallAccessibleLineEdits(); }

    // A screen reader reads a field's text in runs of equal attributes: the whole text is one
    // run, so none of it is lost (Qt's own interface made single characters of it, and the
    // last one went missing).
    void fieldTextIsOneRun() {
        QLineEdit field(QStringLiteral(" 23411"));
        field.setAccessibleName(QStringLiteral("Anna, Tage dann"));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&field);
        QVERIFY(dynamic_cast<AccessibleLineEdit *>(accessible));
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Anna, Tage dann"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral(" 23411"));
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 6);
        for (int offset = 0; offset <= 6; ++offset) {
            int start = -1, end = -1;
            QCOMPARE(text->attributes(offset, &start, &end), QString());
            QCOMPARE(std::pair(start, end), std::pair(0, 6));
            start = end = -1;
            QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
                     QStringLiteral(" 23411"));
        }
        QCOMPARE(text->text(1, 3), QStringLiteral("23"));
    }

    void fieldSelectionCaretAndEditing() {
        QLineEdit field(QStringLiteral(" 05.03.2024"));
        field.resize(120, 24);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&field);
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(accessible->state().editable);

        field.selectAll();
        int start = -1, end = -1;
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 11));
        text->setSelection(0, 1, 3);
        QCOMPARE(field.selectedText(), QStringLiteral("05"));
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
        text->setCursorPosition(4);
        QCOMPARE(text->cursorPosition(), 4);
        // A character's place on the screen leads back to the character.
        for (int offset : {1, 4, 10})
            QCOMPARE(text->offsetAtPoint(text->characterRect(offset).center()), offset);

        QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
        QVERIFY(editable);
        editable->replaceText(1, 3, QStringLiteral("19"));
        QCOMPARE(field.text(), QStringLiteral(" 19.03.2024"));
        editable->deleteText(0, 1);
        editable->insertText(0, QStringLiteral("x"));
        QCOMPARE(field.text(), QStringLiteral("x19.03.2024"));
        field.setReadOnly(true);
        editable->deleteText(0, 3);
        QCOMPARE(field.text(), QStringLiteral("x19.03.2024"));
        QVERIFY(accessible->state().readOnly);
        QVERIFY(!accessible->state().editable);
    }

    // An announcement shows the notification with its text, without pixels and without taking
    // the focus. (Being shown again at each announcement is what a screen reader presents; the
    // end-to-end test with a screen reader shows that.)
    void notificationShowsItsTextAgain() {
        QWidget window;
        window.resize(100, 100);
        QLineEdit focused(&window);
        auto *notification = new Notification(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        focused.setFocus();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(notification);
        QCOMPARE(accessible->role(), QAccessible::Notification);
        QVERIFY(!notification->isVisible());

        notification->announce(QStringLiteral("Freitag, 19. Juni 1987"));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Freitag, 19. Juni 1987"));
        QVERIFY(notification->isVisible());
        QVERIFY(notification->size().isEmpty());
        QVERIFY(focused.hasFocus());
    }
};

QTEST_MAIN(TestAccessibleControls)
#include "tst_accessiblecontrols.moc"
