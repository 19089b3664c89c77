// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/controls.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <xcb/xcb.h>

#include "toolkit/accessibility.h"
#include "toolkit/form.h"
#include "toolkit/shaping.h"

namespace {

// What the clipboard (or the X selection) holds as text, for a paste. Qt waits 5 s for each
// answer of its owner, and would ask one that never answers (a program stopped after it copied)
// once per format it tries: here the owner of a copy is asked once for its formats and once for
// the text, and one that gave nothing is not asked again until the selection changes hands.
// An answer that comes after Qt stopped waiting is taken all the same: late gets it as it
// comes, and every later paste of that copy at once.
QString clipboardText(QClipboard::Mode mode, std::function<void(const QString&)> late = {});

// The text that data offers (a clipboard's, a drop's), read from its owner with one request
// for the list of formats, where the owner has to be asked for it, and one for the text.
QString offeredText(const QMimeData* data);

// Return presses the focused button too, as Space does: no button is a default button, so
// Return can mean nothing else.
class PushButton : public QPushButton {
public:
    PushButton(SecondClickGuard& guard, const QString& caption, QWidget* parent)
        : QPushButton(caption, parent)
        , guard_(guard) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            !event->isAutoRepeat()) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }

    // A window the click shows learns of its press, to take no second click of it.
    void mousePressEvent(QMouseEvent* event) override {
        press_ = {event->timestamp(), event->globalPosition()};
        QPushButton::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const SecondClickGuard::Clicking click(guard_, press_);
        QPushButton::mouseReleaseEvent(event);
    }

private:
    SecondClickGuard& guard_; // the window's
    SecondClickGuard::Press press_{};
};

// Alt+letter types nothing, as in an edit field of the platform the windows were designed on:
// Qt would insert the letter. The key goes on to the window, so menus' access keys still work.
// AltGr is no Alt: X11 reports it as the group switch, and Ctrl+Alt stands for it elsewhere.
// A paste (a key, the middle button, the context menu) asks the clipboard's owner once (see
// clipboardText), a drop its source.
class LineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier) &&
            !event->text().isEmpty()) {
            event->ignore();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            if (!isReadOnly())
                pasteText(clipboardText(pastesSelection(event) ? QClipboard::Selection
                                                               : QClipboard::Clipboard,
                                        pasteWhenItComes()));
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    // The middle button pastes the X selection.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::MiddleButton && !isReadOnly() &&
            QGuiApplication::clipboard()->supportsSelection()) {
            deselect();
            pasteText(clipboardText(QClipboard::Selection, pasteWhenItComes()));
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    // Qt's drop asks the source for the text once per format it tries, waiting 5 s each time
    // for one that never answers. Qt's drop gets the text read with one request instead.
    void dropEvent(QDropEvent* event) override {
        QMimeData text;
        if (const QString offered = offeredText(event->mimeData()); !offered.isEmpty())
            text.setText(offered);
        QDropEvent drop(event->position(), event->possibleActions(), &text, event->buttons(),
                        event->modifiers());
        QLineEdit::dropEvent(&drop);
        event->setDropAction(drop.dropAction());
        event->setAccepted(drop.isAccepted());
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = editMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

public:
    void pasteText(const QString& text);

private:
    // For a paste whose text comes late: pasted if the field still has the keyboard.
    std::function<void(const QString&)> pasteWhenItComes();
    void endUndoStep();
    static bool pastesSelection(const QKeyEvent* event);
    QMenu* editMenu();
    QString shortcutShown(QKeySequence::StandardKey key) const;
};

std::function<void(const QString&)> LineEdit::pasteWhenItComes() {
    return [field = QPointer<LineEdit>(this)](const QString& text) {
        if (field && field->hasFocus() && !field->isReadOnly())
            field->pasteText(text);
    };
}

// Qt's paste, with the text read here: a step of undo of its own, apart from the typing before
// and after it, and nothing at all without a text or a selection to replace. insert() alone
// would join the typing's step, and one undo would take back the name typed before the paste.
void LineEdit::pasteText(const QString& text) {
    if (text.isEmpty() && !hasSelectedText())
        return;
    endUndoStep();
    insert(text);
    endUndoStep();
}

// Qt's line control ends a step of undo when the caret moves, and when the field is cleared:
// the caret away and back leaves the text, the caret and the selection as they were, and so
// does clearing a field that is empty. insert() ends the step itself when it replaces a
// selection.
void LineEdit::endUndoStep() {
    if (hasSelectedText())
        return;
    if (text().isEmpty()) {
        clear();
        return;
    }
    const int at = cursorPosition();
    const QSignalBlocker quiet(this); // the caret's moves on the way are no news
    setCursorPosition(at > 0 ? at - 1 : at + 1);
    setCursorPosition(at);
}

// Qt's X11 key scheme, which the program's desktop-blind theme has, pastes the X selection
// with Ctrl+Shift+Insert. GNOME's and KDE's schemes, which bind that key alike, also give
// "Replace" a key, which the X11 scheme does not.
bool LineEdit::pastesSelection(const QKeyEvent* event) {
    return event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
           event->key() == Qt::Key_Insert &&
           QKeySequence::keyBindings(QKeySequence::Replace).isEmpty();
}

// Qt's standard menu of a line edit, item for item as Qt 6.4 to 6.11 make it, but for how
// "Einfügen" learns whether there is something to paste: Qt's asks the clipboard's owner for
// its text just to enable it, and once more when it is chosen, each time three times over when
// the owner never answers. Here the owner is asked once, and "Einfügen" pastes that text unless
// another program copies meanwhile. Qt adds a submenu of Unicode control characters only where
// the platform uses right-to-left extensions, which X11 never does.
QMenu* LineEdit::editMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const auto add = [&](const char* text, QKeySequence::StandardKey key, const char* name,
                         const char* icon, bool enabled) {
        QAction* action = menu->addAction(QLineEdit::tr(text) + shortcutShown(key));
        action->setEnabled(enabled);
        action->setObjectName(QLatin1String(name));
        if (const QIcon themed = QIcon::fromTheme(QLatin1String(icon)); !themed.isNull())
            action->setIcon(themed);
        return action;
    };
    const bool editable = !isReadOnly();
    const bool copyable = hasSelectedText() && echoMode() == QLineEdit::Normal;
    if (editable) {
        connect(add("&Undo", QKeySequence::Undo, "edit-undo", "edit-undo", isUndoAvailable()),
                &QAction::triggered, this, &QLineEdit::undo);
        connect(add("&Redo", QKeySequence::Redo, "edit-redo", "edit-redo", isRedoAvailable()),
                &QAction::triggered, this, &QLineEdit::redo);
        menu->addSeparator();
        connect(add("Cu&t", QKeySequence::Cut, "edit-cut", "edit-cut", copyable),
                &QAction::triggered, this, &QLineEdit::cut);
    }
    connect(add("&Copy", QKeySequence::Copy, "edit-copy", "edit-copy", copyable),
            &QAction::triggered, this, &QLineEdit::copy);
    if (editable) {
        QAction* paste = add("&Paste", QKeySequence::Paste, "edit-paste", "edit-paste", false);
        // A text that comes late makes "Einfügen" paste it, as a copy anew does.
        const QString offered =
            clipboardText(QClipboard::Clipboard, [item = QPointer<QAction>(paste)](const QString&) {
                if (item) {
                    item->setEnabled(true);
                    item->setData(true);
                }
            });
        paste->setEnabled(!offered.isEmpty());
        connect(QGuiApplication::clipboard(), &QClipboard::changed, paste,
                [paste](QClipboard::Mode mode) {
                    if (mode == QClipboard::Clipboard)
                        paste->setData(true); // copied anew
                });
        connect(paste, &QAction::triggered, this, [this, paste, offered] {
            pasteText(paste->data().isValid()
                          ? clipboardText(QClipboard::Clipboard, pasteWhenItComes())
                          : offered);
        });
        QAction* erase = add("Delete", QKeySequence::UnknownKey, "edit-delete", "edit-delete",
                             !text().isEmpty() && hasSelectedText());
        // Qt's own deletion of the selection, which ends its step of undo; del() would not.
        const QObjectList parts = children();
        const auto control = std::find_if(parts.begin(), parts.end(), [](const QObject* part) {
            return part->inherits("QWidgetLineControl");
        });
        if (control == parts.end() ||
            !connect(erase, SIGNAL(triggered()), *control, SLOT(_q_deleteSelected())))
            connect(erase, &QAction::triggered, this, &QLineEdit::del);
    }
    if (!menu->isEmpty())
        menu->addSeparator();
    const bool allSelected = selectionStart() == 0 && selectionLength() == text().size();
    connect(add("Select All", QKeySequence::SelectAll, "select-all", "edit-select-all",
                !text().isEmpty() && !allSelected),
            &QAction::triggered, this, &QLineEdit::selectAll);
    return menu;
}

// After an item's text, the shortcut that does the same in the field, as Qt's standard menu
// shows it: none where an enabled action of the window has the key, which then takes it.
QString LineEdit::shortcutShown(QKeySequence::StandardKey key) const {
    const QKeySequence sequence(key);
    if (key == QKeySequence::UnknownKey ||
        QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        return {};
    for (const QAction* action : window()->findChildren<QAction*>())
        if (action->isEnabled() && action->shortcuts().contains(sequence))
            return {};
    return u'\t' + sequence.toString(QKeySequence::NativeText);
}

// The X11 platform's answers to Qt's requests for a selection's text that come after Qt's wait.
// Qt takes the answers it waits for from its queue itself; one that comes later reaches the
// event filters, and Qt drops it.
class LateAnswers : public QAbstractNativeEventFilter {
public:
    struct Offer {
        bool waiting = false;        // the owner gave no text when asked
        std::optional<QString> late; // the text it gave after Qt's wait
        std::function<void(const QString&)> onLate;
    };

    LateAnswers() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        QObject::connect(clipboard, &QClipboard::changed, clipboard,
                         [this](QClipboard::Mode changed) { offers[changed] = {}; });
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        connection_ = x11 ? x11->connection() : nullptr; // none offscreen, for one
        if (connection_) {
            clipboardAtom_ = atom("CLIPBOARD");
            targetsAtom_ = atom("TARGETS");
            incrAtom_ = atom("INCR");
            qApp->installNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        const int mode = notify->selection == XCB_ATOM_PRIMARY ? QClipboard::Selection
                         : notify->selection == clipboardAtom_ ? QClipboard::Clipboard
                                                               : -1;
        if (mode < 0 || !offers[mode].waiting || notify->property == XCB_NONE)
            return false;
        Offer& offer = offers[mode];
        // The owner is not stopped after all: the next paste asks it again.
        if (notify->target == targetsAtom_) {
            offer.waiting = false;
            return false;
        }
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 1, notify->requestor,
                                                    notify->property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                    std::numeric_limits<uint32_t>::max() / 4),
                                   nullptr),
            &std::free);
        if (!reply || reply->type == incrAtom_ || reply->format != 8) {
            offer.waiting = false; // in parts, as a long text comes: the next paste asks again
            return false;
        }
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const int size = xcb_get_property_value_length(reply.get());
        const QString text = notify->target == XCB_ATOM_STRING ? QString::fromLatin1(bytes, size)
                                                               : QString::fromUtf8(bytes, size);
        if (text.isEmpty())
            return false;
        offer.waiting = false;
        offer.late = text;
        if (const auto onLate = std::exchange(offer.onLate, {}))
            onLate(text);
        return false;
    }

    Offer offers[QClipboard::LastMode + 1];

private:
    xcb_atom_t atom(const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_atom_t clipboardAtom_ = XCB_ATOM_NONE;
    xcb_atom_t targetsAtom_ = XCB_ATOM_NONE;
    xcb_atom_t incrAtom_ = XCB_ATOM_NONE;
};

QString clipboardText(QClipboard::Mode mode, std::function<void(const QString&)> late) {
    static LateAnswers answers;
    LateAnswers::Offer& offer = answers.offers[mode];
    if (offer.late)
        return *offer.late;
    if (offer.waiting) {
        offer.onLate = std::move(late);
        return {};
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (!data)
        return {};
    const QString text = offeredText(data);
    if (text.isEmpty()) {
        offer.waiting = true;
        offer.onLate = std::move(late);
    }
    return text;
}

QString offeredText(const QMimeData* data) {
    // The list of formats: one request of a clipboard's owner, which Qt keeps for the next
    // ones; a drop's came with the drag. Then one for the text, in a format Qt reads in one
    // request: QMimeData::text() tries one after another.
    const QStringList formats = data->formats();
    const QString utf8 = QStringLiteral("text/plain;charset=utf-8");
    if (formats.contains(utf8))
        return QString::fromUtf8(data->data(utf8));
    if (formats.contains(QLatin1String("text/plain")))
        return data->text();
    return {};
}

// A text the program gives a field shows from its start, as on the platform the windows were
// designed on; Qt would put the caret at its end, and a name too long for the field would show
// only its end. What the user types keeps the caret where the user leaves it.
void showFromStart(QLineEdit* edit, const QString& text) {
    ShapeOnlyIfNeeded(edit, text); // first, so that the text is laid out once
    edit->setText(text);
    edit->setCursorPosition(0);
}

} // namespace

TControl::TControl(TForm& form, const QString& name, QRect bounds, TGroupBox* container)
    : TComponent(&form)
    , form_(form)
    , container_(container)
    , name_(name)
    , bounds_(bounds) {
    form.addControl(this);
}

SecondClickGuard& TControl::clickGuard() const {
    return form_.clickGuard_;
}

void TControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    if (widget_)
        widget_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TControl::SetAccessibleName(const QString& name) {
    accessibleName_ = name;
    if (widget_)
        widget_->setAccessibleName(name);
}

void TControl::SetAccessibleDescription(const QString& description) {
    accessibleDescription_ = description;
    if (widget_)
        widget_->setAccessibleDescription(description);
}

void TControl::materialize() {
    // Widgets are made in the order the controls were: a box made after its first control
    // would have no widget yet, and the control would silently become a window of its own.
    Q_ASSERT_X(!container_ || container_->Widget(), "TControl::materialize",
               "a control's group box must be made before the control");
    QWidget* parent = container_ ? container_->Widget() : form_.ClientWidget();
    widget_ = create(parent);
    widget_->setObjectName(name_);
    if (bounds_.isValid())
        widget_->setGeometry(bounds_);
    else
        widget_->move(bounds_.topLeft());
    if (TakesFocus())
        widget_->setFocusPolicy(tabStop_ ? Qt::StrongFocus : Qt::ClickFocus);
    if (!accessibleName_.isEmpty())
        widget_->setAccessibleName(accessibleName_);
    if (!accessibleDescription_.isEmpty())
        widget_->setAccessibleDescription(accessibleDescription_);
}

TEdit::TEdit(TForm& form, const QString& name, QRect bounds, TGroupBox* container)
    : TControl(form, name, bounds, container) {}

QLineEdit* TEdit::edit() const {
    return static_cast<QLineEdit*>(Widget());
}

QString TEdit::Text() const {
    return Widget() ? edit()->text() : text_;
}

void TEdit::SetText(const QString& text) {
    if (Widget())
        showFromStart(edit(), text);
    else
        text_ = text;
}

QWidget* TEdit::create(QWidget* parent) {
    auto* edit = new LineEdit(parent);
    MarkAsEditField(edit);
    // Qt cuts at 32767 characters by default; a name field has no limit.
    edit->setMaxLength(std::numeric_limits<int>::max());
    showFromStart(edit, text_);
    text_.clear();
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [edit](const QString& text) { ShapeOnlyIfNeeded(edit, text); });
    return edit;
}

TButton::TButton(TForm& form, const QString& name, QRect bounds, const QString& caption,
                 TGroupBox* container)
    : TControl(form, name, bounds, container)
    , caption_(caption) {}

void TButton::Click() {
    if (Widget())
        static_cast<QPushButton*>(Widget())->click();
}

QWidget* TButton::create(QWidget* parent) {
    auto* button = new PushButton(clickGuard(), caption_, parent);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this, button] {
        if (button->window()->isVisible() && OnClick)
            OnClick();
    });
    return button;
}

TLabel::TLabel(TForm& form, const QString& name, QPoint position, const QString& caption,
               TGroupBox* container)
    : TControl(form, name, QRect(position, QSize()), container)
    , caption_(caption) {}

QLabel* TLabel::label() const {
    return static_cast<QLabel*>(Widget());
}

void TLabel::SetCaption(const QString& caption) {
    caption_ = caption;
    if (Widget()) {
        label()->setText(caption);
        label()->adjustSize();
    }
}

void TLabel::SetFont(int pixelHeight, bool bold) {
    pixelHeight_ = pixelHeight;
    bold_ = bold;
    if (Widget()) {
        QFont font = label()->font();
        font.setPixelSize(pixelHeight);
        font.setBold(bold);
        label()->setFont(font);
        label()->adjustSize();
    }
}

QSize TLabel::Size() const {
    return Widget() ? Widget()->size() : QSize();
}

QWidget* TLabel::create(QWidget* parent) {
    auto* label = new QLabel(caption_, parent);
    label->setTextFormat(Qt::PlainText);
    if (pixelHeight_ > 0) {
        QFont font = QApplication::font();
        font.setPixelSize(pixelHeight_);
        font.setBold(bold_);
        label->setFont(font);
    }
    label->adjustSize();
    return label;
}

TGroupBox::TGroupBox(TForm& form, const QString& name, QRect bounds, const QString& caption)
    : TControl(form, name, bounds, nullptr)
    , caption_(caption) {}

QWidget* TGroupBox::create(QWidget* parent) {
    return new QGroupBox(caption_, parent);
}

TTimer::TTimer(TForm& form, const QString& name, int intervalMs)
    : TComponent(&form)
    , timer_(std::make_unique<QTimer>()) {
    timer_->setObjectName(name);
    timer_->setInterval(intervalMs);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
        if (OnTimer)
            OnTimer();
    });
    timer_->start();
}

TTimer::~TTimer() = default;
