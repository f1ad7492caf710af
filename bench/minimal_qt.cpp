// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor any Qt Widgets program pays: one window with one label, ended by Escape.
// bench/startup.py starts it side by side with dorun. With --fonts the window also shows a
// word in each of the four fonts of dorun's main window: the floor of a window of that design.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <cstring>

namespace {

class MinimalWindow : public QLabel {
  public:
    MinimalWindow() : QLabel("Dorun") { setWindowTitle("Minimal"); }

  protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Escape)
            close();
    }
};

// Arial bold in 12, 16 and 25 pixels and regular in 15, as dorun's main window has them.
void addDesignFonts(QWidget *window) {
    struct Design {
        int pixels;
        bool bold;
    };
    int top = 40;
    for (Design design :
         {Design{12, true}, Design{16, true}, Design{25, true}, Design{15, false}}) {
        auto *label = new QLabel(QStringLiteral("Tage"), window);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(design.pixels);
        font.setBold(design.bold);
        label->setFont(font);
        label->setGeometry(10, top, 200, 40);
        top += 50;
    }
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    MinimalWindow window;
    window.resize(250, 298);
    if (argc > 1 && std::strcmp(argv[1], "--fonts") == 0)
        addDesignFonts(&window);
    window.show();
    return QApplication::exec();
}
