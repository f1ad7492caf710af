// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// What Qt alone costs for dorun's four windows: each window's form, built with Qt's own widget
// classes in place of dorun's controls (same places, sizes, fonts and texts), nothing of
// dorun's code. The forms' character heights in pixels are applied, and the labels of the
// first window that size themselves are sized to their texts, as the design asks. A window
// with text fields is built in the font most of them end in, so that a field does not load
// fonts it never shows. The four are built in dorun's order, then the first is shown; Escape
// ends. The design's timers run as in dorun: the married count changes its colour every 2 s,
// the two hearts of the first window and the four faces of the info window change places
// every second; so the idle cost of the design is Qt's too.
// bench/startup.py starts it beside dorun and the minimal program: dorun's cost above this
// floor is its own, this floor's cost above the minimal program is Qt's for these windows.
#include "ui_Berechng.h"
#include "ui_Einstell.h"
#include "ui_Info.h"
#include "ui_Main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>

#include <functional>

namespace {

class FirstWindow : public QWidget {
  protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Escape)
            close();
    }
};

// The forms keep a character height in pixels as a property of the control.
void applyPixelSizes(QWidget *window) {
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (const QVariant pixels = control->property("fontPixelSize"); pixels.isValid()) {
            QFont font = control->font();
            font.setPixelSize(pixels.toInt());
            control->setFont(font);
        }
    }
}

void sizeLabelsToTexts(QWidget *window) {
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->property("autoSize").toBool())
            control->resize(control->sizeHint());
    }
}

QFont arial(int pixels, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

template <typename Form> struct Window {
    Form form;
    QWidget widget;
    explicit Window(const QFont &buildFont) {
        widget.setFont(buildFont);
        form.setupUi(&widget);
        applyPixelSizes(&widget);
        widget.setFont(QFont());
    }
};

void everyMilliseconds(int interval, QObject *owner, const std::function<void()> &tick) {
    auto *timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, tick);
    timer->start(interval);
}

void swapVisibility(std::initializer_list<QWidget *> pictures) {
    for (QWidget *picture : pictures)
        picture->setHidden(!picture->isHidden());
}

void runDesignedTimers(Ui::TForm1 &main, Ui::TInfoBox &info, QWidget *mainWindow) {
    QPixmap heart(32, 32);
    heart.fill(Qt::red);
    for (QLabel *picture :
         {main.Image1, main.Image2, info.Image1, info.Image2, info.Image3, info.Image4})
        picture->setPixmap(heart);
    everyMilliseconds(2000, mainWindow, [count = main.TageHochzeit, grey = true]() mutable {
        grey = !grey;
        QPalette palette = count->palette();
        palette.setColor(QPalette::WindowText, grey ? Qt::gray : Qt::red);
        count->setPalette(palette);
    });
    everyMilliseconds(1000, mainWindow, [&main] { swapVisibility({main.Image2, main.Image1}); });
    everyMilliseconds(1000, mainWindow, [&info] {
        swapVisibility({info.Image1, info.Image2, info.Image3, info.Image4});
    });
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    FirstWindow main;
    Ui::TForm1 mainForm;
    mainForm.setupUi(&main);
    applyPixelSizes(&main);
    Window<Ui::TForm2> calculator(arial(12, true));
    Window<Ui::TForm3> settings(arial(12, true));
    Window<Ui::TInfoBox> info(arial(11, false));
    runDesignedTimers(mainForm, info.form, &main);
    sizeLabelsToTexts(&main);
    main.show();
    return QApplication::exec();
}
