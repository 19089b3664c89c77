// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up floor: the least a Qt Widgets program can show, one empty window. What the program
// costs beyond this is ours to explain; below it nothing is to be had.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    // The start-up probe waits for a window of this title.
    window.setWindowTitle(QStringLiteral("Auswahl"));
    window.move(200, 108);
    window.resize(536, 348);
    window.show();
    return app.exec();
}
