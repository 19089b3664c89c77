// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up floor: the selection window exactly as the user sees it at start-up, written in plain
// Qt with nothing else created. The program shows the same, so any gap to this floor is the
// price of its own machinery (the hidden windows, the toolkit, the name slots).

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <array>
#include <ctime>

namespace {

QString now(const char* pattern) {
    const std::time_t t = std::time(nullptr);
    std::tm local = {};
    localtime_r(&t, &local);
    std::array<char, 128> buffer{};
    const std::size_t n = std::strftime(buffer.data(), buffer.size(), pattern, &local);
    return QString::fromLocal8Bit(buffer.data(), qsizetype(n));
}

QLabel* clockLabel(QWidget* parent, int left, const char* pattern, const QString& description) {
    auto* label = new QLabel(now(pattern), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleDescription(description);
    label->move(left, 320);
    label->adjustSize();
    return label;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavorin"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    // As the program does for its windows: Latin texts need no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    QApplication::setFont(font);
    QTranslator translator;
    if (translator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);

    QWidget window;
    window.setObjectName(QStringLiteral("TAuswahl"));
    window.setWindowTitle(QStringLiteral("Auswahl"));

    auto* box = new QGroupBox(QStringLiteral("Anzahl der Spieler"), &window);
    box->setGeometry(120, 32, 185, 249);
    const char* const ranges[] = {"3 bis 4 Spieler",  "5 bis 6 Spieler",   "7 bis 8 Spieler",
                                  "9 bis 10 Spieler", "11 bis 12 Spieler", "13 bis 14 Spieler",
                                  "15 bis 16 Spieler"};
    int top = 24;
    for (const char* range : ranges) {
        auto* button = new QPushButton(QString::fromLatin1(range), box);
        button->setGeometry(8, top, 169, 25);
        top += 32;
    }

    clockLabel(&window, 344, "%x", QStringLiteral("Datum"));
    QLabel* time = clockLabel(&window, 440, "%X", QStringLiteral("Uhrzeit"));
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, time, [time] {
        time->setText(now("%X"));
        time->adjustSize();
    });
    clock.start(1000);

    window.move(200, 108);
    window.resize(536, 348);
    window.show();
    return app.exec();
}
