// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a window comes up, on the offscreen platform. Its windows have a frame of a few pixels,
// known only once the window is exposed: the first centring is corrected then. Run on Qt's
// own screen and on the screens of tests/ui/screens (small, and large but scaled): every
// window lies wholly on the screen wherever it would come up.
#include "TestSupport.h"
#include "ui/Berechng.h"
#include "ui/Einstell.h"
#include "ui/FormPlacement.h"
#include "ui/Info.h"
#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/QtMessageBoxes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <fstream>

using dorun::ui::FormPlacement;

namespace {

// A window placed as the program's windows are: just before each show.
class PlacedWindow : public QWidget {
  public:
    explicit PlacedWindow(std::optional<QPoint> designed = std::nullopt, QSize size = {327, 417})
        : placement(new FormPlacement(this, designed)) {
        setFixedSize(size);
    }
    void setVisible(bool visible) override {
        if (visible && !isVisible())
            placement->beforeShow();
        QWidget::setVisible(visible);
    }
    FormPlacement *placement;
};

QPoint centreFor(const QWidget &window) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize frame = window.frameGeometry().size();
    return {(screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2};
}

QRect availableArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QString describe(const QRect &r) {
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Whether the window, frame included, lies wholly within the screen's available area; the
// reason when not.
QString offTheScreen(const QWidget &window) {
    const QRect frame = window.frameGeometry();
    if (availableArea().contains(frame))
        return {};
    return QStringLiteral("%1: %2 is not wholly within %3")
        .arg(window.objectName(), describe(frame), describe(availableArea()));
}

} // namespace

class TestFormPlacement : public QObject {
    Q_OBJECT

    dorun::testing::FixedToday today{2024, 3, 5};
    dorun::testing::RecordingMessageBoxes boxes;

  private slots:
    void initTestCase() {
        qInfo("screen %s, scaled %.2f, available %s",
              qPrintable(describe(QGuiApplication::primaryScreen()->geometry())),
              QGuiApplication::primaryScreen()->devicePixelRatio(),
              qPrintable(describe(availableArea())));
        dorun::ui::SetProgramEndHandler([] {});
    }

    // Centred the first time; afterwards the window comes back where the user left it.
    void centredFirstThenWhereLeft() {
        PlacedWindow window;
        window.show();
        QTRY_COMPARE(window.pos(), centreFor(window));
        window.move(10, 20);
        window.hide();
        window.show();
        QCOMPARE(window.pos(), QPoint(10, 20));
    }

    // Re-centring acts at once on a visible window, else at its next show.
    void recentre() {
        PlacedWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.move(10, 20);
        window.placement->recentre();
        QCOMPARE(window.pos(), centreFor(window));
        window.move(30, 40);
        window.hide();
        window.placement->recentre();
        QCOMPARE(window.pos(), QPoint(30, 40));
        window.show();
        QCOMPARE(window.pos(), centreFor(window));
    }

    void designedPlaceFirstThenWhereLeft() {
        PlacedWindow window(QPoint(10, 20));
        window.show();
        QCOMPARE(window.pos(), QPoint(10, 20));
        window.move(30, 40);
        window.hide();
        window.show();
        QCOMPARE(window.pos(), QPoint(30, 40));
    }

    // Wherever a window would come up partly or wholly off the screen, it is shifted onto it
    // as it is shown; a window larger than the screen keeps its top left corner on it.
    void shownWhollyOnTheScreen_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size");
        const QSize settings(387, 357);
        const QSize calculator(327, 417);
        const QSize huge(1900, 1200);
        const QRect area = availableArea();
        QTest::newRow("designed, bottom right cut off")
            << "designed" << area.bottomRight() - QPoint(200, 150) << settings;
        QTest::newRow("saved on a bigger monitor, a corner showing")
            << "saved" << area.bottomRight() - QPoint(20, 20) << settings;
        QTest::newRow("saved beyond the screen")
            << "saved" << area.bottomRight() + QPoint(600, 400) << calculator;
        QTest::newRow("left with the top cut off")
            << "left" << area.topLeft() + QPoint(40, -300) << calculator;
        QTest::newRow("left with the right cut off")
            << "left" << QPoint(area.right() - 50, area.top() + 30) << settings;
        QTest::newRow("larger than the screen, saved")
            << "saved" << area.topLeft() + QPoint(300, 200) << huge;
        QTest::newRow("larger than the screen, centred") << "centred" << QPoint() << huge;
    }

    void shownWhollyOnTheScreen() {
        QFETCH(QString, way);
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        PlacedWindow window(way == "designed" ? std::optional(place) : std::nullopt, size);
        window.setObjectName(way);
        if (way == "left") {
            // Shown once where it fits, then left by the user partly off the screen.
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.move(place);
            window.hide();
        }
        window.show();
        // The saved place is taken while the window is being shown, as the settings window
        // takes it.
        if (way == "saved")
            window.placement->moveFrameToSavedPlace(place.x(), place.y());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        const QRect frame = window.frameGeometry();
        const QRect area = availableArea();
        if (size.width() > area.width() || size.height() > area.height()) {
            QCOMPARE(frame.topLeft(), area.topLeft());
        } else {
            const QString off = offTheScreen(window);
            QVERIFY2(off.isEmpty(), qPrintable(off));
            // Moved no further than it takes: it touches the edge it was pushed from.
            QVERIFY2(frame.right() == area.right() || frame.bottom() == area.bottom() ||
                         frame.left() == area.left() || frame.top() == area.top(),
                     qPrintable(describe(frame)));
        }
    }

    // A place that fits is kept as it is.
    void aPlaceThatFitsIsKept() {
        PlacedWindow window(std::nullopt, QSize(200, 150));
        window.show();
        window.placement->moveFrameToSavedPlace(30, 40);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(30, 40));
    }

    // The program's windows as they come up, the settings window at a place saved on a bigger
    // monitor, and a box over it.
    void everyWindowOfTheProgramWhollyOnTheScreen() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::string file = folder.filePath(QStringLiteral("DORUN.INI")).toStdString();
        std::ofstream(file) << "[Namen]\nName1=Anna\nDatum1=01.02.1960\n"
                               "[Hochzeit]\nDatum=01.01.2000\nWarnen=0\nVoraus=0\n"
                               "[Fenster_3]\nLinks=1500\nOben=1000\n";
        dorun::ui::Program program(boxes, file);
        QStringList off;
        const auto check = [&](QWidget *window) {
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QTest::qWait(50);
            if (const QString reason = offTheScreen(*window); !reason.isEmpty())
                off << reason;
        };
        program.Form1->ShowForm();
        check(program.Form1);
        program.Form1->hide();
        program.Form2->ShowForm();
        check(program.Form2);
        program.Form3->ShowForm();
        check(program.Form3);

        // A real box over the settings window, at the screen's corner.
        QString boxOff = QStringLiteral("no box came");
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget *box = QApplication::activeModalWidget();
            box->setObjectName(QStringLiteral("box"));
            QTRY_VERIFY(box->windowHandle() && box->windowHandle()->isExposed());
            QTest::qWait(50);
            boxOff = offTheScreen(*box);
            static_cast<QMessageBox *>(box)->accept();
        });
        program.Form3->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program.Form3));
        dorun::ui::QtMessageBoxes().show(
            dorun::MessageKind::Error, "Dorun",
            "'31.02.1970' ist kein gültiges Datum. Ein langer Text, damit der Kasten breit ist.");
        if (!boxOff.isEmpty())
            off << boxOff;

        program.Form2->hide();
        program.Form3->hide();
        program.InfoBox->ShowForm();
        check(program.InfoBox);
        QVERIFY2(off.isEmpty(), qPrintable(off.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestFormPlacement)
#include "tst_formplacement.moc"
