// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A window. Its design (caption, place, size, components) is plain data until the window is
// first shown; only then does it get its Qt widgets. The windows that are never shown cost
// almost nothing.

#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

#include "toolkit/component.h"
#include "toolkit/design.h"
#include "toolkit/secondclick.h"

class QCloseEvent;
class QWidget;
class TControl;
class TMainMenu;

class TForm : public TComponent {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    enum class TitleBar {
        Standard, // system menu, minimise, maximise and close boxes
        Bare,     // a title without any button: no close box, no system menu
    };

    // Modeless: visible, raised and activated. Shown by a mouse click, the window takes no
    // second click of that double-click: it would press whatever lies under the pointer in
    // the new window.
    void Show();
    void Hide();
    // Hides the window and raises OnClose. No close request is sent, so a close request always
    // means the window system asked.
    void Close();
    bool Visible() const;

    // Has a screen reader say text now, while the window is shown; nothing on screen changes.
    void Announce(const QString& text);

    // The window's class name, which is also its widget's object name.
    QString ClassName() const { return objectName_; }
    QString Caption() const { return caption_; }
    // The client area, the frame the layouts were drawn for taken off the outer size.
    QSize ClientSize() const;
    // Where the frame's top-left goes: the designed place, moved just enough for the designed
    // outer size to fit the screen's available area (it matters when the desktop scales).
    QPoint PlaceOnScreen() const;

    // The window's Qt widget, or null until it is first shown.
    QWidget* Widget() const { return widget_.get(); }
    // The widget the components stand on: below the menu bar, if there is one.
    QWidget* ClientWidget() const { return client_; }

    // The creation handler (FormCreate): raised once by the code that made the window (NewForm
    // below, or the application object), after construction and before it is first shown.
    TNotifyEvent OnCreate;
    void RaiseCreate();
    // Called when the window system asks the window to close; unset, the window is hidden and
    // closed, as the platform does by default.
    TNotifyEvent OnCloseRequest;
    // Called once the window has closed, by Close() or by the window system; the application
    // has its main window's close end the event loop.
    TNotifyEvent OnClose;

protected:
    void SetDesign(const QString& objectName, const QString& caption, QPoint position,
                   QSize outerSize, TitleBar titleBar = TitleBar::Standard);
    void SetMenu(TMainMenu* menu) { menu_ = menu; }
    // Focus moves by Tab in this order; controls not listed follow in creation order.
    void SetTabOrder(std::vector<TControl*> order) { tabOrder_ = std::move(order); }
    // What a screen reader says of the window after its title, before the focused control.
    void SetAccessibleDescription(const QString& description) {
        accessibleDescription_ = description;
    }

private:
    friend class TControl;
    friend class FormWidget;
    void addControl(TControl* control) { controls_.push_back(control); }
    void materialize();
    void closeRequested(QCloseEvent* event);
    void activated();

    QString objectName_;
    QString caption_;
    QPoint position_;
    QSize size_;
    TitleBar titleBar_ = TitleBar::Standard;
    QString accessibleDescription_;
    TMainMenu* menu_ = nullptr;
    std::vector<TControl*> controls_;
    std::vector<TControl*> tabOrder_;
    std::unique_ptr<QWidget> widget_;
    QWidget* client_ = nullptr;
    bool created_ = false;
    SecondClickGuard clickGuard_;
    bool opening_ = false; // shown, and not yet active since
};

// Makes a window of class F owned by owner and raises its creation event.
template <class F> F* NewForm(TComponent* owner) {
    F* form = new F(owner);
    form->RaiseCreate();
    return form;
}
