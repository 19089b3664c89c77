// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The application object: it owns the windows created at start-up, the first of which is the
// main window, and runs the event loop until the main window is closed.

#include <QString>

#include "component.h"

class TForm;

class TApplication : public TComponent {
public:
    TApplication();

    // Creates the Qt application (with no arguments for it to read) unless one exists, and
    // gives it the look the layouts were drawn for: Fusion, the design font, German texts.
    void Initialize();

    // The program's name on the desktop (WM_CLASS and task bar); no caption shows it. Every
    // window carries it as its icon name, which task bars show instead of the caption.
    void SetTitle(const QString& title);
    QString Title() const { return title_; }

    // Creates a window owned by the application into ref; the first becomes the main window.
    template <class F> void CreateForm(F*& ref) {
        ref = new F(this);
        if (!mainForm_)
            mainForm_ = ref;
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main window and dispatches events until Terminate().
    void Run();
    void Terminate();

private:
    friend class TForm;
    void formDestroyed(TForm* form) {
        if (form == mainForm_)
            mainForm_ = nullptr;
    }

    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    QString title_;
};

extern TApplication* const Application;

// Look and language shared by the program and the in-process tests: Fusion style, the design
// font "MS Sans Serif" (mapped to a metric match), Qt's own German texts.
void SetUpLookAndLanguage();

// The window font: "MS Sans Serif", 11 px.
inline constexpr const char* kDesignFontFamily = "MS Sans Serif";
inline constexpr int kDesignFontPixels = 11;
// Headings: the same face, bold, 19 px (14 pt at 96 dpi).
inline constexpr int kHeadingFontPixels = 19;
