// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws an SVG picture into a PNG of the given size, for the hicolor icon theme; or, for an
// output name ending in ".argb32", into the bare pixels (premultiplied ARGB, 32 bits each, row
// by row) that the program copies into an image at start-up without decoding anything.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[]) {
    if (argc != 4) {
        std::fputs("usage: render_icon <picture.svg> <size> <out.png|out.argb32>\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    const int size = std::atoi(argv[2]);
    if (!renderer.isValid() || size <= 0) {
        std::fprintf(stderr, "render_icon: cannot draw %s at size %s\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    const QString out = QString::fromLocal8Bit(argv[3]);
    bool written = false;
    if (out.endsWith(QLatin1String(".argb32"))) {
        QFile file(out);
        written = file.open(QIODevice::WriteOnly) &&
                  file.write(reinterpret_cast<const char *>(image.constBits()),
                             image.sizeInBytes()) == image.sizeInBytes();
    } else {
        written = image.save(out, "PNG");
    }
    if (!written) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
