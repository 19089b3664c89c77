// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

#include "accessibility.h"
#include "application.h"
#include "controls.h"
#include "menus.h"
#include "shaping.h"

class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* form, Qt::WindowFlags flags)
        : QWidget(nullptr, flags)
        , form_(form) {}

protected:
    void closeEvent(QCloseEvent* event) override { form_->closeRequested(event); }

private:
    TForm* form_;
};

TForm::TForm(TComponent* owner)
    : TComponent(owner) {}

TForm::~TForm() {
    // Owned windows and controls first: the controls only point into the widget tree.
    DestroyComponents();
    controls_.clear();
    Application->formDestroyed(this);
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

void TForm::materialize() {
    if (widget_)
        return;
    Qt::WindowFlags flags = Qt::Window;
    if (titleBar_ == TitleBar::Bare)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    widget_ = std::make_unique<FormWidget>(this, flags);
    widget_->setObjectName(objectName_);
    widget_->setWindowTitle(caption_);
    MarkAsWindow(widget_.get());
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
    widget_->move(position_);
    widget_->resize(ClientSize());
}

void TForm::Show() {
    materialize();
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
    if (Application->MainForm() == this)
        Application->Terminate();
}

void TForm::Announce(const QString& text) {
    if (Visible())
        ::Announce(widget_.get(), text);
}

bool TForm::Visible() const {
    return widget_ && widget_->isVisible();
}

void TForm::closeRequested(QCloseEvent* event) {
    if (Application->MainForm() == this) {
        event->accept();
        Application->Terminate();
    } else if (OnCloseRequest) {
        event->ignore();
        OnCloseRequest();
    } else {
        event->accept();
    }
}
