// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTextLayout>
#include <QValidator>
#include <QVariant>
#include <QWidget>

namespace {

// Which of our kinds a widget is; Qt asks the factory about every object, ours or not.
constexpr char kKindProperty[] = "tavorinAccessibleKind";
constexpr char kAnnouncerName[] = "Ansage";

enum Kind { kWindow = 1, kEditField, kAnnouncer };

// Qt 6.11 masks a password with the style's character, as the field shows it, and reads it by
// offset as that masked text; Qt 6.4 and 6.8 mask with '*' and give nothing by offset.
constexpr bool kMasksByOffset = QT_VERSION >= QT_VERSION_CHECK(6, 11, 0);

QChar passwordCharacter(const QLineEdit* edit) {
    if (!kMasksByOffset)
        return QLatin1Char('*');
    return QChar(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit));
}

// Qt's own line edit interface is not public, so this one answers as it does, from the line
// edit's public API (the tests compare the two answer by answer), except for the attribute runs.
class EditFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit EditFieldAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit* lineEdit() const { return static_cast<QLineEdit*>(object()); }

    QString text(QAccessible::Text t) const override {
        QString str;
        if (t == QAccessible::Value) {
            if (lineEdit()->echoMode() == QLineEdit::Normal)
                str = lineEdit()->text();
            else if (lineEdit()->echoMode() != QLineEdit::NoEcho)
                str = QString(lineEdit()->text().size(), passwordCharacter(lineEdit()));
        }
        return str.isEmpty() ? QAccessibleWidget::text(t) : str;
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (const QValidator* validator = lineEdit()->validator()) {
            QString checked = text;
            int pos = 0;
            if (validator->validate(checked, pos) != QValidator::Acceptable)
                return;
        }
        lineEdit()->setText(text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QLineEdit* edit = lineEdit();
        // Qt 6.4 says editable also when read-only.
        state.readOnly = edit->isReadOnly();
        state.editable = true;
        if (edit->echoMode() != QLineEdit::Normal)
            state.passwordEdit = true;
        state.selectableText = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The one answer that differs: a line edit has no attributes, so the run is the whole text.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        const int count = characterCount();
        if (offset >= 0 && offset < count) {
            *startOffset = 0;
            *endOffset = count;
        } else {
            *startOffset = *endOffset = offset;
        }
        return QString();
    }

    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    int cursorPosition() const override { return lineEdit()->cursorPosition(); }

    // As Qt places a character: the x of its layout line, the top text margin, the character's
    // advance, the font's height.
    QRect characterRect(int offset) const override {
        const QLineEdit* edit = lineEdit();
        const QString ch = text(offset, offset + 1);
        if (ch.isEmpty())
            return QRect();
        QTextLayout layout(edit->displayText(), edit->font());
        QTextOption option = layout.textOption();
        option.setTextDirection(edit->layoutDirection());
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QFontMetrics metrics(edit->font());
        QRect r(int(line.cursorToX(offset)), edit->textMargins().top(),
                metrics.horizontalAdvance(ch), metrics.height());
        r.moveTo(edit->mapToGlobal(r.topLeft()));
        return r;
    }

    int selectionCount() const override { return lineEdit()->hasSelectedText() ? 1 : 0; }

    int offsetAtPoint(const QPoint& point) const override {
        return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0)
            return;
        *startOffset = lineEdit()->selectionStart();
        *endOffset = *startOffset + lineEdit()->selectedText().size();
    }

    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset)
            return QString();
        if (lineEdit()->echoMode() == QLineEdit::Normal)
            return lineEdit()->text().mid(startOffset, endOffset - startOffset);
        if (kMasksByOffset && lineEdit()->echoMode() != QLineEdit::NoEcho)
            return QString(lineEdit()->text().size(), passwordCharacter(lineEdit()))
                .mid(startOffset, endOffset - startOffset);
        return QString();
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override {
        if (!hidesNothing(startOffset, endOffset))
            return QString();
        return QAccessibleTextInterface::textBeforeOffset(caret(offset), boundaryType, startOffset,
                                                          endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override {
        if (!hidesNothing(startOffset, endOffset))
            return QString();
        return QAccessibleTextInterface::textAfterOffset(caret(offset), boundaryType, startOffset,
                                                         endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override {
        if (!hidesNothing(startOffset, endOffset))
            return QString();
        return QAccessibleTextInterface::textAtOffset(caret(offset), boundaryType, startOffset,
                                                      endOffset);
    }

    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            lineEdit()->deselect();
    }
    void setCursorPosition(int position) override { lineEdit()->setCursorPosition(position); }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            lineEdit()->setSelection(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return lineEdit()->text().size(); }
    void scrollToSubstring(int startIndex, int endIndex) override {
        lineEdit()->setCursorPosition(endIndex);
        lineEdit()->setCursorPosition(startIndex);
    }

    void deleteText(int startOffset, int endOffset) override {
        lineEdit()->setText(lineEdit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        lineEdit()->setText(lineEdit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        lineEdit()->setText(lineEdit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    bool hidesNothing(int* startOffset, int* endOffset) const {
        const QLineEdit::EchoMode echo = lineEdit()->echoMode();
        if (echo == QLineEdit::Normal || (kMasksByOffset && echo != QLineEdit::NoEcho))
            return true;
        *startOffset = *endOffset = -1;
        return false;
    }
    // -2 stands for the caret.
    int caret(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    switch (object->property(kKindProperty).toInt()) {
    case kWindow:
        return new QAccessibleWidget(widget, QAccessible::Window);
    case kEditField:
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return new EditFieldAccessible(edit);
        return nullptr;
    case kAnnouncer:
        return new QAccessibleWidget(widget, QAccessible::Notification);
    default:
        return nullptr;
    }
}

// Qt reaches the accessibility bus in the background, and what happened before it got there
// is not reported: when the window system activated the first window earlier, a screen reader
// would say nothing until the focus next moves. So when the bridge comes up, the window that is
// active then is reported as activated, and its focused control as focused.
class LateBridge : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        QPointer<QWidget> window = QApplication::activeWindow();
        if (!active || !window)
            return;
        // Queued: the bridge tells its observers first and starts listening after.
        QMetaObject::invokeMethod(
            qApp, [window] { ReportActivation(window); }, Qt::QueuedConnection);
    }

private:
    static void ReportActivation(QWidget* window) {
        if (!window || window != QApplication::activeWindow())
            return;
        QAccessible::State changed;
        changed.active = true;
        QAccessibleStateChangeEvent activated(window, changed);
        QAccessible::updateAccessibility(&activated);
        if (QWidget* focus = window->focusWidget()) {
            QAccessibleEvent focused(focus, QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
        }
    }
};

// Qt tells a screen reader that a line edit took the focus only after the edit has handled its
// focus-in, and by then the edit has selected its text (Tab, Shift+Tab) and moved its caret,
// each told at once. A screen reader that hears the caret move first takes the focused field
// for its locus of focus without a word, and then passes over the focus event as nothing new:
// Orca 48 said the name's text and "ausgewählt", but not which field it was, now and then on
// a loaded machine. So the focus is told before the edit handles it; Qt's own word after is
// then a repeat that screen readers pass over.
class FocusFirst : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && QAccessible::isActive()) {
            auto* edit = static_cast<QWidget*>(watched);
            if (edit->hasFocus()) {
                QAccessibleEvent focused(edit, QAccessible::Focus);
                QAccessible::updateAccessibility(&focused);
            }
        }
        return false;
    }
};

} // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (!installed) {
        // Factories installed later are asked first, so this one comes before Qt's own.
        QAccessible::installFactory(factory);
        static LateBridge lateBridge;
        QAccessible::installActivationObserver(&lateBridge);
        installed = true;
    }
}

void MarkAsWindow(QWidget* window) {
    window->setProperty(kKindProperty, kWindow);
}

void MarkAsEditField(QLineEdit* edit) {
    edit->setProperty(kKindProperty, kEditField);
    static FocusFirst focusFirst;
    edit->installEventFilter(&focusFirst);
}

namespace {
bool listenerAssumed = false;
}

void AssumeAssistiveTechnology(bool assumed) {
    listenerAssumed = assumed;
}

bool HasAnnouncementEvents() {
    return QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);
}

void ShowNotification(QWidget* window, const QString& text) {
    if (!QAccessible::isActive() && !listenerAssumed)
        return;
    // Qt 6.4 has no announcement event, and sends a changed name without its text, so Orca
    // cannot speak it; a notification that shows is spoken with its name. It has no size and
    // takes no focus, so nothing on screen changes.
    auto* announcer = window->findChild<QWidget*>(QString::fromLatin1(kAnnouncerName),
                                                  Qt::FindDirectChildrenOnly);
    if (!announcer) {
        announcer = new QWidget(window);
        announcer->setProperty(kKindProperty, kAnnouncer); // before anything makes its interface
        announcer->setObjectName(QString::fromLatin1(kAnnouncerName));
        announcer->setGeometry(0, 0, 0, 0);
        announcer->setFocusPolicy(Qt::NoFocus);
        announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    announcer->hide();
    announcer->setAccessibleName(text);
    announcer->show();
}

void Announce(QWidget* window, const QString& text) {
    // Nobody listens: a press then pays nothing for it. Qt turns accessibility on as soon as an
    // assistive technology asks for it, before it could hear any announcement.
    if (!QAccessible::isActive() && !listenerAssumed)
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Orca 48 and 51 speak announcements; Orca 51 passes over a notification that shows.
    QAccessibleAnnouncementEvent announcement(window, text);
    QAccessible::updateAccessibility(&announcement);
#else
    ShowNotification(window, text);
#endif
}
