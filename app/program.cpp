// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's whole start-up, its event loop and its end, for the entry and for the drivers
// of tests and benchmarks, so that they all run the same sequence.

#include "app/program.h"

#include "app/startup.h"
#include "shell/halt.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"

void RunProgram(const std::function<void()>& afterStart) {
    InstallSignalHalt();
    Desktop::Prepare();
    Application->Initialize();
    Desktop::Started();
    ListenForSignals();
    HaltWithTheDesktop();
    Application->SetTitle(QStringLiteral("Tavorin"));
    CreateStartupWindows();
    if (afterStart)
        afterStart();
    Application->Run();
    ProgramHalt();
}
