// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor any Qt Widgets program pays: one window with one label, ended by Escape.
// bench/startup.py starts it side by side with dorun.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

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

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    MinimalWindow window;
    window.resize(250, 298);
    window.show();
    return QApplication::exec();
}
