// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program asks of the desktop at start-up: the platform under Wayland, Qt's own
// texts in German for a user of any locale, and an icon that suits light and dark panels.
#include "ui/Program.h"
#include "ui/controls/BitBtn.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResource>
#include <QTest>

#include <memory>

using namespace dorun::ui;

namespace {

const char *const platformVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                         "XDG_SESSION_TYPE"};

// Sets the variables for one case (a null value unsets) and puts the old ones back at the end.
class Environment {
  public:
    Environment() {
        for (const char *name : platformVariables)
            saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    }
    ~Environment() {
        for (const Saved &old : saved)
            old.wasSet ? qputenv(old.name, old.value) : qunsetenv(old.name);
    }
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;

    static void set(const char *name, const char *value) {
        value ? qputenv(name, value) : qunsetenv(name);
    }

  private:
    struct Saved {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> saved;
};

// The items of an edit field's context menu, without their shortcuts.
QStringList contextMenuTexts() {
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    return texts;
}

// Whether a file of that name is mapped into this process.
bool isMapped(const char *name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

  private slots:
    void prefersX11UnderWayland_data();
    void prefersX11UnderWayland();
    void qtTextsAreGerman();
    void iconIsTransparentOutsideTheHeart_data();
    void iconIsTransparentOutsideTheHeart();
    void hiDpiPicturesComeCompressedFromTheBuild();
};

void TestDesktop::prefersX11UnderWayland_data() {
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("expected");
    // A null QByteArray stands for an unset variable.
    const QByteArray unset;
    QTest::newRow("Wayland session with XWayland")
        << unset << QByteArray(":0") << QByteArray("wayland-0") << QByteArray("wayland")
        << QByteArray("xcb;wayland");
    QTest::newRow("Wayland display only") << unset << QByteArray(":1") << QByteArray("wayland-1")
                                          << unset << QByteArray("xcb;wayland");
    QTest::newRow("Wayland session type only")
        << unset << QByteArray(":0") << unset << QByteArray("wayland") << QByteArray("xcb;wayland");
    QTest::newRow("the user's choice stands")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0")
        << QByteArray("wayland") << QByteArray("wayland");
    QTest::newRow("Wayland without XWayland: Qt decides")
        << unset << unset << QByteArray("wayland-0") << QByteArray("wayland") << unset;
    QTest::newRow("X11 session: Qt decides")
        << unset << QByteArray(":0") << unset << QByteArray("x11") << unset;
    QTest::newRow("an empty setting counts as none")
        << QByteArray("") << QByteArray(":0") << QByteArray("wayland-0") << unset
        << QByteArray("xcb;wayland");
}

void TestDesktop::prefersX11UnderWayland() {
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, expected);
    Environment environment;
    const QByteArray values[] = {platform, display, waylandDisplay, sessionType};
    for (int i = 0; i < 4; ++i)
        Environment::set(platformVariables[i], values[i].isNull() ? nullptr : values[i].data());

    PreferX11Platform();

    QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), !expected.isNull());
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), expected);
}

void TestDesktop::qtTextsAreGerman() {
    // main() runs this test as an English user; before the catalogue Qt speaks English.
    QVERIFY(contextMenuTexts().contains(QStringLiteral("Select All")));

    QVERIFY(LoadQtTranslations(*qApp));
    // Read only when Qt first needs one of its texts.
    QVERIFY(!isMapped("qtbase_de.qm"));

    const QStringList menu = contextMenuTexts();
    QVERIFY(isMapped("qtbase_de.qm"));
    for (const QString &text : {QStringLiteral("&Rückgängig"), QStringLiteral("&Ausschneiden"),
                                QStringLiteral("&Kopieren"), QStringLiteral("Einf&ügen"),
                                QStringLiteral("Alles auswählen")})
        QVERIFY2(menu.contains(text), qPrintable(menu.join(u'|')));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Yes | QDialogButtonBox::No);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Ja"));
    QCOMPARE(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Nein"));
}

void TestDesktop::iconIsTransparentOutsideTheHeart_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64})
        QTest::addRow("%dx%d", size, size) << size;
}

void TestDesktop::iconIsTransparentOutsideTheHeart() {
    QFETCH(int, size);
    const QImage icon = ProgramIcon()
                            .pixmap(QSize(size, size), 1.0)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    const int last = size - 1;
    // The corners and the notch between the two lobes are outside the heart.
    for (const QPoint outside : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last),
                                 QPoint(size / 2, size / 16)})
        QVERIFY2(qAlpha(icon.pixel(outside)) == 0,
                 qPrintable(QStringLiteral("opaque at %1,%2").arg(outside.x()).arg(outside.y())));
    // Inside, the heart is opaque red.
    const QRgb inside = icon.pixel(size / 2, size / 2);
    QCOMPARE(qAlpha(inside), 255);
    QVERIFY(qRed(inside) > 200 && qGreen(inside) < 60 && qBlue(inside) < 60);
}

int main(int argc, char *argv[]) {
    // A user of another language: Qt's texts must be German all the same.
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANGUAGE", "en");
    QApplication app(argc, argv);
    TestDesktop test;
    return QTest::qExec(&test, argc, argv);
}

// The pictures for double scale are stored compressed and drawn from there, without Qt's SVG
// plugin.
void TestDesktop::hiDpiPicturesComeCompressedFromTheBuild() {
    for (const auto &[name, size] : {std::pair{"dorun", 32}, std::pair{"smile", 32},
                                     std::pair{"check", 18}, std::pair{"calendar", 16}}) {
        const QResource stored(QStringLiteral(":/pictures/%1-%2x%2@2x.argb32").arg(name).arg(size));
        QVERIFY2(stored.isValid(), name);
        QCOMPARE_NE(stored.compressionAlgorithm(), QResource::NoCompression);
        const QImage drawn =
            SvgPixmap(QStringLiteral(":/pictures/%1.svg").arg(name), QSize(size, size), 2.0)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(drawn.size(), QSize(2 * size, 2 * size));
        const QByteArray pixels = stored.uncompressedData();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(drawn.constBits()), drawn.sizeInBytes()),
                 pixels);
    }
    QVERIFY(!isMapped("libqsvg.so"));
}

#include "tst_desktop.moc"
