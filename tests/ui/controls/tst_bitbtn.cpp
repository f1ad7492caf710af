// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture button: picture and caption side by side and centred together, the disabled
// picture, the keys that click it, and the SVG pictures drawn once per size.
#include "ui/controls/BitBtn.h"

#include "ControlWindows.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using dorun::ui::BitBtn;
using dorun::ui::SvgPixmap;

namespace {

// The columns in which a row of the image has pixels that match.
struct Span {
    int left = -1;
    int right = -1;
};

template <class Match> Span columnsWhere(const QImage &image, Match match) {
    Span span;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!match(image.pixelColor(x, y)))
                continue;
            span.left = span.left < 0 ? x : std::min(span.left, x);
            span.right = std::max(span.right, x);
        }
    }
    return span;
}

bool isPureRed(const QColor &c) { return c.red() > 240 && c.green() < 15 && c.blue() < 15; }
bool isPureBlue(const QColor &c) { return c.blue() > 240 && c.red() < 15 && c.green() < 15; }
bool isDark(const QColor &c) { return c.lightness() < 80; }

} // namespace

class TestBitBtn : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString redSquare, blueSquare;

    QString writeSquare(const QString &name, const char *colour) {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                              "<rect width='16' height='16' fill='") +
                   colour + "'/></svg>");
        return path;
    }

    std::unique_ptr<BitBtn> button(BitBtn::GlyphLayout layout) {
        auto b = std::make_unique<BitBtn>();
        b->resize(120, 30);
        b->setText(QStringLiteral("Heute"));
        b->setGlyph(redSquare);
        b->setGlyphSize(QSize(16, 16));
        b->setGlyphLayout(layout);
        b->setSpacing(8);
        return b;
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        redSquare = writeSquare("red.svg", "#ff0000");
        blueSquare = writeSquare("blue.svg", "#0000ff");
        QVERIFY(!redSquare.isEmpty() && !blueSquare.isEmpty());
    }

    // The picture stands on its side of the caption, the given spacing apart, and the two
    // together are centred in the button.
    void pictureBesideTheCaption_data() {
        QTest::addColumn<BitBtn::GlyphLayout>("layout");
        QTest::newRow("left") << BitBtn::GlyphLeft;
        QTest::newRow("right") << BitBtn::GlyphRight;
    }

    void pictureBesideTheCaption() {
        QFETCH(BitBtn::GlyphLayout, layout);
        const auto b = button(layout);
        const QImage image = b->grab().toImage();
        const Span picture = columnsWhere(image, isPureRed);
        // The caption's dark pixels, the picture's columns left out.
        const Span caption = columnsWhere(image, [](const QColor &c) { return isDark(c); });
        QCOMPARE(picture.right - picture.left + 1, 16);
        QVERIFY(caption.left >= 0);
        // Letters start and end a pixel or two inside their advance.
        const int gap = layout == BitBtn::GlyphLeft ? caption.left - picture.right - 1
                                                    : picture.left - caption.right - 1;
        QVERIFY2(gap >= 8 && gap <= 11, qPrintable(QString::number(gap)));
        const int left = std::min(picture.left, caption.left);
        const int right = std::max(picture.right, caption.right);
        QVERIFY(std::abs((left + right + 1) - b->width()) <= 4);
    }

    void disabledPicture() {
        auto b = button(BitBtn::GlyphLeft);
        b->setEnabled(false);
        // Without a picture of its own, the disabled button greys the normal one.
        QCOMPARE(columnsWhere(b->grab().toImage(), isPureRed).left, -1);
        b->setDisabledGlyph(blueSquare);
        const Span blue = columnsWhere(b->grab().toImage(), isPureBlue);
        QCOMPARE(blue.right - blue.left + 1, 16);
        b->setEnabled(true);
        QCOMPARE(columnsWhere(b->grab().toImage(), isPureBlue).left, -1);
    }

    void enterAndSpaceClickTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void enterAndSpaceClickTheFocusedButton() {
        QFETCH(int, key);
        QWidget window;
        auto *b = new BitBtn(&window);
        b->setText(QStringLiteral("OK"));
        QVERIFY(dorun::testing::showActive(&window));
        b->setFocus();
        QSignalSpy clicks(b, &QPushButton::clicked);
        QTest::keyClick(b, static_cast<Qt::Key>(key));
        QCOMPARE(clicks.size(), 1);
    }

    // As in a dialog: while a button has the focus it is the one default button, the one
    // Enter presses; elsewhere the window's default button is, also after the focus has
    // passed through it.
    void focusedButtonStandsInForTheDefault() {
        auto *field = new QLineEdit;
        auto *defaultButton = new BitBtn;
        auto *other = new BitBtn;
        const auto window = dorun::testing::windowWith({field, defaultButton, other});
        defaultButton->setDefault(true);
        QVERIFY(dorun::testing::showActive(window.get()));
        const auto defaults = [&] {
            return QList<bool>{defaultButton->isDefault(), other->isDefault()};
        };
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(defaults(), (QList<bool>{false, true}));
        field->setFocus(Qt::TabFocusReason);
        QCOMPARE(defaults(), (QList<bool>{true, false}));
        defaultButton->setFocus(Qt::TabFocusReason);
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(defaults(), (QList<bool>{false, true}));
        field->setFocus(Qt::TabFocusReason);
        QCOMPARE(defaults(), (QList<bool>{true, false}));
    }

    void svgPixmapSizeAndRatio() {
        const QPixmap single = SvgPixmap(redSquare, QSize(18, 18), 1.0);
        QCOMPARE(single.size(), QSize(18, 18));
        const QPixmap doubled = SvgPixmap(redSquare, QSize(18, 18), 2.0);
        QCOMPARE(doubled.size(), QSize(36, 36));
        QCOMPARE(doubled.devicePixelRatio(), 2.0);
        QVERIFY(isPureRed(doubled.toImage().pixelColor(18, 18)));
        QVERIFY(SvgPixmap(folder.filePath("missing.svg"), QSize(18, 18), 1.0).isNull());
        QVERIFY(SvgPixmap(redSquare, QSize(), 1.0).isNull());
    }
};

QTEST_MAIN(TestBitBtn)
#include "tst_bitbtn.moc"
