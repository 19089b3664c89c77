// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The application object: it owns the windows created at start-up, the first of which is the
// main window, and runs the event loop until the main window is closed.

#include <QString>

#include "toolkit/component.h"
#include "toolkit/form.h"

class TApplication : public TComponent {
public:
    TApplication();

    // Creates the Qt application (with no arguments for it to read) unless one exists, and
    // gives it the look the layouts were drawn for: Fusion, the design font, German texts.
    void Initialize();

    // The program's name on the desktop (WM_CLASS and task bar); no caption shows it. Every
    // window shown later carries it as its icon name, which task bars show instead of the
    // caption. It is the process's: an empty title gives back Qt's default name (the
    // executable's) and windows without an icon name.
    void SetTitle(const QString& title);

    // Creates a window owned by the application into ref, then raises its creation event, so
    // that its creation handler finds it there. The first becomes the main window, whose
    // close ends the event loop.
    template <class F> void CreateForm(F*& ref) {
        ref = new F(this);
        if (!mainForm_) {
            mainForm_ = ref;
            ref->OnClose = [this] { Terminate(); };
        }
        ref->RaiseCreate();
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main window and dispatches events until Terminate().
    void Run();
    void Terminate();

protected:
    void OwnedRemoved(TComponent* component) override {
        if (component == mainForm_)
            mainForm_ = nullptr;
    }

private:
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* const Application;
