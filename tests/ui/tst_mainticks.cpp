// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window sits on the screen all day with two timers ticking: each tick must repaint
// only the controls that changed, in their own rectangles, never the whole window.
#include "PaintRecorder.h"
#include "TestSupport.h"
#include "household/Settings.h"
#include "ui/Main.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace dorun;
using namespace dorun::ui;
using dorun::testing::Paint;
using dorun::testing::PaintRecorder;

namespace {

QRect inWindow(const QWidget *control) {
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// Delivers the repaint the last change asked for, as the event loop does next. A control that
// is shown asks for its paint with a posted event, which then asks the window for an update.
void repaint(QWidget *window) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
}

} // namespace

class TestMainTicks : public QObject {
    Q_OBJECT

    dorun::testing::FixedToday today_{2024, 3, 5};
    dorun::testing::RecordingMessageBoxes boxes_;
    QTemporaryDir dir_;
    std::unique_ptr<TForm1> Form1;

  private slots:
    // The main window alone, with the test as its owner: the household read, the names shown,
    // and "Individuell" answered as far as this window goes: it is hidden.
    void init() {
        const std::filesystem::path file = dir_.path().toStdString() + "/DORUN.INI";
        std::ofstream(file) << "[Namen]\nName1=Anna\nDatum1=01.02.1960\n"
                               "[Hochzeit]\nDatum=01.01.2000\nWarnen=0\n";
        ReadHaushalt(file, boxes_);
        Form1 = std::make_unique<TForm1>();
        Form1->showNames();
        connect(Form1.get(), &TForm1::calculatorRequested, Form1.get(), &QWidget::hide);
        Form1->ShowForm();
        QVERIFY(QTest::qWaitForWindowExposed(Form1.get()));
        // The ticks come from the test alone, after the first paint is done.
        Form1->Timer1->stop();
        Form1->Timer2->stop();
        QCoreApplication::processEvents();
        repaint(Form1.get());
    }

    void cleanup() { Form1.reset(); }

    // Timer1: the married count turns grey or red; only its own rectangle is painted, by the
    // count alone.
    void blinkRepaintsTheCountOnly() {
        for (int tick = 0; tick < 4; ++tick) {
            PaintRecorder recorder(Form1.get());
            Form1->Timer1Timer();
            repaint(Form1.get());
            QCOMPARE(recorder.paintedControls(), QStringList{"TageHochzeit"});
            QCOMPARE(recorder.painted(), QRegion(inWindow(Form1->TageHochzeit)));
        }
    }

    // Timer2: the heart leaves one place and appears at the other; both places are painted,
    // nothing else.
    void heartJumpRepaintsBothPlacesOnly() {
        const QRegion places = QRegion(inWindow(Form1->Image1)) + inWindow(Form1->Image2);
        for (int tick = 0; tick < 4; ++tick) {
            PaintRecorder recorder(Form1.get());
            Form1->Timer2Timer();
            repaint(Form1.get());
            QCOMPARE(recorder.painted(), places);
            for (const Paint &paint : recorder.paints)
                QVERIFY2(paint.region.subtracted(places).isEmpty(),
                         qPrintable(paint.widget->objectName()));
            // The panel below the pictures once, the heart that appears once.
            QVERIFY2(recorder.paints.size() <= 2,
                     qPrintable(recorder.paintedControls().join(QLatin1Char(' '))));
        }
    }

    // Hidden behind the calculator, the ticks change the controls and paint nothing.
    void hiddenWindowPaintsNothing() {
        Form1->BitBtn2Click(); // "Individuell"
        QVERIFY(!Form1->isVisible());
        PaintRecorder recorder(Form1.get());
        Form1->Timer1Timer();
        Form1->Timer2Timer();
        repaint(Form1.get());
        QVERIFY(recorder.paints.empty());
        QVERIFY(!Form1->Image1->isHidden());
        QVERIFY(Form1->Image2->isHidden());
        QVERIFY(Form1->TageHochzeit->isEnabled());
    }
};

QTEST_MAIN(TestMainTicks)
#include "tst_mainticks.moc"
