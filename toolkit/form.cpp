// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "toolkit/accessibility.h"
#include "toolkit/controls.h"
#include "toolkit/desktop.h"
#include "toolkit/menus.h"
#include "toolkit/shaping.h"

class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* form, Qt::WindowFlags flags)
        : QWidget(nullptr, flags)
        , form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == windowHandle() && form_->clickGuard_.Drop(event);
    }

    // The press of the mouse click that a button of some window handles now, if any.
    static std::optional<SecondClickGuard::Press> ClickInProgress() {
        for (const QWidget* widget : QApplication::topLevelWidgets())
            if (const auto* window = dynamic_cast<const FormWidget*>(widget))
                if (const auto& press = window->form_->clickGuard_.ClickInProgress())
                    return press;
        return std::nullopt;
    }

protected:
    void closeEvent(QCloseEvent* event) override { form_->closeRequested(event); }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::ActivationChange && isActiveWindow())
            form_->activated();
        QWidget::changeEvent(event);
    }

private:
    TForm* form_;
};

TForm::TForm(TComponent* owner)
    : TComponent(owner) {}

TForm::~TForm() {
    // Owned windows and controls first: the controls only point into the widget tree.
    DestroyComponentsSilently();
    controls_.clear();
}

void TForm::RaiseCreate() {
    if (created_)
        return;
    created_ = true;
    if (OnCreate)
        OnCreate();
}

void TForm::SetDesign(const QString& objectName, const QString& caption, QPoint position,
                      QSize outerSize, TitleBar titleBar) {
    objectName_ = objectName;
    caption_ = caption;
    position_ = position;
    size_ = outerSize;
    titleBar_ = titleBar;
}

QSize TForm::ClientSize() const {
    return size_ - QSize(kDesignFrameWidth, kDesignFrameHeight);
}

QPoint TForm::PlaceOnScreen() const {
    const QScreen* screen = QGuiApplication::screenAt(position_);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return position_;
    const QRect area = screen->availableGeometry();
    // Left and top win where the window is larger than the area: the title bar stays reachable.
    const int x = std::max(area.left(), std::min(position_.x(), area.right() + 1 - size_.width()));
    const int y = std::max(area.top(), std::min(position_.y(), area.bottom() + 1 - size_.height()));
    return {x, y};
}

void TForm::materialize() {
    if (widget_)
        return;
    Qt::WindowFlags flags = Qt::Window;
    if (titleBar_ == TitleBar::Bare)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    widget_ = std::make_unique<FormWidget>(this, flags);
    // Marked first: Qt 6.8 makes and keeps the accessible interface on setWindowTitle, so the
    // factory must already see the mark.
    MarkAsWindow(widget_.get());
    widget_->setObjectName(objectName_);
    widget_->setWindowTitle(caption_);
    if (!accessibleDescription_.isEmpty())
        widget_->setAccessibleDescription(accessibleDescription_);
    ShapeOnlyIfNeeded(widget_.get(), QString()); // the window's own texts need no shaping

    client_ = widget_.get();
    if (menu_) {
        auto* layout = new QVBoxLayout(widget_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setMenuBar(menu_->createMenuBar(widget_.get()));
        client_ = new QWidget(widget_.get());
        layout->addWidget(client_);
    }

    for (TControl* control : controls_)
        control->materialize();

    std::vector<TControl*> chain = tabOrder_;
    for (TControl* control : controls_)
        if (control->TakesFocus() && std::find(chain.begin(), chain.end(), control) == chain.end())
            chain.push_back(control);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1]->Widget(), chain[i]->Widget());

    // move() places the outer frame; resize() sets the client area.
    widget_->move(PlaceOnScreen());
    widget_->resize(ClientSize());

    Desktop::SetUpWindow(widget_.get());
    widget_->windowHandle()->installEventFilter(widget_.get());
}

void TForm::Show() {
    materialize();
    clickGuard_.Shown(FormWidget::ClickInProgress());
    opening_ = true;
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void TForm::Hide() {
    if (widget_)
        widget_->hide();
}

void TForm::Close() {
    Hide();
    if (OnClose)
        OnClose();
}

void TForm::activated() {
    if (!opening_)
        return;
    opening_ = false;
    // Qt 6.4 is Debian 12's, with Orca 43, which says a window's description and its focused
    // control's as the window opens; Orca 48 and 51 each leave out some of it.
    if (!HasAnnouncementEvents())
        return;
    // After the activation, which Qt reports first.
    QMetaObject::invokeMethod(
        widget_.get(),
        [this] {
            // Orca 51 never says a window's description, Orca 48 not when it learns of the
            // window from the key that opened it: both speak an announcement.
            Announce(accessibleDescription_);
            // Orca 48 then leaves out the focused control's description too: it says a
            // notification that shows, which Orca 51, which says the description, passes over.
            QWidget* focus = QApplication::focusWidget();
            if (focus && focus->window() == widget_.get() &&
                !focus->accessibleDescription().isEmpty())
                ShowNotification(widget_.get(), focus->accessibleDescription());
        },
        Qt::QueuedConnection);
}

void TForm::Announce(const QString& text) {
    if (Visible() && !text.isEmpty())
        ::Announce(widget_.get(), text);
}

bool TForm::Visible() const {
    return widget_ && widget_->isVisible();
}

void TForm::closeRequested(QCloseEvent* event) {
    if (OnCloseRequest) {
        event->ignore();
        OnCloseRequest();
        return;
    }
    event->accept(); // Qt hides the window once this returns
    if (OnClose)
        OnClose();
}
