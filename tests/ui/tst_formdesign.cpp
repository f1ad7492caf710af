// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Each of the four windows, as shown, carries what its .ui form designs: read from the form
// itself, every design property is checked on the control it names, in a light and in a dark
// colour scheme. The main window's controls stand where its layout table puts them, in its
// fonts, written out here so that a changed form cannot change what is expected (the other
// windows' tests hold their own tables). (Where a window first comes up is the settings
// window test's.)
#include "LayoutTable.h"
#include "TestSupport.h"
#include "household/Haushalt.h"
#include "ui/Berechng.h"
#include "ui/Einstell.h"
#include "ui/Info.h"
#include "ui/Main.h"
#include "ui/Program.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <fstream>
#include <functional>
#include <optional>

using namespace dorun;
using namespace dorun::ui;

namespace {

// One widget of a form as designed: its place and its design properties (the dynamic ones).
struct Designed {
    QRect geometry;
    QVariantMap properties;
};

// The value of a <property> element (the reader stands on it), left at its end: bool, number,
// color, point and rect; nothing for the other kinds.
QVariant readValue(QXmlStreamReader &xml) {
    QVariant value;
    if (xml.readNextStartElement()) {
        const QString kind = xml.name().toString();
        if (kind == u"bool") {
            value = xml.readElementText() == u"true";
        } else if (kind == u"number") {
            value = xml.readElementText().toInt();
        } else {
            QMap<QString, int> parts;
            while (xml.readNextStartElement())
                parts[xml.name().toString()] =
                    xml.readElementText(QXmlStreamReader::SkipChildElements).toInt();
            if (kind == u"color")
                value = QColor(parts["red"], parts["green"], parts["blue"]);
            else if (kind == u"point")
                value = QPoint(parts["x"], parts["y"]);
            else if (kind == u"rect")
                value = QRect(parts["x"], parts["y"], parts["width"], parts["height"]);
        }
        xml.skipCurrentElement();
    }
    return value;
}

// The widgets of a .ui form by name, and the name of the window, its first widget.
struct DesignedForm {
    QString window;
    QMap<QString, Designed> widgets;
};

DesignedForm readForm(const QString &file) {
    QFile source(QStringLiteral(DORUN_FORMS_DIR "/") + file);
    if (!source.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(source.fileName()));
    DesignedForm form;
    QXmlStreamReader xml(&source);
    QStringList open;    // the elements the reader is in
    QStringList widgets; // the names of the widgets it is in
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"property" && !open.isEmpty() && open.last() == u"widget") {
                const QString name = xml.attributes().value("name").toString();
                const bool design = xml.attributes().value("stdset") == u"0";
                const QVariant value = readValue(xml);
                if (design)
                    form.widgets[widgets.last()].properties[name] = value;
                else if (name == u"geometry")
                    form.widgets[widgets.last()].geometry = value.toRect();
                continue;
            }
            open << xml.name().toString();
            if (xml.name() == u"widget") {
                widgets << xml.attributes().value("name").toString();
                if (form.window.isEmpty())
                    form.window = widgets.last();
            }
        } else if (xml.isEndElement()) {
            if (open.takeLast() == u"widget")
                widgets.removeLast();
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(source.fileName()), qPrintable(xml.errorString()));
    return form;
}

// The design property that holds for the widget: its own or its nearest designed ancestor's
// within the window (colours and backgrounds reach the children).
QVariant designedFor(const DesignedForm &form, QWidget *widget, const QString &property) {
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        const QVariant value = form.widgets.value(widget->objectName()).properties.value(property);
        if (value.isValid())
            return value;
    }
    return {};
}

// A dark scheme: light text on dark faces, the button face apart from the window's.
QPalette darkPalette() {
    QPalette dark;
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        dark.setColor(role, QColor(230, 230, 230));
    dark.setColor(QPalette::Window, QColor(32, 35, 38));
    dark.setColor(QPalette::Button, QColor(41, 44, 48));
    dark.setColor(QPalette::Base, QColor(20, 22, 24));
    return dark;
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

using WindowOf = std::function<QWidget *(const Program &)>;

} // namespace

Q_DECLARE_METATYPE(WindowOf)

class TestFormDesign : public QObject {
    Q_OBJECT

    testing::FixedToday today_{2024, 3, 5};
    testing::RecordingMessageBoxes boxes_;
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;

    // The windows from a household with one person, the reminder off.
    void createWindows() {
        Haushalt = THaushalt{};
        const std::filesystem::path settings = dir_.path().toStdString() + "/DORUN.INI";
        std::ofstream(settings) << "[Namen]\nName1=Anna\nDatum1=01.02.1960\n"
                                   "[Hochzeit]\nDatum=01.01.2000\nWarnen=0\nVoraus=0\n";
        program_ = std::make_unique<Program>(boxes_, settings);
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        qApp->setQuitOnLastWindowClosed(false);
        SetProgramEndHandler([] { QFAIL("the program must not end"); });
    }

    void cleanup() { program_.reset(); }

    // The main window's layout table: places within the window, or within Panel1 for the
    // five controls in it; character heights in pixels.
    void mainWindowLayout_data() {
        using dorun::testing::layoutRow;
        dorun::testing::addLayoutColumns();
        layoutRow("TageName3", {147, 168, 39, 18}, 12, true);
        layoutRow("TageName1", {147, 130, 36, 18}, 12, true);
        layoutRow("Label1Tage1", {186, 131, 45, 15}, 12, true);
        layoutRow("TageName2", {147, 150, 36, 17}, 12, true);
        layoutRow("Label1Tage2", {186, 150, 45, 15}, 12, true);
        layoutRow("Label1Tage3", {186, 168, 45, 15}, 12, true);
        layoutRow("TageName4", {147, 187, 39, 19}, 12, true);
        layoutRow("Label1Tage4", {186, 187, 45, 15}, 12, true);
        layoutRow("Label1Name1", {0, 131, 142, 17}, 12, true);
        layoutRow("Label1Name2", {0, 150, 142, 17}, 12, true);
        layoutRow("Label1Name3", {0, 168, 142, 18}, 12, true);
        layoutRow("Label1Name4", {0, 187, 142, 19}, 12, true);
        layoutRow("BitBtn1", {13, 262, 225, 27}, 15, false, "Programmende");
        layoutRow("BitBtn2", {13, 224, 103, 26}, 15, false, "Wählen Sie einen gezielten Tag aus");
        layoutRow("BitBtn3", {134, 224, 104, 26}, 15, false, "Hinweise des Autors");
        layoutRow("Panel1", {13, 13, 225, 92}, 0, false);
        layoutRow("TageHochzeit", {58, 32, 109, 26}, 25, true);
        layoutRow("Label4", {13, 64, 199, 20}, 16, true);
        layoutRow("Label5", {56, 8, 109, 19}, 16, true);
        layoutRow("Image1", {16, 32, 32, 32}, 0, false);
        layoutRow("Image2", {176, 32, 32, 32}, 0, false);
    }
    void mainWindowLayout() {
        createWindows();
        program_->Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(program_->Form1));
        QCOMPARE(program_->Form1->size(), QSize(250, 298));
        dorun::testing::verifyLayoutRow(program_->Form1);
    }

    void windowAsItsFormSays_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<WindowOf>("windowOf");
        QTest::addColumn<bool>("dark");
        const QList<std::pair<QString, WindowOf>> windows = {
            {"Main.ui", [](const Program &program) -> QWidget * { return program.Form1; }},
            {"Berechng.ui", [](const Program &program) -> QWidget * { return program.Form2; }},
            {"Einstell.ui", [](const Program &program) -> QWidget * { return program.Form3; }},
            {"Info.ui", [](const Program &program) -> QWidget * { return program.InfoBox; }}};
        for (bool dark : {false, true})
            for (const auto &[file, windowOf] : windows)
                QTest::addRow("%s, %s", qPrintable(file), dark ? "dark" : "light")
                    << file << windowOf << dark;
    }

    void windowAsItsFormSays() {
        QFETCH(QString, file);
        QFETCH(WindowOf, windowOf);
        QFETCH(bool, dark);
        const DesignedForm form = readForm(file);
        std::optional<ApplicationPalette> scheme;
        if (dark)
            scheme.emplace(darkPalette());
        const QPalette application = QApplication::palette();

        createWindows();
        QWidget *window = windowOf(*program_);
        QCOMPARE(window->objectName(), form.window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The married count blinks between its designed red and a grey: seen in its red.
        program_->Form1->Timer1->stop();
        if (program_->Form1->isMarriedCountDimmed())
            program_->Form1->Timer1Timer();

        // The window: the form's size, fixed; a close box only; stacked as designed; the
        // button face as background.
        const Designed &designed = form.widgets[form.window];
        QCOMPARE(window->size(), designed.geometry.size());
        QCOMPARE(window->minimumSize(), designed.geometry.size());
        QCOMPARE(window->maximumSize(), designed.geometry.size());
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint),
                 designed.properties.value("stayOnTop").toBool());
        QCOMPARE(window->palette().color(QPalette::Window), application.color(QPalette::Button));
        QVERIFY(window->autoFillBackground());

        QSet<QString> seen;
        for (QWidget *control : window->findChildren<QWidget *>()) {
            const QString name = control->objectName();
            seen << name;
            const QVariantMap properties = form.widgets.value(name).properties;
            if (const QVariant pixels = properties.value("fontPixelSize"); pixels.isValid()) {
                QVERIFY2(control->font().pixelSize() == pixels.toInt(), qPrintable(name));
            }
            // Text takes the designed colour, active and inactive. Text without a designed
            // colour follows the scheme.
            const QPalette palette = control->palette();
            if (const QVariant colour = designedFor(form, control, "textColor"); colour.isValid()) {
                for (auto group : {QPalette::Active, QPalette::Inactive})
                    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                        QVERIFY2(palette.color(group, role) == colour.value<QColor>(),
                                 qPrintable(name));
            } else if (qobject_cast<QLabel *>(control)) {
                QVERIFY2(palette.color(QPalette::WindowText) ==
                             application.color(QPalette::WindowText),
                         qPrintable(name));
            }
            if (const QVariant colour = designedFor(form, control, "backgroundColor");
                colour.isValid()) {
                QVERIFY2(palette.color(QPalette::Window) == colour.value<QColor>(),
                         qPrintable(name));
                if (properties.contains("backgroundColor"))
                    QVERIFY2(control->autoFillBackground(), qPrintable(name));
            }
            // Sized to its text, it keeps its left edge, or its right edge when right-aligned.
            if (properties.value("autoSize").toBool()) {
                const QRect placed = form.widgets.value(name).geometry;
                QVERIFY2(control->size() == control->sizeHint(), qPrintable(name));
                const auto *label = qobject_cast<QLabel *>(control);
                if (label && label->alignment() & Qt::AlignRight)
                    QVERIFY2(control->geometry().topRight() == placed.topRight(), qPrintable(name));
                else
                    QVERIFY2(control->geometry().topLeft() == placed.topLeft(), qPrintable(name));
            }
        }
        // Every control of the form is in the window, so none went unchecked.
        for (const QString &name : form.widgets.keys())
            QVERIFY2(name == form.window || seen.contains(name), qPrintable(name));
    }
};

QTEST_MAIN(TestFormDesign)
#include "tst_formdesign.moc"
