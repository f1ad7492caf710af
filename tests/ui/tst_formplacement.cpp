// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a window comes up, on the offscreen platform. Its windows have a frame of a few pixels,
// known only once the window is exposed: the first centring is corrected then.
#include "ui/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

using dorun::ui::FormPlacement;

namespace {

// A window placed as the program's windows are: just before each show.
class PlacedWindow : public QWidget {
  public:
    explicit PlacedWindow(std::optional<QPoint> designed = std::nullopt)
        : placement(new FormPlacement(this, designed)) {
        setFixedSize(327, 417);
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

} // namespace

class TestFormPlacement : public QObject {
    Q_OBJECT

  private slots:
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
        PlacedWindow window(QPoint(510, 215));
        window.show();
        QCOMPARE(window.pos(), QPoint(510, 215));
        window.move(10, 20);
        window.hide();
        window.show();
        QCOMPARE(window.pos(), QPoint(10, 20));
    }
};

QTEST_MAIN(TestFormPlacement)
#include "tst_formplacement.moc"
