// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Build tool: the raw pixels (RGBA, 8 bits each, row by row) of a window icon, from its PNG.
// The program reads them where they lie in its resources, with no image reader at start-up;
// made at build time, so that the tree stores the picture once, as PNG.
//   iconpixels IN.png OUT.rgba

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: iconpixels IN.png OUT.rgba\n", stderr);
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1]), "PNG");
    if (image.isNull()) {
        std::fprintf(stderr, "iconpixels: cannot read %s as PNG\n", argv[1]);
        return 1;
    }
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "iconpixels: cannot write %s\n", argv[2]);
        return 1;
    }
    const qsizetype row = qsizetype(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y) {
        if (out.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), row) != row) {
            std::fprintf(stderr, "iconpixels: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return out.flush() ? 0 : 1;
}
