// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program asks of the desktop at start-up: the window system it can reach, Qt's own
// texts in German for a user of any locale, and an icon that suits light and dark panels.
#include "ui/Program.h"
#include "ui/WindowSystem.h"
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
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace dorun::ui;

namespace {

const char *const platformVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                         "WAYLAND_SOCKET", "XDG_RUNTIME_DIR"};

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

// A Unix socket listening at the path, as a Wayland compositor's; -1 if it cannot be made.
int listeningSocket(const QByteArray &path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof(address.sun_path))
        return -1;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener < 0 ||
        ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener, 4) != 0)
        return -1;
    return listener;
}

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
    void platformChoice_data();
    void platformChoice();
    void reachableWindowSystems();
    void userChoiceStands();
    void qtTextsAreGerman();
    void iconIsTransparentOutsideTheHeart_data();
    void iconIsTransparentOutsideTheHeart();
    void hiDpiPicturesComeCompressedFromTheBuild();
};

void TestDesktop::platformChoice_data() {
    QTest::addColumn<bool>("x11");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<bool>("waylandPlugin");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QString>("failure");
    QTest::newRow("X11 alone") << true << false << false << QByteArray("xcb") << QString();
    QTest::newRow("Wayland with XWayland")
        << true << true << true << QByteArray("xcb") << QString();
    QTest::newRow("Wayland without XWayland")
        << false << true << true << QByteArray("wayland") << QString();
    QTest::newRow("Wayland without Qt's plugin")
        << false << true << false << QByteArray()
        << QStringLiteral("Es antwortet nur ein Wayland-Compositor, doch Qts Wayland-Anbindung "
                          "fehlt (Paket qt6-wayland).");
    QTest::newRow("nothing answers")
        << false << false << true << QByteArray()
        << QStringLiteral("Keine grafische Oberfläche erreichbar: weder ein X-Server (DISPLAY) "
                          "noch ein Wayland-Compositor (WAYLAND_DISPLAY) antwortet.");
}

void TestDesktop::platformChoice() {
    QFETCH(bool, x11);
    QFETCH(bool, wayland);
    QFETCH(bool, waylandPlugin);
    QFETCH(QByteArray, platform);
    QFETCH(QString, failure);
    const PlatformChoice choice = ChoosePlatform({x11, wayland, waylandPlugin});
    QCOMPARE(choice.platform, platform);
    QCOMPARE(QString::fromStdString(choice.failure), failure);
}

// A compositor is reachable while something listens at its socket; a socket left behind by
// one that has ended is not, nor an X display nobody serves.
void TestDesktop::reachableWindowSystems() {
    Environment environment;
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    Environment::set("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData());
    Environment::set("DISPLAY", ":9997");
    Environment::set("WAYLAND_DISPLAY", "wayland-dorun");
    QVERIFY(!ReachableWindowSystems().wayland);
    QVERIFY(!ReachableWindowSystems().x11);
    // The plugin comes with the tests' packages.
    QVERIFY(ReachableWindowSystems().waylandPlugin);

    const QByteArray path = runtime.filePath(QStringLiteral("wayland-dorun")).toLocal8Bit();
    const int listener = listeningSocket(path);
    QVERIFY(listener >= 0);
    QVERIFY(ReachableWindowSystems().wayland);
    // The socket by its whole path.
    Environment::set("XDG_RUNTIME_DIR", nullptr);
    Environment::set("WAYLAND_DISPLAY", path.constData());
    QVERIFY(ReachableWindowSystems().wayland);
    ::close(listener);
    QVERIFY(!ReachableWindowSystems().wayland);
}

// Where nothing answers, the message and no platform; a platform the user chose, by variable
// or by Qt's option, stands unasked.
void TestDesktop::userChoiceStands() {
    Environment environment;
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    Environment::set("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData());
    Environment::set("DISPLAY", nullptr);
    Environment::set("WAYLAND_DISPLAY", nullptr);
    Environment::set("QT_QPA_PLATFORM", nullptr);
    char program[] = "dorun";
    char option[] = "-platform";
    char value[] = "offscreen";
    char *plain[] = {program, nullptr};
    char *withOption[] = {program, option, value, nullptr};

    const auto failure = ChooseWindowSystem(1, plain);
    QVERIFY(failure);
    QVERIFY(failure->starts_with("Keine grafische Oberfläche erreichbar"));
    QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    QVERIFY(!ChooseWindowSystem(3, withOption));
    QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    Environment::set("QT_QPA_PLATFORM", "offscreen");
    QVERIFY(!ChooseWindowSystem(1, plain));
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));

    // Only a compositor: Wayland.
    Environment::set("QT_QPA_PLATFORM", nullptr);
    Environment::set("WAYLAND_DISPLAY", "wayland-dorun");
    const int listener =
        listeningSocket(runtime.filePath(QStringLiteral("wayland-dorun")).toLocal8Bit());
    QVERIFY(listener >= 0);
    QVERIFY(!ChooseWindowSystem(1, plain));
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
    ::close(listener);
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
