// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One whole tournament, scripted in-process, for the memory check (bench/memcheck.py):
//
//   tournament_run N      N = 4, 6, ..., 16
//
// Starts as the program does, opens the registration window for N from the selection window,
// types the names key by key, confirms, presses every round button and then "Beenden", which
// ends the process through the program halt with exit code 0. A step that goes wrong ends it
// with the code below instead. Runs on the offscreen platform unless QT_QPA_PLATFORM is set.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/players.h"
#include "core/berger.h"
#include "core/nameslots.h"
#include "forms/auswahl1.h"
#include "forms/pairingwindow.h"
#include "forms/registrationwindow.h"
#include "shell/halt.h"
#include "tests/gui/guitest.h"
#include "tests/gui/walk.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"

namespace {

enum Failure {
    kUsage = 2,
    kNotShown = 3,
    kWrongContents = 4,
    kDidNotEnd = 5,
};

[[noreturn]] void fail(Failure code, const char* what) {
    std::fprintf(stderr, "tournament_run: %s\n", what);
    std::fflush(stderr);
    std::_Exit(code);
}

// Dispatches events until the window is exposed; a run under valgrind is slow, hence the
// generous limit.
void waitShown(TForm& form, const char* what) {
    if (!form.Visible() || !QTest::qWaitForWindowExposed(form.Widget(), 60000))
        fail(kNotShown, what);
    QCoreApplication::processEvents();
}

void play(int n) {
    using guitest::Press;
    waitShown(*Auswahl, "the selection window was not shown");
    auto* registration = guitest::openRange(n, Press::Mouse);
    QCoreApplication::processEvents();
    if (!registration)
        fail(kNotShown, "no registration window for the group size");
    waitShown(*registration, "the registration window was not shown");

    if (!guitest::fillNames(*registration, PlayerName, guitest::Fill::Typed))
        fail(kWrongContents, "a typed name did not arrive");

    auto* pairing = guitest::confirmNames(*registration, Press::Mouse);
    QCoreApplication::processEvents();
    if (!pairing)
        fail(kNotShown, "confirming did not open the pairing window");
    waitShown(*pairing, "the pairing window was not shown");

    for (int round = 1; round < n; ++round) {
        if (!guitest::pressRound(*pairing, round, Press::Mouse))
            fail(kWrongContents, "a round press did not show its round");
        QCoreApplication::processEvents();
        const std::vector<Board> boards = BergerSchedule(n, round);
        for (std::size_t b = 0; b < boards.size(); ++b) {
            const int field = 2 * int(b) + 1;
            if (pairing->BoardField(field)->Text() != PlayerName(boards[b].White) ||
                pairing->BoardField(field + 1)->Text() != PlayerName(boards[b].Black))
                fail(kWrongContents, "a round shows the wrong pairings");
        }
    }

    guitest::press(pairing->Button(n), Press::Mouse); // "Beenden": the halt ends the process here
    fail(kDidNotEnd, "\"Beenden\" did not end the program");
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc == 2 ? std::atoi(argv[1]) : 0;
    if (!isGroupSize(n)) {
        std::fprintf(stderr, "usage: tournament_run N   (N = 4, 6, ..., 16)\n");
        return kUsage;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    RunProgram([n] { QTimer::singleShot(0, qApp, [n] { play(n); }); });
}
