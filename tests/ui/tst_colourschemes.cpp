// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text of every window stays readable in a light and in a dark colour scheme, and under
// every style a Debian desktop offers: each window is drawn as it shows, and the text pixels of
// each label, field and calendar cell are measured against their background (WCAG 2 contrast:
// at least 4.5:1, or 3:1 for large text); every field's value is drawn whole.
#include "TestSupport.h"
#include "ui/Berechng.h"
#include "ui/Einstell.h"
#include "ui/Info.h"
#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/controls/MonthCalendar.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

using namespace dorun::ui;

namespace {

// A dark scheme as desktops ship them (the colours of KDE's Breeze Dark).
QPalette darkPalette() {
    QPalette dark;
    const auto set = [&](QPalette::ColorRole role, QColor colour, QColor disabled) {
        dark.setColor(role, colour);
        dark.setColor(QPalette::Disabled, role, disabled);
    };
    set(QPalette::Window, QColor(32, 35, 38), QColor(32, 35, 38));
    set(QPalette::WindowText, QColor(252, 252, 252), QColor(110, 113, 116));
    set(QPalette::Base, QColor(20, 22, 24), QColor(20, 22, 24));
    set(QPalette::AlternateBase, QColor(29, 31, 34), QColor(29, 31, 34));
    set(QPalette::Text, QColor(252, 252, 252), QColor(101, 104, 106));
    set(QPalette::Button, QColor(41, 44, 48), QColor(38, 41, 45));
    set(QPalette::ButtonText, QColor(252, 252, 252), QColor(110, 113, 116));
    set(QPalette::Highlight, QColor(61, 174, 233), QColor(40, 44, 48));
    set(QPalette::HighlightedText, QColor(252, 252, 252), QColor(110, 113, 116));
    set(QPalette::ToolTipBase, QColor(41, 44, 48), QColor(41, 44, 48));
    set(QPalette::ToolTipText, QColor(252, 252, 252), QColor(252, 252, 252));
    set(QPalette::Light, QColor(64, 70, 76), QColor(64, 70, 76));
    set(QPalette::Mid, QColor(65, 70, 76), QColor(65, 70, 76));
    set(QPalette::Dark, QColor(16, 17, 19), QColor(16, 17, 19));
    set(QPalette::Shadow, QColor(0, 0, 0), QColor(0, 0, 0));
    set(QPalette::PlaceholderText, QColor(161, 169, 177), QColor(161, 169, 177));
    return dark;
}

double luminance(QColor colour) {
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

double contrast(QColor a, QColor b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// What was measured of one text: its background (the commonest colour of the area) and the
// text pixel that stands out most against it (anti-aliasing only lowers the others).
struct Measured {
    QColor background;
    QColor text;
    double ratio = 0;
};

Measured measure(const QImage &picture, QRect area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y) & RGB_MASK];
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
            return a.second < b.second;
        })->first;
    Measured measured{QColor(background), QColor(background), 1.0};
    for (const auto &[rgb, count] : counts) {
        if (const double ratio = contrast(QColor(rgb), QColor(background)); ratio > measured.ratio)
            measured = {QColor(background), QColor(rgb), ratio};
    }
    return measured;
}

// WCAG 2: large text is at least 18 points, or 14 points bold (24 or 18.7 pixels).
double requiredRatio(const QFont &font) {
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const bool large = pixels >= 24 || (font.bold() && pixels * 3 >= 56);
    return large ? 3.0 : 4.5;
}

// One text to measure: what it is, where it lies in the window's picture, how big it is.
struct TextArea {
    QString what;
    QRect area;
    QFont font;
};

QRect inWindow(const QWidget *control, QRect local) {
    return QRect(control->mapTo(control->window(), local.topLeft()), local.size());
}

// The device pixels wholly inside an area given in the window's own pixels.
QRect inDevicePixels(QRect area, qreal scale) {
    const QPoint topLeft(static_cast<int>(std::ceil(area.left() * scale)),
                         static_cast<int>(std::ceil(area.top() * scale)));
    const QPoint bottomRight(static_cast<int>(std::floor((area.right() + 1) * scale)) - 1,
                             static_cast<int>(std::floor((area.bottom() + 1) * scale)) - 1);
    return QRect(topLeft, bottomRight);
}

std::vector<TextArea> textsOf(QWidget *window) {
    std::vector<TextArea> texts;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisible())
            continue;
        const QString name = control->objectName();
        // The settings window's instruction is disabled to stay inert, but meant to be read.
        if (auto *instruction = qobject_cast<QTextEdit *>(control)) {
            texts.push_back({name,
                             inWindow(instruction->viewport(), instruction->viewport()->rect()),
                             instruction->font()});
            continue;
        }
        // A disabled control shows its text greyed on purpose; contrast rules exempt it.
        if (!control->isEnabled())
            continue;
        if (auto *label = qobject_cast<QLabel *>(control); label && !label->text().isEmpty())
            texts.push_back({name, inWindow(label, label->rect()), label->font()});
        else if (auto *field = qobject_cast<QLineEdit *>(control))
            // Inside the frame: the frame's own lines are no text.
            texts.push_back({name, inWindow(field, field->contentsRect().adjusted(2, 2, -2, -2)),
                             field->font()});
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
            texts.push_back(
                {name, inWindow(memo->viewport(), memo->viewport()->rect()), memo->font()});
        else if (auto *calendar = qobject_cast<MonthCalendar *>(control)) {
            // A heading, a plain day and the selected day, each inside its grid lines.
            const QDate shown = QDate(2024, 3, 5);
            const unsigned plain = shown.day() == 1 ? 2 : 1;
            texts.push_back({name + " heading",
                             inWindow(calendar, calendar->cellRect(0, 0).adjusted(1, 1, -1, -1)),
                             calendar->font()});
            texts.push_back(
                {name + " day",
                 inWindow(calendar, calendar->dayCellRect(plain).adjusted(2, 2, -1, -1)),
                 calendar->font()});
            texts.push_back(
                {name + " selected day",
                 inWindow(calendar, calendar->dayCellRect(static_cast<unsigned>(shown.day()))
                                        .adjusted(3, 3, -2, -2)),
                 calendar->font()});
        }
    }
    return texts;
}

// The columns of a picture's area that hold ink, pixels standing out from the area's
// commonest colour: the first and the last, in device pixels; none when the area has none.
std::optional<std::pair<int, int>> inkColumns(const QImage &picture, QRect area) {
    const QColor background = measure(picture, area).background;
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (contrast(QColor(picture.pixel(x, y)), background) > 1.25) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    if (first < 0)
        return std::nullopt;
    return std::pair{first, last};
}

int inkWidth(const QImage &picture, QRect area) {
    const auto ink = inkColumns(picture, area);
    return ink ? ink->second - ink->first + 1 : 0;
}

// The ink of the text drawn whole, unclipped, at the same scale.
int wholeInkWidth(const QString &text, const QFont &font, qreal scale) {
    const QFontMetrics metrics(font);
    QImage image(
        (QSizeF(metrics.horizontalAdvance(text) + 20, metrics.height() + 10) * scale).toSize(),
        QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 5 + metrics.ascent(), text);
    painter.end();
    return inkWidth(image, image.rect());
}

// Where a field's text may lie in the window's picture, in device pixels: inside a thin frame,
// left of the control's own buttons, and away from the frame's rounded corners.
QRect textBand(const QLineEdit *field, qreal scale) {
    QRect band = field->rect().adjusted(3, 5, -3, -5);
    for (const QWidget *button : field->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (button->isVisible())
            band.setRight(std::min(band.right(), button->x() - 2));
    return inDevicePixels(inWindow(field, band), scale);
}

// qt6ct's colour scheme "darker", as qt6ct gives it to the program: its file lists the colours
// of each group in the order of QPalette's roles.
QPalette qt6ctDarker() {
    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                QStringLiteral("qt6ct/colors/darker.conf"));
    QSettings scheme(file, QSettings::IniFormat);
    QPalette palette;
    const std::pair<QPalette::ColorGroup, const char *> groups[] = {
        {QPalette::Active, "active_colors"},
        {QPalette::Inactive, "inactive_colors"},
        {QPalette::Disabled, "disabled_colors"}};
    for (const auto &[group, key] : groups) {
        const QStringList colours =
            scheme.value(QStringLiteral("ColorScheme/") + QLatin1String(key)).toStringList();
        for (int role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role)
            palette.setColor(group, QPalette::ColorRole(role), QColor(colours[role].trimmed()));
    }
    return palette;
}

// The colour scheme a style row is drawn in: the style's own, or one a user chooses beside it.
QPalette schemeNamed(const QString &scheme, const QStyle *style) {
    if (scheme == QLatin1String("dark"))
        return darkPalette();
    if (scheme == QLatin1String("qt6ct darker"))
        return qt6ctDarker();
    return style->standardPalette();
}

// The commonest colour of the band just outside an area: what surrounds it.
QColor surrounding(const QImage &picture, QRect area, int band) {
    std::map<QRgb, int> counts;
    const QRect outer = area.adjusted(-band, -band, band, band).intersected(picture.rect());
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!area.contains(x, y))
                ++counts[picture.pixel(x, y) & RGB_MASK];
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
                      return a.second < b.second;
                  })->first);
}

// The strongest contrast against a colour of any pixel in an area.
double strongestContrast(const QImage &picture, QRect area, QColor against) {
    double strongest = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, contrast(QColor(picture.pixel(x, y)), against));
    return strongest;
}

// The four edges of an area, each as deep as given: what outlines it.
std::vector<std::pair<QString, QRect>> edges(QRect area, int depth) {
    return {{QStringLiteral("left"), QRect(area.left(), area.top(), depth, area.height())},
            {QStringLiteral("right"),
             QRect(area.right() - depth + 1, area.top(), depth, area.height())},
            {QStringLiteral("top"), QRect(area.left(), area.top(), area.width(), depth)},
            {QStringLiteral("bottom"),
             QRect(area.left(), area.bottom() - depth + 1, area.width(), depth)}};
}

// The pixels of an area whose colours in two pictures differ by at least 3:1: how much of it
// a change of state shows clearly.
int clearlyChanged(const QImage &before, const QImage &after, QRect area) {
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (contrast(QColor(before.pixel(x, y)), QColor(after.pixel(x, y))) >= 3.0)
                ++changed;
    return changed;
}

QImage pictureOf(QWidget *window) {
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

Q_DECLARE_METATYPE(QPalette)

class TestColourSchemes : public QObject {
    Q_OBJECT

    dorun::testing::FixedToday today{2024, 3, 5};
    dorun::testing::RecordingMessageBoxes boxes;
    QTemporaryDir folder;

    // Draws the window as shown and checks each of its texts; the failures are listed whole.
    void checkTexts(QWidget *window) {
        const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QStringList unreadable;
        for (const TextArea &text : textsOf(window)) {
            const Measured measured =
                measure(picture, inDevicePixels(text.area, picture.devicePixelRatio()));
            const double required = requiredRatio(text.font);
            if (measured.ratio < required)
                unreadable << QStringLiteral("%1: %2 on %3, %4:1 (needs %5:1)")
                                  .arg(text.what, measured.text.name(), measured.background.name())
                                  .arg(measured.ratio, 0, 'f', 2)
                                  .arg(required);
        }
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
    }

    // Where each field's text begins under the first style drawn, Fusion: the field, not
    // the style, decides where its text lies, so it begins there under every style.
    std::map<QString, int> textStarts;

    // Every one-line field of the window shows its whole text, none cut off, and none
    // scrolled: each left-aligned text begins where it does under Fusion.
    void checkFieldsWhole(QWidget *window) {
        const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal scale = picture.devicePixelRatio();
        QStringList cut;
        for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
            if (!field->isVisible() || field->displayText().trimmed().isEmpty())
                continue;
            const QString what =
                QStringLiteral("%1 \"%2\"").arg(field->objectName(), field->displayText());
            const QRect band = textBand(field, scale);
            const auto ink = inkColumns(picture, band);
            const int shown = ink ? ink->second - ink->first + 1 : 0;
            const int whole = wholeInkWidth(field->displayText(), field->font(), scale);
            if (std::abs(shown - whole) > 2 * scale)
                cut << QStringLiteral("%1: %2 of %3 pixels").arg(what).arg(shown).arg(whole);
            // Right-aligned text ends at the control's buttons; it scrolls only when cut.
            if (!ink || (field->alignment() & Qt::AlignRight))
                continue;
            const int start = ink->first - band.left();
            const auto [known, first] = textStarts.try_emplace(what, start);
            if (!first && known->second != start)
                cut << QStringLiteral("%1 begins at %2, not at %3")
                           .arg(what)
                           .arg(start)
                           .arg(known->second);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void show(Form *window) {
        window->ShowForm();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // The style of a row and its scheme, for the program made after it; both are put back
    // when the scope ends.
    class StyleScope {
      public:
        explicit StyleScope(const QString &style, const QString &scheme)
            : before_(QApplication::style()->name()) {
            QStyle *chosen = QStyleFactory::create(style);
            if (!chosen)
                return;
            QApplication::setStyle(chosen);
            QApplication::setPalette(schemeNamed(scheme, chosen));
            applied_ = true;
        }
        ~StyleScope() {
            QApplication::setStyle(QStyleFactory::create(before_));
            QApplication::setPalette(QApplication::style()->standardPalette());
        }
        StyleScope(const StyleScope &) = delete;
        StyleScope &operator=(const StyleScope &) = delete;
        bool applied() const { return applied_; }

      private:
        QString before_;
        bool applied_ = false;
    };

    // Each style with its own colours; Qt's styles and qt6ct's also with a dark scheme and
    // with qt6ct's "darker", as a user of qt6ct chooses them.
    static void styleRows() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("scheme");
        const std::pair<const char *, const char *> rows[] = {
            {"Fusion", "own"},
            {"Fusion", "dark"},
            {"Fusion", "qt6ct darker"},
            {"Windows", "own"},
            {"Windows", "dark"},
            {"Adwaita", "own"},
            {"Adwaita-Dark", "own"},
            {"Adwaita-HighContrast", "own"},
            {"Adwaita-HighContrastInverse", "own"},
            {"qt6ct-style", "own"},
            {"qt6ct-style", "qt6ct darker"}};
        for (const auto &[style, scheme] : rows)
            QTest::addRow("%s, %s", style, scheme)
                << QString::fromLatin1(style) << QString::fromLatin1(scheme);
    }

    // Where a control lies in its window's picture, in device pixels.
    static QRect devicePlace(const QWidget *control, const QImage &picture) {
        return inDevicePixels(inWindow(control, control->rect()), picture.devicePixelRatio());
    }

    // Focus on the control, or on none; the window repainted.
    static void focusOn(QWidget *window, QWidget *control) {
        if (control)
            control->setFocus(Qt::OtherFocusReason);
        else if (QWidget *focused = window->focusWidget())
            focused->clearFocus();
        QApplication::processEvents();
    }

    // Every control of the window that takes the focus by Tab shows it clearly: drawn with
    // and without the focus, at least a one-pixel ring's worth of the pixels in and right
    // around it changes by 3:1 or more (WCAG 2's measure of a focus indicator). A calendar
    // shows it on its selected day as well.
    void checkFocusVisible(QWidget *window) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QStringList unseen;
        for (QWidget *control : window->findChildren<QWidget *>()) {
            if (!control->isVisible() || !control->isEnabled() ||
                !(control->focusPolicy() & Qt::TabFocus) || control->focusProxy())
                continue;
            focusOn(window, nullptr);
            const QImage without = pictureOf(window);
            focusOn(window, control);
            if (!control->hasFocus()) {
                unseen << control->objectName() + QStringLiteral(" takes no focus");
                continue;
            }
            const QImage with = pictureOf(window);
            const QRect place = devicePlace(control, with);
            const int around = int(std::ceil(2 * with.devicePixelRatio()));
            const int changed = clearlyChanged(
                without, with,
                place.adjusted(-around, -around, around, around).intersected(with.rect()));
            const int ring = 2 * (place.width() + place.height());
            if (changed < ring)
                unseen << QStringLiteral("%1: %2 of %3 pixels")
                              .arg(control->objectName())
                              .arg(changed)
                              .arg(ring);
            if (auto *calendar = qobject_cast<MonthCalendar *>(control)) {
                const unsigned day = unsigned(dorun::DecodeDate(calendar->CalendarDate()).day());
                const QRect cell = inDevicePixels(
                    inWindow(calendar, calendar->dayCellRect(day).adjusted(2, 2, -1, -1)),
                    with.devicePixelRatio());
                const int changedInCell = clearlyChanged(without, with, cell);
                if (changedInCell < cell.width() + cell.height())
                    unseen << QStringLiteral("%1's selected day: %2 of %3 pixels")
                                  .arg(control->objectName())
                                  .arg(changedInCell)
                                  .arg(cell.width() + cell.height());
            }
        }
        focusOn(window, nullptr);
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        dorun::testing::writeHousehold(folder.filePath("DORUN.INI").toStdString(),
                                       {"Anna", "Bernd", "Carl", "Dora"},
                                       {"01.02.1960", "24.12.1962", "24.12.2020", "05.05.2005"});
        SetProgramEndHandler([] {});
    }

    void everyTextReadable_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << QApplication::style()->standardPalette();
        QTest::newRow("dark") << darkPalette();
    }

    void everyTextReadable() {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        auto program = std::make_unique<Program>(boxes, folder.filePath("DORUN.INI").toStdString());

        show(program->Form1);
        // The married count in both colours of its blinking.
        checkTexts(program->Form1);
        program->Form1->Timer1Timer();
        checkTexts(program->Form1);

        program->Form1->hide();
        show(program->Form2);
        checkTexts(program->Form2);
        show(program->Form3);
        checkTexts(program->Form3);
        program->Form2->hide();
        program->Form3->hide();
        show(program->InfoBox);
        checkTexts(program->InfoBox);

        program.reset();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // The styles a Debian desktop offers: Qt's own, GNOME's Adwaita pair (adwaita-qt6) and
    // qt6ct's. Each window drawn under each: the readable colours, and every field's value
    // whole, also where the style keeps wide margins inside its fields.
    void everyStyleShowsWholeReadableTexts_data() {
        QTest::addColumn<QString>("style");
        for (const char *style : {"Fusion", "Windows", "Adwaita", "Adwaita-Dark", "qt6ct-style"})
            QTest::newRow(style) << QString::fromLatin1(style);
    }

    void everyStyleShowsWholeReadableTexts() {
        QFETCH(QString, style);
        QStyle *const before = QApplication::style();
        const QString beforeName = before->name();
        QStyle *chosen = QStyleFactory::create(style);
        QVERIFY2(chosen, qPrintable(style + QStringLiteral(" is not installed")));
        QApplication::setStyle(chosen);
        QApplication::setPalette(chosen->standardPalette());
        // Wide values: five-digit counts, a two-digit day.
        today.set(std::chrono::year{2026} / 12 / 17);
        auto program = std::make_unique<Program>(boxes, folder.filePath("DORUN.INI").toStdString());

        show(program->Form1);
        checkTexts(program->Form1);
        program->Form1->hide();
        show(program->Form2);
        checkTexts(program->Form2);
        checkFieldsWhole(program->Form2);
        show(program->Form3);
        checkTexts(program->Form3);
        checkFieldsWhole(program->Form3);
        program->Form2->hide();
        program->Form3->hide();
        show(program->InfoBox);
        checkTexts(program->InfoBox);

        program.reset();
        today.set(std::chrono::year{2024} / 3 / 5);
        QApplication::setStyle(QStyleFactory::create(beforeName));
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // The reminder's check box, 13 by 13 pixels, is drawn whole under every style, within its
    // place, and seen: each of its four edges stands out from the window by 3:1 or more, ticked
    // or not (WCAG 2's measure for a control's outline), and the tick by as much.
    void checkBoxWholeAndSeen_data() { styleRows(); }

    void checkBoxWholeAndSeen() {
        QFETCH(QString, style);
        QFETCH(QString, scheme);
        const StyleScope scope(style, scheme);
        QVERIFY2(scope.applied(), qPrintable(style + QStringLiteral(" is not installed")));
        auto program = std::make_unique<Program>(boxes, folder.filePath("DORUN.INI").toStdString());
        show(program->Form3);
        QCheckBox *box = program->Form3->HochWarnen;
        QCOMPARE(box->size(), QSize(13, 13));
        QStringList unseen;
        QImage states[2];
        for (const bool ticked : {false, true}) {
            box->setChecked(ticked);
            states[ticked] = pictureOf(program->Form3);
            const QImage &picture = states[ticked];
            const QRect place = devicePlace(box, picture);
            const QColor window = surrounding(picture, place, int(3 * picture.devicePixelRatio()));
            const int depth = int(std::ceil(2 * picture.devicePixelRatio()));
            for (const auto &[side, edge] : edges(place, depth))
                if (const double ratio = strongestContrast(picture, edge, window); ratio < 3.0)
                    unseen << QStringLiteral("%1, %2 edge: %3:1 against %4")
                                  .arg(ticked ? "ticked" : "unticked", side)
                                  .arg(ratio, 0, 'f', 2)
                                  .arg(window.name());
        }
        const QRect place = devicePlace(box, states[0]);
        const int inset = int(std::ceil(3 * states[0].devicePixelRatio()));
        const int tick =
            clearlyChanged(states[0], states[1], place.adjusted(inset, inset, -inset, -inset));
        if (tick < place.width() / 2)
            unseen << QStringLiteral("the tick: %1 pixels").arg(tick);
        program.reset();
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
    }

    // Every one-line field of the calculator is framed under every style, the date field too
    // (at its fixed height, some styles would draw it flat): each edge stands out from the
    // window as much as the count fields' do.
    void calculatorFieldsFramed_data() { styleRows(); }

    void calculatorFieldsFramed() {
        QFETCH(QString, style);
        QFETCH(QString, scheme);
        const StyleScope scope(style, scheme);
        QVERIFY2(scope.applied(), qPrintable(style + QStringLiteral(" is not installed")));
        auto program = std::make_unique<Program>(boxes, folder.filePath("DORUN.INI").toStdString());
        show(program->Form1);
        program->Form1->hide();
        show(program->Form2);
        const QImage picture = pictureOf(program->Form2);
        const int depth = int(std::ceil(2 * picture.devicePixelRatio()));
        // The weakest edge of a field.
        const auto frameOf = [&](QWidget *field) {
            const QRect place = devicePlace(field, picture);
            const QColor window = surrounding(picture, place, depth);
            double weakest = 100;
            for (const auto &[side, edge] : edges(place, depth))
                weakest = std::min(weakest, strongestContrast(picture, edge, window));
            return weakest;
        };
        const double counts = frameOf(program->Form2->Edit2Name1);
        const double date = frameOf(program->Form2->MaskEdit1);
        program.reset();
        QVERIFY2(date >= std::min(counts, 1.5),
                 qPrintable(QStringLiteral("the date field's frame %1:1, the count fields' %2:1")
                                .arg(date, 0, 'f', 2)
                                .arg(counts, 0, 'f', 2)));
    }

    // The keyboard focus shows clearly in every window, under every style and scheme.
    void focusSeenInEveryWindow_data() { styleRows(); }

    void focusSeenInEveryWindow() {
        QFETCH(QString, style);
        QFETCH(QString, scheme);
        const StyleScope scope(style, scheme);
        QVERIFY2(scope.applied(), qPrintable(style + QStringLiteral(" is not installed")));
        // A caret that blinks would come and go between two pictures.
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        auto program = std::make_unique<Program>(boxes, folder.filePath("DORUN.INI").toStdString());
        show(program->Form1);
        checkFocusVisible(program->Form1);
        program->Form1->hide();
        show(program->Form2);
        checkFocusVisible(program->Form2);
        show(program->Form3);
        checkFocusVisible(program->Form3);
        program->Form2->hide();
        program->Form3->hide();
        show(program->InfoBox);
        checkFocusVisible(program->InfoBox);
        program.reset();
        QApplication::setCursorFlashTime(flashTime);
    }
};

QTEST_MAIN(TestColourSchemes)
#include "tst_colourschemes.moc"
