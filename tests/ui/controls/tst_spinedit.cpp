// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/SpinEdit.h"

#include "ControlWindows.h"
#include "TestSupport.h"
#include "ui/ErrorGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

using dorun::ui::SpinEdit;

namespace {

// Counts the Enter keys that reach the window.
class Window : public QWidget {
  public:
    // Counts the Return presses that reach the window, which happens only if the field passes the
    // key on.
    int enters = 0;

  protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Return)
            ++enters;
        // Passing the event on keeps the base behaviour of QWidget for every other key.
        QWidget::keyPressEvent(event);
    }
};

// The four ways to step once: the two buttons and the two arrow keys.
enum class Step { UpButton, DownButton, UpKey, DownKey };

} // namespace

Q_DECLARE_METATYPE(Step)

class TestSpinEdit : public QObject {
    Q_OBJECT

    dorun::testing::RecordingMessageBoxes boxes;
    std::unique_ptr<Window> window;
    SpinEdit *field = nullptr;

    void step(Step how) {
        switch (how) {
        case Step::UpButton:
            // Each case returns the void result of the click or key, so the switch needs no break.
            return QTest::mouseClick(field->upButton(), Qt::LeftButton);
        case Step::DownButton:
            return QTest::mouseClick(field->downButton(), Qt::LeftButton);
        case Step::UpKey:
            return QTest::keyClick(field, Qt::Key_Up);
        case Step::DownKey:
            return QTest::keyClick(field, Qt::Key_Down);
        }
    }

  private slots:
    void initTestCase() { dorun::ui::SetMessageBoxes(&boxes); }

    void init() {
        field = new SpinEdit;
        field->setFixedSize(57, 25);
        window = dorun::testing::windowWith<Window>({field});
        QVERIFY(dorun::testing::showActive(window.get()));
        // The arrow keys and typed text go to the focused widget, so the field gets the focus
        // after the window is shown.
        field->setFocus();
    }

    void cleanup() {
        window.reset();
        // A test fails if any error box was shown, so no step or text here may raise an error.
        QVERIFY(boxes.shown.empty());
    }

    void stepsFromTheTextAsAWholeNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Step>("how");
        QTest::addColumn<QString>("result");
        // Leading blanks are skipped before the number; empty text counts as 0, as does text with
        // letters or with a sign after the digits, so "12abc" stepped up gives 1.
        QTest::newRow("blank and 14, up") << " 14" << Step::UpButton << "15";
        QTest::newRow("blank and 14, down key") << " 14" << Step::DownKey << "13";
        QTest::newRow("empty, up key") << "" << Step::UpKey << "1";
        QTest::newRow("empty, down") << "" << Step::DownButton << "-1";
        QTest::newRow("minus one, up") << "-1" << Step::UpButton << "0";
        QTest::newRow("plus sign, up") << "+7" << Step::UpKey << "8";
        QTest::newRow("letters count as 0") << "abc" << Step::DownButton << "-1";
        QTest::newRow("digits then letters count as 0") << "12abc" << Step::UpButton << "1";
        QTest::newRow("sign after digits counts as 0") << "5-" << Step::UpButton << "1";
        // Steps are not limited to 32 bits: 2147483647 goes to 2147483648. At the 64-bit maximum a
        // step up keeps the number unchanged.
        QTest::newRow("beyond 32 bits") << "2147483647" << Step::UpButton << "2147483648";
        QTest::newRow("end of the range")
            << "9223372036854775807" << Step::UpButton << "9223372036854775807";
    }

    void stepsFromTheTextAsAWholeNumber() {
        QFETCH(QString, text);
        QFETCH(Step, how);
        QFETCH(QString, result);
        field->setText(text);
        // setText keeps the text as given; it becomes a plain number only after a step.
        QCOMPARE(field->text(), text);
        step(how);
        QCOMPARE(field->text(), result);
    }

    void typingTakesDigitsAndSignsOnly() {
        // Digits and both signs are kept, and the letters, blank, dot and comma are dropped;
        // whether the result is a valid number is not checked while typing.
        QTest::keyClicks(field, "1a2 +-x3.,");
        QCOMPARE(field->text(), QStringLiteral("12+-3"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("12+-"));
        // Typed text is kept as typed until a step.
        field->clear();
        QTest::keyClicks(field, "007");
        QCOMPARE(field->text(), QStringLiteral("007"));
        QTest::keyClick(field, Qt::Key_Up);
        // The step reads "007" as 7 and writes 8 without the leading zeros.
        QCOMPARE(field->text(), QStringLiteral("8"));
    }

    void pastingIsNotFiltered() {
        QApplication::clipboard()->setText(QStringLiteral("7 Tage"));
        field->clear();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // The key filter applies only to typing: a pasted "7 Tage" is kept whole.
        QCOMPARE(field->text(), QStringLiteral("7 Tage"));
    }

    void enterGoesToTheWindow() {
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(window->enters, 1);
    }

    void disabledNothingChanges() {
        field->setText(QStringLiteral(" 14"));
        field->setEnabled(false);
        // With the field disabled, both buttons are disabled too, and no step or typed key changes
        // the text.
        QVERIFY(!field->upButton()->isEnabled());
        QVERIFY(!field->downButton()->isEnabled());
        for (Step how : {Step::UpButton, Step::DownButton, Step::UpKey})
            step(how);
        QTest::keyClicks(field, "5");
        QCOMPARE(field->text(), QStringLiteral(" 14"));
    }

    void editorDisabledRefusesTypingButSteps() {
        field->setText(QStringLiteral(" 14"));
        // With the editor disabled, typing, Backspace and pasting are refused, while the buttons
        // and arrow keys still step: 14 goes to 15, then 16.
        field->setEditorEnabled(false);
        QVERIFY(!field->editorEnabled());
        field->setCursorPosition(3);
        QTest::keyClicks(field, "5");
        QTest::keyClick(field, Qt::Key_Backspace);
        QApplication::clipboard()->setText(QStringLiteral("99"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral(" 14"));
        step(Step::UpButton);
        step(Step::UpKey);
        QCOMPARE(field->text(), QStringLiteral("16"));
        field->setEditorEnabled(true);
        // Once the editor is enabled again, typing inserts at the cursor, which is at the end
        // after the steps, giving "165".
        QTest::keyClicks(field, "5");
        QCOMPARE(field->text(), QStringLiteral("165"));
    }
};

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
