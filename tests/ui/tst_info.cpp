// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The info window in process: its text, its faces, its place, and the ways back to the main
// window, on the offscreen platform.
#include "ui/Info.h"

#include "PaintRecorder.h"
#include "ProgramSteps.h"
#include "TestSupport.h"
#include "household/Haushalt.h"
#include "ui/Berechng.h"
#include "ui/Main.h"
#include "ui/Program.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <fstream>

using namespace dorun;
using namespace dorun::ui;

namespace {

// The info text as the tests expect it, line by line, from the file the end-to-end test reads
// too.
QStringList expectedText() {
    QFile file(DORUN_TEST_SUPPORT_DIR "/info_text.json");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QStringList lines;
    for (const QJsonValue &line : QJsonDocument::fromJson(file.readAll()).array())
        lines << line.toString();
    return lines;
}

const QStringList ExpectedText = expectedText();

QStringList memoLines(const TInfoBox &info) {
    QStringList lines;
    for (QTextBlock block = info.Memo1->document()->begin(); block.isValid();
         block = block.next()) {
        lines << block.text();
    }
    return lines;
}

enum class Face { None, Smiling, Laughing, Both };

// What one place shows, told from the pictures of its two visible-or-hidden labels.
Face faceAt(QLabel *smiling, QLabel *laughing) {
    const bool smile = !smiling->isHidden();
    const bool laugh = !laughing->isHidden();
    return smile && laugh ? Face::Both
           : smile        ? Face::Smiling
           : laugh        ? Face::Laughing
                          : Face::None;
}

} // namespace

class TestInfo : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void infoText();
    void design();
    void showsTheProgramsVersion();
    void facesChangeSidesAtEveryTick();
    void aTickRepaintsOnlyTheFaces();
    void typedTextLastsUntilTheEnd();
    void enterInTheTextStartsANewLine();
    void aPressOnTheTextStartsADrag();
    void centredFirstThenWhereItWas();
    void okAndCloseBoxLeadToTheMainWindow_data();
    void okAndCloseBoxLeadToTheMainWindow();
    void aloneOkAndCloseAreRequests();

  private:
    void start();
    void showInfo();

    testing::FixedToday today_{2024, 3, 5};
    testing::RecordingMessageBoxes boxes_;
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
};

void TestInfo::initTestCase() {
    QVERIFY(dir_.isValid());
    qApp->setQuitOnLastWindowClosed(false);
    // The version start-up announces, from the build.
    QCoreApplication::setApplicationVersion(QStringLiteral(DORUN_VERSION));
    SetProgramEndHandler([] { QFAIL("the program must not end"); });
}

void TestInfo::init() {
    Haushalt = THaushalt{};
    start();
}

void TestInfo::cleanup() { program_.reset(); }

void TestInfo::start() {
    const std::filesystem::path file = dir_.path().toStdString() + "/DORUN.INI";
    std::ofstream(file) << "[Namen]\nName1=Anna\nDatum1=01.02.1960\n"
                           "[Hochzeit]\nDatum=01.01.2000\nWarnen=0\nVoraus=0\n";
    program_ = std::make_unique<Program>(boxes_, file);
}

// From the main window, as its "Info" button does.
void TestInfo::showInfo() {
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    program_->Form1->Info1BtnClick();
    QVERIFY(QTest::qWaitForWindowActive(program_->InfoBox));
}

void TestInfo::infoText() {
    QCOMPARE(memoLines(*program_->InfoBox), ExpectedText);
    // Every line centred, also one typed later.
    QCOMPARE(program_->InfoBox->Memo1->document()->defaultTextOption().alignment(),
             Qt::AlignHCenter);
    showInfo();
    const QTextBlock line = program_->InfoBox->Memo1->document()->findBlockByNumber(0);
    const QRectF drawn = line.layout()->lineAt(0).naturalTextRect();
    const int room = program_->InfoBox->Memo1->viewport()->width();
    QVERIFY2(qAbs(drawn.left() - (room - drawn.right())) <= 12,
             qPrintable(QString("%1..%2 of %3").arg(drawn.left()).arg(drawn.right()).arg(room)));
    // Shown from its beginning.
    QCOMPARE(program_->InfoBox->Memo1->verticalScrollBar()->value(), 0);
    QCOMPARE(program_->InfoBox->Memo1->textCursor().position(), 0);
}

void TestInfo::design() {
    showInfo();
    QCOMPARE(program_->InfoBox->windowTitle(), QString("Info"));
    QCOMPARE(program_->InfoBox->size(), QSize(467, 319));
    QCOMPARE(program_->InfoBox->minimumSize(), program_->InfoBox->maximumSize());
    QVERIFY(program_->InfoBox->isStayOnTop());
    QVERIFY(!program_->InfoBox->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!program_->InfoBox->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(program_->InfoBox->Panel1->geometry(), QRect(6, 8, 456, 262));
    // The inset frame: a lowered outer line round a raised inner one.
    QCOMPARE(program_->InfoBox->Panel1->frameShape(), QFrame::Box);
    QCOMPARE(program_->InfoBox->Panel1->frameShadow(), QFrame::Sunken);

    QCOMPARE(program_->InfoBox->Produktname->text(), QString("Dorun"));
    QCOMPARE(program_->InfoBox->Produktname->geometry(), QRect(132, 13, 199, 29));
    QVERIFY(program_->InfoBox->Produktname->alignment() & Qt::AlignHCenter);
    QCOMPARE(program_->InfoBox->Produktname->palette().color(QPalette::Window),
             program_->InfoBox->palette().color(QPalette::Button));
    QVERIFY(program_->InfoBox->Produktname->autoFillBackground());
    QCOMPARE(program_->InfoBox->Version->text(), QString("Version " DORUN_VERSION));
    QCOMPARE(program_->InfoBox->Version->pos(), QPoint(178, 42));
    QCOMPARE(program_->InfoBox->Version->size(), program_->InfoBox->Version->sizeHint());
    QCOMPARE(program_->InfoBox->Vermerk->pos(), QPoint(133, 71));
    QCOMPARE(program_->InfoBox->Vermerk->size(), program_->InfoBox->Vermerk->sizeHint());
    // One line of about the designed width, below the product name and inside the panel.
    QVERIFY2(qAbs(program_->InfoBox->Vermerk->width() - 189) <= 15,
             qPrintable(program_->InfoBox->Vermerk->text()));
    // No focus reaches the three labels: a screen reader says them as the window's description,
    // after the title.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(program_->InfoBox)->text(QAccessible::Description),
        QString("Dorun. Version " DORUN_VERSION ". %1.").arg(program_->InfoBox->Vermerk->text()));
    struct FontCase {
        QWidget *control;
        int pixels;
        bool bold;
    };
    for (const FontCase &c : {FontCase{program_->InfoBox->Produktname, 21, true},
                              FontCase{program_->InfoBox->Version, 16, true},
                              FontCase{program_->InfoBox->Vermerk, 11, false},
                              FontCase{program_->InfoBox->Memo1, 11, false},
                              FontCase{program_->InfoBox->OKButton, 15, false}}) {
        QCOMPARE(c.control->font().pixelSize(), c.pixels);
        QCOMPARE(c.control->font().bold(), c.bold);
        QCOMPARE(QFontInfo(c.control->font()).family(), QString("Liberation Sans"));
    }

    // The faces: 49 x 49 places, the 32 x 32 picture centred, named for screen readers.
    for (QLabel *image : {program_->InfoBox->Image1, program_->InfoBox->Image2,
                          program_->InfoBox->Image3, program_->InfoBox->Image4}) {
        QCOMPARE(image->size(), QSize(49, 49));
        QCOMPARE(image->alignment(), Qt::AlignCenter);
        QCOMPARE(image->pixmap().deviceIndependentSize(), QSizeF(32, 32));
        // Transparent outside the round face: the corners show the panel.
        const QImage picture = image->pixmap().toImage();
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 255);
    }
    QCOMPARE(program_->InfoBox->Image1->pos(), QPoint(80, 8));
    QCOMPARE(program_->InfoBox->Image2->pos(), QPoint(80, 8));
    QCOMPARE(program_->InfoBox->Image3->pos(), QPoint(328, 8));
    QCOMPARE(program_->InfoBox->Image4->pos(), QPoint(328, 8));
    QCOMPARE(program_->InfoBox->Image1->accessibleName(), QString("lächelndes Gesicht"));
    QCOMPARE(program_->InfoBox->Image4->accessibleName(), QString("lächelndes Gesicht"));
    QCOMPARE(program_->InfoBox->Image2->accessibleName(), QString("lachendes Gesicht"));
    QCOMPARE(program_->InfoBox->Image3->accessibleName(), QString("lachendes Gesicht"));
    QCOMPARE(program_->InfoBox->Image1->pixmap().toImage(),
             program_->InfoBox->Image4->pixmap().toImage());
    QCOMPARE(program_->InfoBox->Image2->pixmap().toImage(),
             program_->InfoBox->Image3->pixmap().toImage());
    QVERIFY(program_->InfoBox->Image1->pixmap().toImage() !=
            program_->InfoBox->Image2->pixmap().toImage());

    // The text box: white, black text, sunken, a vertical scroll bar, wrapping, editable.
    QPlainTextEdit *memo = program_->InfoBox->Memo1;
    QCOMPARE(memo->geometry(), QRect(6, 96, 443, 161));
    QCOMPARE(memo->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    QCOMPARE(memo->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    QCOMPARE(memo->frameShadow(), QFrame::Sunken);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(memo->verticalScrollBar()->isVisible());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(!memo->isReadOnly());
    QVERIFY(!memo->accessibleName().isEmpty());
    // First in tab order, so it has the focus on the first show; Tab leads to the button.
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), program_->InfoBox->OKButton);

    QCOMPARE(program_->InfoBox->OKButton->geometry(), QRect(195, 282, 77, 27));
    QCOMPARE(program_->InfoBox->OKButton->text(), QString("OK"));
    QVERIFY(program_->InfoBox->OKButton->isDefault());
    QCOMPARE(program_->InfoBox->OKButton->glyph(), QString(":/pictures/check.svg"));
    QCOMPARE(program_->InfoBox->OKButton->glyphSize(), QSize(18, 18));
    // That the spacing is what the button draws between picture and caption is tst_bitbtn's.
    QCOMPARE(program_->InfoBox->OKButton->spacing(), 8);
}

// Whatever the version, the window shows it, sized to its text, and a screen reader says it.
void TestInfo::showsTheProgramsVersion() {
    program_.reset();
    QCoreApplication::setApplicationVersion(QStringLiteral("10.0.11"));
    start();
    QCoreApplication::setApplicationVersion(QStringLiteral(DORUN_VERSION));
    showInfo();
    QCOMPARE(program_->InfoBox->Version->text(), QString("Version 10.0.11"));
    QCOMPARE(program_->InfoBox->Version->size(), program_->InfoBox->Version->sizeHint());
    QVERIFY(QAccessible::queryAccessibleInterface(program_->InfoBox)
                ->text(QAccessible::Description)
                .startsWith("Dorun. Version 10.0.11. "));
}

void TestInfo::facesChangeSidesAtEveryTick() {
    QCOMPARE(program_->InfoBox->Timer1->interval(), 1000);
    QVERIFY(program_->InfoBox->Timer1->isActive());
    QCOMPARE(faceAt(program_->InfoBox->Image1, program_->InfoBox->Image2), Face::Smiling);
    QCOMPARE(faceAt(program_->InfoBox->Image4, program_->InfoBox->Image3), Face::Laughing);
    // Hidden, then shown: the faces keep changing sides, one on each side, never the same.
    for (bool shown : {false, true}) {
        if (shown) {
            showInfo();
        }
        for (int tick = 1; tick <= 4; ++tick) {
            const Face leftBefore = faceAt(program_->InfoBox->Image1, program_->InfoBox->Image2);
            program_->InfoBox->Timer1Timer();
            const Face left = faceAt(program_->InfoBox->Image1, program_->InfoBox->Image2);
            const Face right = faceAt(program_->InfoBox->Image4, program_->InfoBox->Image3);
            QVERIFY(left == Face::Smiling || left == Face::Laughing);
            QVERIFY(right == Face::Smiling || right == Face::Laughing);
            QVERIFY(left != right);
            QVERIFY(left != leftBefore);
        }
    }
    // The real timer turns them as well.
    const Face left = faceAt(program_->InfoBox->Image1, program_->InfoBox->Image2);
    QTRY_VERIFY_WITH_TIMEOUT(faceAt(program_->InfoBox->Image1, program_->InfoBox->Image2) != left,
                             3000);
}

void TestInfo::aTickRepaintsOnlyTheFaces() {
    program_->InfoBox->Timer1->stop();
    showInfo();
    // No blinking caret: only the tick may paint. The focus's move is painted first.
    {
        const dorun::testing::PaintRecorder focusMoved(program_->InfoBox);
        program_->InfoBox->OKButton->setFocus();
        QTRY_VERIFY(focusMoved.paintedControls().contains("OKButton"));
    }
    dorun::testing::PaintRecorder recorder(program_->InfoBox);
    program_->InfoBox->Timer1Timer();
    QCoreApplication::processEvents();
    QVERIFY(recorder.paintedControls().contains("Image2"));
    QVERIFY(recorder.paintedControls().contains("Image4"));
    const QRegion places =
        QRegion(
            program_->InfoBox->Image1->geometry().translated(program_->InfoBox->Panel1->pos())) +
        QRegion(program_->InfoBox->Image3->geometry().translated(program_->InfoBox->Panel1->pos()));
    // Nothing outside the two places: not the text, not the button.
    QCOMPARE(recorder.painted() - places, QRegion());
}

void TestInfo::typedTextLastsUntilTheEnd() {
    showInfo();
    QTest::keyClicks(program_->InfoBox->Memo1, "Hallo");
    program_->InfoBox->OKButtonClick();
    QVERIFY(QTest::qWaitForWindowActive(program_->Form1));
    program_->Form1->Info1BtnClick();
    QVERIFY(QTest::qWaitForWindowActive(program_->InfoBox));
    QCOMPARE(memoLines(*program_->InfoBox)[0], "Hallo" + ExpectedText[0]);
    // A new start of the program shows the fixed text again.
    program_.reset();
    start();
    QCOMPARE(memoLines(*program_->InfoBox), ExpectedText);
}

void TestInfo::enterInTheTextStartsANewLine() {
    showInfo();
    QTest::keyClick(program_->InfoBox->Memo1, Qt::Key_Return);
    QCOMPARE(memoLines(*program_->InfoBox).size(), ExpectedText.size() + 1);
    QVERIFY(program_->InfoBox->isVisible());
    // On the button, Enter is "OK".
    program_->InfoBox->OKButton->setFocus();
    QTest::keyClick(program_->InfoBox->OKButton, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(program_->Form1));
    QVERIFY(program_->InfoBox->isHidden());
}

void TestInfo::aPressOnTheTextStartsADrag() {
    showInfo();
    QPlainTextEdit *memo = program_->InfoBox->Memo1;
    // Nothing of ours takes a drop, the text box included.
    QVERIFY(!memo->acceptDrops());
    QTextCursor inSecondLine(memo->document()->findBlockByNumber(1));
    inSecondLine.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
    const QPoint there = memo->cursorRect(inSecondLine).center();
    QCOMPARE(memo->textCursor().position(), 0);

    QTest::mousePress(memo->viewport(), Qt::LeftButton, Qt::NoModifier, there);
    // A drag began from the text box (Qt deletes it later), and the caret stayed.
    QVERIFY(memo->findChild<QDrag *>());
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, Qt::NoModifier, there);
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, there);
    QCOMPARE(memo->textCursor().position(), 0);
    QVERIFY(!memo->textCursor().hasSelection());
    QCOMPARE(memoLines(*program_->InfoBox), ExpectedText);
    // The scroll bar works as usual.
    QTest::mouseClick(
        memo->verticalScrollBar(), Qt::LeftButton, Qt::NoModifier,
        QPoint(memo->verticalScrollBar()->width() / 2, memo->verticalScrollBar()->height() - 25));
    QVERIFY(memo->verticalScrollBar()->value() > 0);
}

void TestInfo::centredFirstThenWhereItWas() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    showInfo();
    const QSize frame = program_->InfoBox->frameGeometry().size();
    QCOMPARE(program_->InfoBox->pos(),
             QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));
    program_->InfoBox->move(10, 20);
    program_->InfoBox->OKButtonClick();
    QVERIFY(QTest::qWaitForWindowActive(program_->Form1));
    program_->Form1->Info1BtnClick();
    QVERIFY(QTest::qWaitForWindowActive(program_->InfoBox));
    QCOMPARE(program_->InfoBox->pos(), QPoint(10, 20));
}

void TestInfo::okAndCloseBoxLeadToTheMainWindow_data() {
    QTest::addColumn<bool>("fromCalculator");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("main, OK") << false << false;
    QTest::newRow("main, close box") << false << true;
    QTest::newRow("calculator, OK") << true << false;
    QTest::newRow("calculator, close box") << true << true;
}

void TestInfo::okAndCloseBoxLeadToTheMainWindow() {
    QFETCH(bool, fromCalculator);
    QFETCH(bool, closeBox);
    QVERIFY(dorun::testing::showMainWindowActive(*program_));
    if (fromCalculator) {
        QVERIFY(dorun::testing::openCalculator(*program_));
        QTest::mouseClick(program_->Form2->BitBtn1, Qt::LeftButton);
    } else {
        QTest::mouseClick(program_->Form1->BitBtn3, Qt::LeftButton);
    }
    QVERIFY(QTest::qWaitForWindowActive(program_->InfoBox));
    QVERIFY(program_->Form1->isHidden());
    QVERIFY(program_->Form2->isHidden());
    if (closeBox) {
        // What the window manager's close box asks of the window.
        program_->InfoBox->windowHandle()->close();
    } else {
        QTest::mouseClick(program_->InfoBox->OKButton, Qt::LeftButton);
    }
    QVERIFY(QTest::qWaitForWindowActive(program_->Form1));
    QVERIFY(program_->InfoBox->isHidden());
    QVERIFY(program_->Form2->isHidden());
    QCOMPARE(program_->Form1->isStayOnTop(), !fromCalculator);
    // Closed windows keep their native windows: shown again, each is the window the window
    // manager knew, and comes back at the place it had.
    QVERIFY(program_->InfoBox->windowHandle()->handle());
    if (fromCalculator)
        QVERIFY(program_->Form2->windowHandle()->handle());
}

// The info window alone, with the test as its owner: "OK" asks to close and leaves the window
// as it is; a close hides it and says so. Where either leads is the owner's.
void TestInfo::aloneOkAndCloseAreRequests() {
    program_.reset();
    TInfoBox window;
    QStringList requests;
    connect(&window, &TInfoBox::closeRequested, this, [&] { requests << "closeRequested"; });
    connect(&window, &TInfoBox::closed, this, [&] { requests << "closed"; });
    window.ShowForm();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.OKButton, Qt::LeftButton);
    QCOMPARE(requests, QStringList{"closeRequested"});
    QVERIFY(window.isVisible());
    window.windowHandle()->close();
    QCOMPARE(requests, (QStringList{"closeRequested", "closed"}));
    QVERIFY(window.isHidden());
}

QTEST_MAIN(TestInfo)
#include "tst_info.moc"
