// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/controls/MaskDateEdit.h"

#include "ControlWindows.h"
#include "TestTexts.h"
#include "ui/ErrorGuard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using dorun::ui::MaskDateEdit;

namespace {
// The exact text the field's check reports on leaving with a required position empty;
// shownErrors() results are compared against it, so it has to match the control's message word for
// word.
const QString FieldError = QStringLiteral("Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um "
                                          "die Änderungen rückgängig zu machen.");
}

// Each test gets a fresh window from init() holding the date field and a plain line edit, so focus
// can be moved away from the field and back.
class TestMaskDateEdit : public QObject {
    Q_OBJECT

    dorun::testing::RecordingMessageBoxes boxes;
    std::unique_ptr<QWidget> window;
    // Replaced in every init(); the pointer is only valid for the current test's window.
    MaskDateEdit *field = nullptr;
    // The second focusable widget; moving the focus to it is what makes the field run its check on
    // leaving.
    QLineEdit *other = nullptr;

    // Holds only what the current test raised, because init() clears boxes.shown before each test.
    QStringList shownErrors() const { return dorun::testing::errorTexts(boxes); }

    // The field with the focus, showing the given text, not yet changed by the user.
    void focusFieldWith(const QString &text) {
        // The focus is taken away first so that the setFocus below is a new entry into the field;
        // the text is written while the field has no focus, so it is unmodified and is the text
        // Escape brings back.
        other->setFocus(Qt::OtherFocusReason);
        field->setMaskedText(text);
        field->setFocus(Qt::TabFocusReason);
        // QVERIFY inside a helper returns only from the helper: the test is marked failed, but the
        // calling test keeps running.
        QVERIFY(field->hasFocus());
    }

    // If the field's check fails, the focus stays in the field, so callers verify where it ended
    // up.
    void leaveField() { other->setFocus(Qt::TabFocusReason); }

  private slots:
    // Set once for all tests, so every error the field reports is recorded in boxes and can be
    // read by shownErrors().
    void initTestCase() { dorun::ui::SetMessageBoxes(&boxes); }

    void init() {
        boxes.shown.clear();
        field = new MaskDateEdit;
        other = new QLineEdit;
        // Assigning the new window destroys the previous test's window.
        window = dorun::testing::windowWith({field, other});
        QVERIFY(dorun::testing::showActive(window.get()));
    }

    // Each row gives the text written with setMaskedText, the display with '_' in empty positions,
    // and what maskedText() reads back with blanks; for example, written " 5_.3_.2024" reads as "
    // 5 .3 .2024", and the letter in " 1a.03.2024" leaves its position empty.
    void writingFillsEveryPosition_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("read");
        QTest::newRow("full date") << " 05.03.2024"
                                   << " 05.03.2024"
                                   << " 05.03.2024";
        QTest::newRow("blank in the day") << " 5 .03.2024"
                                          << " 5_.03.2024"
                                          << " 5 .03.2024";
        QTest::newRow("two-digit year") << " 05.03.24  "
                                        << " 05.03.24__"
                                        << " 05.03.24  ";
        QTest::newRow("empty field") << "   .  .    "
                                     << " __.__.____"
                                     << "   .  .    ";
        QTest::newRow("empty positions as shown") << " 5_.3_.2024"
                                                  << " 5_.3_.2024"
                                                  << " 5 .3 .2024";
        QTest::newRow("letters stay empty") << " 1a.03.2024"
                                            << " 1_.03.2024"
                                            << " 1 .03.2024";
    }

    void writingFillsEveryPosition() {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        QFETCH(QString, read);
        field->setMaskedText(written);
        QCOMPARE(field->displayText(), shown);
        QCOMPARE(field->maskedText(), read);
        // For every row the read text has exactly Length characters, whatever was written.
        QCOMPARE(field->maskedText().size(), MaskDateEdit::Length);
        // Writing by code does not count as a user change, so a field filled this way is not
        // checked on leaving.
        QVERIFY(!field->isModified());
    }

    void typingTakesDigitsOnlyAndSkipsTheSeparators() {
        focusFieldWith("   .  .    ");
        field->setCursorPosition(0);
        // The letters and the hyphen are dropped, and the digits fill the day, month and year
        // positions with the dots skipped, giving " 05.03.2024"; the first position stays blank.
        QTest::keyClicks(field, "0a5x03-2024");
        QCOMPARE(field->maskedText(), QStringLiteral(" 05.03.2024"));
        QVERIFY(field->isModified());
        // A digit typed past the last position does not make the text longer than Length.
        QTest::keyClicks(field, "1");
        QCOMPARE(field->maskedText().size(), MaskDateEdit::Length);
    }

    // A typed separator skips the rest of the day or month, which stays empty.
    void aTypedSeparatorLeavesTheOptionalDigitEmpty() {
        focusFieldWith("   .  .    ");
        field->setCursorPosition(0);
        // The dot typed after the single day digit jumps to the month, so the second day position
        // stays empty; the same happens after the 3. The empty positions are shown as '_' and read
        // as blanks.
        QTest::keyClicks(field, "5.3.2024");
        QCOMPARE(field->displayText(), QStringLiteral(" 5_.3_.2024"));
        QCOMPARE(field->maskedText(), QStringLiteral(" 5 .3 .2024"));
    }

    // Entered by Tab (or Backtab, or a shortcut) the field selects all, so that a typed date
    // replaces the old one instead of mixing with its digits.
    void typingAfterTabReplacesTheDate_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");
        QTest::newRow("Tab, short parts") << int(Qt::TabFocusReason) << "1.1.2000"
                                          << " 1 .1 .2000";
        QTest::newRow("Backtab, two-digit year") << int(Qt::BacktabFocusReason) << "5.3.24"
                                                 << " 5 .3 .24  ";
        // Eight digits fill both positions of the day and of the month, so no separator has to be
        // typed.
        QTest::newRow("shortcut, full date") << int(Qt::ShortcutFocusReason) << "24121962"
                                             << " 24.12.1962";
    }

    void typingAfterTabReplacesTheDate() {
        QFETCH(int, reason);
        QFETCH(QString, typed);
        QFETCH(QString, read);
        // The focus leaves first, so setFocus below enters the field again with the row's reason.
        other->setFocus(Qt::OtherFocusReason);
        field->setMaskedText(QStringLiteral(" 05.03.2024"));
        field->setFocus(static_cast<Qt::FocusReason>(reason));
        // On entry with these reasons the whole text is selected; the typed keys then replace it
        // instead of overwriting digit by digit.
        QCOMPARE(field->selectedText(), field->text());
        QTest::keyClicks(field, typed);
        QCOMPARE(field->maskedText(), read);
    }

    void aClickDoesNotSelect() {
        other->setFocus(Qt::OtherFocusReason);
        field->setMaskedText(QStringLiteral(" 05.03.2024"));
        // A click near the left edge gives the field a mouse focus, which must not select all.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QVERIFY(field->hasFocus());
        QVERIFY(!field->hasSelectedText());
    }

    void leavingWithARequiredPositionEmptyFailsAndKeepsTheFocus() {
        focusFieldWith(" 05.03.2024");
        // With the cursor at the end, Backspace clears the last year digit, a required position,
        // giving " 05.03.202 ".
        field->setCursorPosition(MaskDateEdit::Length);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->maskedText(), QStringLiteral(" 05.03.202 "));
        leaveField();
        // The check fails: exactly one error is recorded and the focus stays in the field, both by
        // hasFocus and by QApplication::focusWidget.
        QCOMPARE(shownErrors(), QStringList{FieldError});
        QVERIFY(field->hasFocus());
        QCOMPARE(QApplication::focusWidget(), field);

        // Escape brings back the text it had when it got the focus; then it may be left.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->maskedText(), QStringLiteral(" 05.03.2024"));
        leaveField();
        // After Escape the field is unmodified, so leaving is not checked again and the count
        // stays at one.
        QCOMPARE(shownErrors().size(), 1);
        QVERIFY(other->hasFocus());
    }

    // Another window taking the activation (the error box among them) is no new entry into
    // the field: Escape still brings back the text the field had when the user entered it.
    // The focus may also come back with a reason of its own: a dialog that closes hands it
    // over as if by Tab.
    void escapeAfterAnotherWindowRestoresTheTextAtTheFocus_data() {
        // leaveFirst raises the failed check's error before the window switch; comeBack is the
        // reason the field sees on its return, where ActiveWindowFocusReason comes from the
        // reactivation itself and any other reason is sent as an extra FocusIn.
        QTest::addColumn<bool>("leaveFirst");
        QTest::addColumn<Qt::FocusReason>("comeBack");
        QTest::newRow("the error box of the field's check") << true << Qt::ActiveWindowFocusReason;
        QTest::newRow("another window while editing") << false << Qt::ActiveWindowFocusReason;
        QTest::newRow("the error box, focus handed back") << true << Qt::TabFocusReason;
        QTest::newRow("another window, focus handed back") << false << Qt::OtherFocusReason;
    }

    void escapeAfterAnotherWindowRestoresTheTextAtTheFocus() {
        QFETCH(bool, leaveFirst);
        QFETCH(Qt::FocusReason, comeBack);
        focusFieldWith(" 05.03.2024");
        field->setCursorPosition(MaskDateEdit::Length);
        QTest::keyClick(field, Qt::Key_Backspace);
        if (leaveFirst) {
            leaveField();
            QCOMPARE(shownErrors(), QStringList{FieldError});
        }
        // A separate top-level widget takes the activation and with it the focus; hiding it and
        // activating the test window again must give the focus back to the field.
        QWidget elsewhere;
        QVERIFY(dorun::testing::showActive(&elsewhere));
        elsewhere.hide();
        QVERIFY(dorun::testing::showActive(window.get()));
        QVERIFY(field->hasFocus());
        if (comeBack != Qt::ActiveWindowFocusReason) {
            // The event goes to the field directly, so it sees a FocusIn with Tab or Other reason
            // even though the focus never left; the text at that moment, already edited, must not
            // become the text Escape restores.
            QFocusEvent handedBack(QEvent::FocusIn, comeBack);
            QApplication::sendEvent(field, &handedBack);
        }

        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->maskedText(), QStringLiteral(" 05.03.2024"));
        QVERIFY(!field->isModified());
        // Unchanged now, the field is left without a check.
        leaveField();
        // Only the rows that left the field before the window switch have an error, the one from
        // that first leaveField.
        QCOMPARE(shownErrors().size(), leaveFirst ? 1 : 0);
        QVERIFY(other->hasFocus());
    }

    // A change that passed the check is the field's text from then on: entered again, Escape
    // brings back that text.
    void escapeAfterAGoodChangeRestoresTheTextOfTheNewEntry() {
        focusFieldWith(" 05.03.2024");
        field->setCursorPosition(1);
        // From position 1, "1207" overwrites the day and month digits with the dot skipped, giving
        // " 12.07.2024", which passes the check on leaving.
        QTest::keyClicks(field, "1207");
        leaveField();
        QVERIFY(shownErrors().isEmpty());
        // Entering again after a passed check makes " 12.07.2024" the text Escape brings back.
        field->setFocus(Qt::TabFocusReason);
        field->setCursorPosition(MaskDateEdit::Length);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->maskedText(), QStringLiteral(" 12.07.2024"));
    }

    void emptyOptionalPositionsPassTheCheck() {
        focusFieldWith(" 05.03.2024");
        field->setCursorPosition(1);
        // Delete clears the first day digit in place without moving the 5; that digit is optional,
        // so the check that follows passes.
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->maskedText(), QStringLiteral("  5.03.2024"));
        leaveField();
        QVERIFY(shownErrors().isEmpty());
        QVERIFY(other->hasFocus());
    }

    void anUnchangedFieldIsNotChecked() {
        // The required positions are empty, but nothing was typed, so leaving runs no check and
        // shows no error.
        focusFieldWith("   .  .    ");
        leaveField();
        QVERIFY(shownErrors().isEmpty());
        QVERIFY(other->hasFocus());
    }

    void escapeRestoresTheTextAtTheFocus() {
        focusFieldWith(" 05.03.2024");
        field->setCursorPosition(1);
        QTest::keyClicks(field, "1207");
        QCOMPARE(field->maskedText(), QStringLiteral(" 12.07.2024"));
        // Escape restores the text at focus entry and also clears the modified flag.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->maskedText(), QStringLiteral(" 05.03.2024"));
        QVERIFY(!field->isModified());
    }
};

QTEST_MAIN(TestMaskDateEdit)
#include "tst_maskdateedit.moc"
