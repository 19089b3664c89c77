// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The components a window places on itself: edit field, push button, label, group box, and the
// timer. Each keeps its design name, which becomes its Qt object name when the window is first
// shown; until then a component is its data alone.

#include <QFont>
#include <QRect>
#include <QString>

#include <memory>

#include "toolkit/component.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;
class SecondClickGuard;
class TForm;
class TGroupBox;

class TControl : public TComponent {
public:
    // The control's Qt widget, or null until its window is first shown.
    QWidget* Widget() const { return widget_; }

    // Whether Tab stops here; a control that is no tab stop still takes focus by mouse.
    void SetTabStop(bool tabStop);
    virtual bool TakesFocus() const { return false; }

    // For screen readers. A label's text is its accessible name already: give a label a
    // description, never a name, or its text is hidden.
    void SetAccessibleName(const QString& name);
    void SetAccessibleDescription(const QString& description);

protected:
    TControl(TForm& form, const QString& name, QRect bounds, TGroupBox* container);
    virtual QWidget* create(QWidget* parent) = 0;
    SecondClickGuard& clickGuard() const;

private:
    friend class TForm;
    void materialize();

    TForm& form_;
    TGroupBox* container_;
    QString name_;
    QRect bounds_;
    bool tabStop_ = true;
    QString accessibleName_;
    QString accessibleDescription_;
    QWidget* widget_ = nullptr; // owned by the window's widget tree
};

// A single-line edit field without length limit. A text set here shows from its start.
class TEdit : public TControl {
public:
    TEdit(TForm& form, const QString& name, QRect bounds, TGroupBox* container = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    bool TakesFocus() const override { return true; }

private:
    QWidget* create(QWidget* parent) override;
    QLineEdit* edit() const;
    QString text_;
};

class TButton : public TControl {
public:
    TButton(TForm& form, const QString& name, QRect bounds, const QString& caption,
            TGroupBox* container = nullptr);

    QString Caption() const { return caption_; }
    bool TakesFocus() const override { return true; }
    // Presses the button as a mouse click would.
    void Click();

    // Runs only while the button's window is shown: a key press queued for a window that has
    // just been hidden clicks nothing.
    TNotifyEvent OnClick;

private:
    QWidget* create(QWidget* parent) override;
    QString caption_;
};

// A label that sizes itself to its text, growing to the right from its left edge.
class TLabel : public TControl {
public:
    TLabel(TForm& form, const QString& name, QPoint position, const QString& caption = {},
           TGroupBox* container = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // A font of its own: the window's face at this pixel height, bold or not.
    void SetFont(int pixelHeight, bool bold);
    // The label's size on screen, or an empty size until its window is first shown.
    QSize Size() const;

private:
    QWidget* create(QWidget* parent) override;
    QLabel* label() const;
    QString caption_;
    int pixelHeight_ = 0; // 0: the window's font
    bool bold_ = false;
};

class TGroupBox : public TControl {
public:
    TGroupBox(TForm& form, const QString& name, QRect bounds, const QString& caption);

private:
    QWidget* create(QWidget* parent) override;
    QString caption_;
};

// Calls OnTimer every intervalMs on the GUI thread, from its creation on, shown or not.
class TTimer : public TComponent {
public:
    TTimer(TForm& form, const QString& name, int intervalMs = 1000);
    ~TTimer() override;

    TNotifyEvent OnTimer;
    // The Qt timer, for tests that need to see or drive it.
    QTimer* Timer() const { return timer_.get(); }

private:
    std::unique_ptr<QTimer> timer_;
};
