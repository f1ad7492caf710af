// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The design properties of the .ui forms, applied to a window and its controls as setupUi
// leaves them.
#include "ui/FormDesign.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using dorun::ui::applyControlDesign;
using dorun::ui::applyFormDesign;
using dorun::ui::designedPosition;

namespace {

QColor textOf(const QWidget &control, QPalette::ColorGroup group = QPalette::Active) {
    return control.palette().color(group, QPalette::WindowText);
}

// Sets the application palette for the lifetime of the object.
class ApplicationPalette {
  public:
    explicit ApplicationPalette(const QPalette &palette) : saved_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ApplicationPalette() { QApplication::setPalette(saved_); }
    ApplicationPalette(const ApplicationPalette &) = delete;
    ApplicationPalette &operator=(const ApplicationPalette &) = delete;

  private:
    QPalette saved_;
};

} // namespace

class TestFormDesign : public QObject {
    Q_OBJECT

  private slots:
    void windowAsItsFormSays_data() {
        QTest::addColumn<QVariant>("stayOnTop");
        QTest::newRow("stays on top") << QVariant(true);
        QTest::newRow("not stated") << QVariant();
    }

    void windowAsItsFormSays() {
        QFETCH(QVariant, stayOnTop);
        QWidget window;
        window.resize(250, 298);
        window.setProperty("stayOnTop", stayOnTop);
        applyFormDesign(&window);
        QCOMPARE(window.minimumSize(), QSize(250, 298));
        QCOMPARE(window.maximumSize(), QSize(250, 298));
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), stayOnTop.toBool());
        QCOMPARE(window.palette().color(QPalette::Window),
                 window.palette().color(QPalette::Button));
        QVERIFY(window.autoFillBackground());
    }

    void designedPlace() {
        QWidget window;
        QCOMPARE(designedPosition(&window), std::nullopt);
        window.setProperty("designedPosition", QPoint(510, 215));
        QCOMPARE(designedPosition(&window), std::optional<QPoint>(QPoint(510, 215)));
    }

    void fontPixelSize() {
        QLabel label("Heute");
        label.setProperty("fontPixelSize", 25);
        applyControlDesign(&label);
        QCOMPARE(label.font().pixelSize(), 25);
    }

    // A fixed text colour holds while active and inactive; disabled, the style's grey shows.
    void fixedTextColor() {
        QLabel label("8830");
        const QColor disabledBefore = textOf(label, QPalette::Disabled);
        label.setProperty("textColor", QColor(Qt::red));
        applyControlDesign(&label);
        QCOMPARE(textOf(label, QPalette::Active), QColor(Qt::red));
        QCOMPARE(textOf(label, QPalette::Inactive), QColor(Qt::red));
        QCOMPARE(label.palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::red));
        QCOMPARE(label.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
        QCOMPARE(textOf(label, QPalette::Disabled), disabledBefore);
    }

    void backgroundColorReachesTheChildren() {
        QWidget panel;
        auto *child = new QLabel("verheiratet", &panel);
        child->setAutoFillBackground(true);
        panel.setProperty("backgroundColor", QColor(Qt::white));
        applyControlDesign(&panel);
        QVERIFY(panel.autoFillBackground());
        QCOMPARE(panel.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(child->palette().color(QPalette::Window), QColor(Qt::white));
    }

    // A label that sizes itself to its text keeps its left edge, or its right edge when it is
    // right-aligned.
    void autoSize_data() {
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::newRow("left") << Qt::Alignment(Qt::AlignLeft);
        QTest::newRow("right") << Qt::Alignment(Qt::AlignRight);
    }

    void autoSize() {
        QFETCH(Qt::Alignment, alignment);
        QLabel label("Tage");
        label.setAlignment(alignment);
        const QRect designed(100, 20, 200, 15);
        label.setGeometry(designed);
        label.setProperty("autoSize", true);
        applyControlDesign(&label);
        QCOMPARE(label.size(), label.sizeHint());
        if (alignment & Qt::AlignRight)
            QCOMPARE(label.geometry().topRight(), designed.topRight());
        else
            QCOMPARE(label.geometry().topLeft(), designed.topLeft());
    }

    // Under a dark colour scheme plain text stays readable on the window's button face, while
    // text on a fixed white panel keeps its fixed black partner.
    void plainTextFollowsTheColourScheme() {
        QPalette dark;
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            dark.setColor(role, QColor(230, 230, 230));
        for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
            dark.setColor(role, QColor(40, 40, 40));
        const ApplicationPalette scheme(dark);

        QWidget window;
        window.resize(250, 298);
        auto *plain = new QLabel("Anna ist heute", &window);
        auto *panel = new QWidget(&window);
        panel->setProperty("backgroundColor", QColor(Qt::white));
        panel->setProperty("textColor", QColor(Qt::black));
        auto *onPanel = new QLabel("Tage", panel);
        applyFormDesign(&window);

        QCOMPARE(textOf(*plain), QColor(230, 230, 230));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(40, 40, 40));
        QCOMPARE(textOf(*onPanel), QColor(Qt::black));
        QCOMPARE(onPanel->palette().color(QPalette::Window), QColor(Qt::white));
    }
};

QTEST_MAIN(TestFormDesign)
#include "tst_formdesign.moc"
