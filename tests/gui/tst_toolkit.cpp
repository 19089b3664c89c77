// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The form layer's own rules: ownership, closing, and components that wait as data until
// their window is first shown.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <tuple>

#include "tests/gui/guitest.h"
#include "toolkit/menus.h"

namespace {

class Window : public TForm {
public:
    explicit Window(TComponent* owner, const char* name = "TWindow")
        : TForm(owner)
        , Edit1(new TEdit(*this, QStringLiteral("Edit1"), {8, 8, 121, 21}))
        , Label1(new TLabel(*this, QStringLiteral("Label1"), {8, 40}, QStringLiteral("kurz"))) {
        SetDesign(QString::fromLatin1(name), QStringLiteral("Fenster"), {50, 60}, {300, 200});
        OnCloseRequest = [this] { ++closeRequests; };
    }
    TEdit* Edit1;
    TLabel* Label1;
    int closeRequests = 0;
};

// A window that notes, in its creation handler, whether its global reference leads to it yet.
class Created : public TForm {
public:
    explicit Created(TComponent* owner)
        : TForm(owner) {
        SetDesign(QStringLiteral("TCreated"), QStringLiteral("Erstellt"), {50, 60}, {300, 200});
        OnCreate = [this] {
            ++creations;
            foundItself = reference == this;
        };
    }
    static inline Created* reference = nullptr;
    int creations = 0;
    bool foundItself = false;
};

// A window of any design, for the rules about where windows go.
class Placed : public TForm {
public:
    Placed(QPoint position, QSize size)
        : TForm(nullptr) {
        SetDesign(QStringLiteral("TPlaced"), QStringLiteral("Platz"), position, size);
    }
};

// A mouse button event as the window system delivers it: to the window, with its own clock.
void sendMouse(QWindow* window, QEvent::Type type, QPoint global, quint64 time) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, window->mapFromGlobal(global), global, Qt::LeftButton, held,
                      Qt::NoModifier);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(window, &event);
}

bool isShaped(const QWidget* w) {
    return !(w->font().styleStrategy() & QFont::PreferNoShaping);
}

} // namespace

class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Application->Initialize(); }

    void ownerDestroysWhatItOwnsInOrder();
    void ownedWindowIsATopLevelOfItsOwn();
    void closeHidesWithoutACloseRequest();
    void windowSystemCloseReachesTheHandler();
    void componentsWaitAsData();
    void editFieldsHaveNoLengthLimit();
    void fieldsShapeOnlyTextThatNeedsIt();
    void fieldShapingFollowsEachText_data();
    void fieldShapingFollowsEachText();
    void labelSizesItselfToItsText();
    void returnAndSpacePressTheFocusedButton();
    void pairingWindowWasAFiller();
    void orcaCutNamesByTheirLastLetter();
    void editFieldAnswersOtherwiseAsQtDoes_data();
    void editFieldAnswersOtherwiseAsQtDoes();
    void editFieldChangesActAsQtDoes();
    void editFieldTakesDropsAsQtDoes_data();
    void editFieldTakesDropsAsQtDoes();
    void editFieldMenuIsQtsOwn_data();
    void editFieldMenuIsQtsOwn();
    void pasteJoinedTheTypedNamesUndo_data();
    void pasteJoinedTheTypedNamesUndo();
    void accessKeysDidNothingOnACyrillicLayout_data();
    void accessKeysDidNothingOnACyrillicLayout();
    void doubleClickSkippedTheNames_data();
    void doubleClickSkippedTheNames();
    void taskBarShowedTheCaptions();
    void creationHandlerRanBeforeTheReferenceWasSet();
    void closingTheMainWindowEndsTheLoop();
    void scaledWindowsLeftTheScreen_data();
    void scaledWindowsLeftTheScreen();
};

void TestToolkit::ownerDestroysWhatItOwnsInOrder() {
    std::vector<QString> destroyed;
    struct Probe : TComponent {
        Probe(TComponent* owner, QString name, std::vector<QString>& log)
            : TComponent(owner)
            , name(std::move(name))
            , log(log) {}
        ~Probe() override { log.push_back(name); }
        QString name;
        std::vector<QString>& log;
    };
    auto* owner = new TComponent(nullptr);
    new Probe(owner, "first", destroyed);
    auto* second = new Probe(owner, "second", destroyed);
    new Probe(second, "second's own", destroyed);
    new Probe(owner, "third", destroyed);
    delete owner;
    QCOMPARE(destroyed, (std::vector<QString>{"first", "second", "second's own", "third"}));
}

void TestToolkit::ownedWindowIsATopLevelOfItsOwn() {
    auto owner = std::make_unique<Window>(nullptr, "TOwner");
    auto* owned = new Window(owner.get(), "TOwned");
    owned->Show();
    owner->Show();
    QPointer<QWidget> widget = owned->Widget();
    QCOMPARE(widget->parentWidget(), nullptr);
    QVERIFY(widget->isWindow());
    owner.reset();
    QVERIFY(widget.isNull());
}

void TestToolkit::closeHidesWithoutACloseRequest() {
    Window w(nullptr);
    w.Show();
    QVERIFY(w.Visible());
    w.Close();
    QVERIFY(!w.Visible());
    QCOMPARE(w.closeRequests, 0);
}

void TestToolkit::windowSystemCloseReachesTheHandler() {
    Window w(nullptr);
    w.Show();
    w.Widget()->close(); // what a close box or wmctrl -c delivers
    QCOMPARE(w.closeRequests, 1);
    QVERIFY(w.Visible()); // the handler decides; ours ignored the event
}

void TestToolkit::componentsWaitAsData() {
    Window w(nullptr);
    w.Edit1->SetText(QStringLiteral("vorher"));
    w.Label1->SetCaption(QStringLiteral("Überschrift"));
    QVERIFY(!w.Widget() && !w.Edit1->Widget());
    w.Show();
    auto* edit = guitest::child<QLineEdit>(w, "Edit1");
    QCOMPARE(edit->text(), QStringLiteral("vorher"));
    QCOMPARE(guitest::child<QLabel>(w, "Label1")->text(), QStringLiteral("Überschrift"));
    edit->setText(QStringLiteral("getippt"));
    QCOMPARE(w.Edit1->Text(), QStringLiteral("getippt"));
    QCOMPARE(w.Widget()->objectName(), QStringLiteral("TWindow"));
    QCOMPARE(w.Widget()->windowTitle(), QStringLiteral("Fenster"));
}

void TestToolkit::editFieldsHaveNoLengthLimit() {
    Window w(nullptr);
    w.Show();
    const QString text(100000, QLatin1Char('n'));
    w.Edit1->SetText(text);
    QCOMPARE(w.Edit1->Text().size(), text.size());
}

void TestToolkit::fieldsShapeOnlyTextThatNeedsIt() {
    Window w(nullptr);
    w.Edit1->SetText(QString::fromUtf16(u"\u0645\u062d\u0645\u062f")); // before the field exists
    w.Show();
    QVERIFY(isShaped(w.Edit1->Widget()));
    QVERIFY(!isShaped(w.Label1->Widget())); // the window's own German texts

    // Typing the first Arabic letter into a Latin name turns shaping on; nothing else changes.
    w.Edit1->SetText(QStringLiteral("Ali "));
    QVERIFY(!isShaped(w.Edit1->Widget()));
    guitest::typeText(w.Edit1->Widget(), QString::fromUtf16(u"\u0639"));
    QVERIFY(isShaped(w.Edit1->Widget()));
    QCOMPARE(w.Edit1->Widget()->font().family(), w.Widget()->font().family());
    QCOMPARE(w.Edit1->Widget()->font().pixelSize(), w.Widget()->font().pixelSize());
}

void TestToolkit::fieldShapingFollowsEachText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shaped");
    QTest::addRow("German name") << QStringLiteral("Jürgen Müller") << false;
    QTest::addRow("Latin Extended-A") << QStringLiteral("Łukasz Dvořák") << false;
    QTest::addRow("empty") << QString() << false;
    QTest::addRow("another German name") << QStringLiteral("Ödön Weiß") << false;
    QTest::addRow("a combining mark") << QString::fromUtf16(u"Zoe\u0308") << true;
    QTest::addRow("Hebrew") << QString::fromUtf16(u"\u05d0\u05d1\u05d9") << true;
    QTest::addRow("an emoji") << QString::fromUtf16(u"\U0001f600") << true;
    QTest::addRow("a joiner") << QString::fromUtf16(u"Anna\u200dBerg") << true;
}

void TestToolkit::fieldShapingFollowsEachText() {
    QFETCH(QString, text);
    QFETCH(bool, shaped);
    Window w(nullptr);
    w.Show();
    // From a text of the other kind, so that the switch is seen both ways.
    w.Edit1->SetText(shaped ? QStringLiteral("Anna") : QString::fromUtf16(u"\u05d0"));
    QCOMPARE(isShaped(w.Edit1->Widget()), !shaped);
    w.Edit1->SetText(text);
    QCOMPARE(w.Edit1->Text(), text);
    QCOMPARE(isShaped(w.Edit1->Widget()), shaped);
}

void TestToolkit::labelSizesItselfToItsText() {
    Window w(nullptr);
    w.Show();
    const int narrow = w.Label1->Size().width();
    w.Label1->SetCaption(QStringLiteral("ein deutlich längerer Text"));
    QVERIFY(w.Label1->Size().width() > narrow);
    QCOMPARE(w.Label1->Widget()->pos(), QPoint(8, 40)); // grows to the right
}

void TestToolkit::returnAndSpacePressTheFocusedButton() {
    Window w(nullptr);
    auto* button = new TButton(w, QStringLiteral("Button1"), {8, 80, 75, 25}, QStringLiteral("OK"));
    int clicks = 0;
    button->OnClick = [&clicks] { ++clicks; };
    QVERIFY(guitest::showAndActivate(w));
    button->Widget()->setFocus();
    QTest::keyClick(button->Widget(), Qt::Key_Return);
    QTest::keyClick(button->Widget(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(button->Widget(), Qt::Key_Space);
    QCOMPARE(clicks, 3);
    // Return in an edit field presses nothing.
    w.Edit1->Widget()->setFocus();
    QTest::keyClick(w.Edit1->Widget(), Qt::Key_Return);
    QCOMPARE(clicks, 3);
}

// Regression, issue 15: the pairing window reported the role "filler", not a window.
void TestToolkit::pairingWindowWasAFiller() {
    Window w(nullptr);
    w.Show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w.Widget());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Fenster"));
    // Only our windows: any other widget keeps the role Qt gives it.
    QWidget plain;
    QCOMPARE(QAccessible::queryAccessibleInterface(&plain)->role(), QAccessible::Client);
}

// Regression, issue 15: Orca read "Jürgen Wei", joining Qt's empty attribute runs one short.
void TestToolkit::orcaCutNamesByTheirLastLetter() {
    Window w(nullptr);
    w.Show();
    const QString name = QStringLiteral("Jürgen Weiß");
    w.Edit1->SetText(name);
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(w.Edit1->Widget())->textInterface();
    QVERIFY(text);
    for (int offset = 0; offset < name.size(); ++offset) {
        int start = -1, end = -1;
        QVERIFY(text->attributes(offset, &start, &end).isEmpty());
        QCOMPARE(start, 0);
        QCOMPARE(end, int(name.size()));
    }
    // Past the end, and in an empty field, the run is empty, as Qt has it.
    int start = -1, end = -1;
    text->attributes(name.size(), &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(int(name.size()), int(name.size())));
    w.Edit1->SetText(QString());
    text->attributes(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 0));
}

namespace {

// Our field and a plain QLineEdit in the same place, with the same font and name, for
// comparing what they answer a screen reader.
struct TwinFields {
    TwinFields()
        : w(nullptr) {
        w.Show();
        ours = static_cast<QLineEdit*>(w.Edit1->Widget());
        plain = new QLineEdit(w.ClientWidget());
        plain->setGeometry(ours->geometry());
        plain->setMaxLength(ours->maxLength());
        plain->show();
        a = QAccessible::queryAccessibleInterface(ours);
        b = QAccessible::queryAccessibleInterface(plain);
        ours->setAccessibleName(QStringLiteral("Spieler 1"));
        plain->setAccessibleName(QStringLiteral("Spieler 1"));
    }
    Window w;
    QLineEdit* ours;
    QLineEdit* plain;
    QAccessibleInterface* a;
    QAccessibleInterface* b;
};

QByteArray stateBits(QAccessibleInterface* i) {
    QAccessible::State s = i->state();
    s.focused = false; // only one of the two can have focus
    s.active = false;
    return QByteArray(reinterpret_cast<const char*>(&s), sizeof s);
}

} // namespace

void TestToolkit::editFieldAnswersOtherwiseAsQtDoes_data() {
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << QString();
    QTest::addRow("a German name") << QStringLiteral("Jürgen Weiß");
    QTest::addRow("two blanks, a sentence, a trailing blank")
        << QStringLiteral("Özlem  Kaya-Groß. Björn ");
    QTest::addRow("Arabic") << QString::fromUtf16(u"\u0645\u062d\u0645\u062f \u0639\u0644\u064a");
    QTest::addRow("a combining mark and an emoji") << QString::fromUtf16(u"Zoe\u0308 \U0001f600");
}

// Every other answer, compared with Qt's own interface for a plain line edit in the same place,
// with the same font, text, caret and selection.
void TestToolkit::editFieldAnswersOtherwiseAsQtDoes() {
    QFETCH(QString, text);
    TwinFields twins;
    QLineEdit* ours = twins.ours;
    QLineEdit* plain = twins.plain;
    QAccessibleInterface* a = twins.a;
    QAccessibleInterface* b = twins.b;
    QVERIFY(a != b);
    const QAccessible::TextBoundaryType boundaries[] = {
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    twins.w.Edit1->SetText(text); // as the program sets it: with the font it picks for the text
    plain->setFont(ours->font());
    plain->setText(text);
    for (QLineEdit* e : {ours, plain}) {
        e->setCursorPosition(qMin(3, int(text.size())));
        if (text.size() > 2)
            e->setSelection(1, text.size() - 2);
    }
    QCOMPARE(a->role(), b->role());
    QCOMPARE(stateBits(a), stateBits(b));
    for (auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                      QAccessible::Help, QAccessible::Accelerator})
        QCOMPARE(a->text(kind), b->text(kind));
    QCOMPARE(a->rect(), b->rect());
    QCOMPARE(a->actionInterface()->actionNames(), b->actionInterface()->actionNames());
    QVERIFY(a->editableTextInterface() && b->editableTextInterface());
    QCOMPARE(a->relations().size(), b->relations().size());

    QAccessibleTextInterface* x = a->textInterface();
    QAccessibleTextInterface* y = b->textInterface();
    QCOMPARE(x->characterCount(), y->characterCount());
    QCOMPARE(x->cursorPosition(), y->cursorPosition());
    QCOMPARE(x->selectionCount(), y->selectionCount());
    int s1, e1, s2, e2;
    x->selection(0, &s1, &e1);
    y->selection(0, &s2, &e2);
    QCOMPARE(std::tie(s1, e1), std::tie(s2, e2));
    const int n = text.size();
    for (int offset = -1; offset <= n + 1; ++offset) {
        QVERIFY2(x->characterRect(offset) == y->characterRect(offset),
                 qPrintable(QStringLiteral("rect at %1").arg(offset)));
        for (int end = offset; end <= n + 1; ++end)
            QCOMPARE(x->text(offset, end), y->text(offset, end));
    }
    // -2 is the caret. Qt 6.4's own answers crash outside the text and hang at its end.
    for (int offset = n ? -2 : 1; offset < n; offset += offset == -2 ? 2 : 1) {
        for (auto boundary : boundaries) {
            s1 = e1 = s2 = e2 = 0;
            QCOMPARE(x->textAtOffset(offset, boundary, &s1, &e1),
                     y->textAtOffset(offset, boundary, &s2, &e2));
            QCOMPARE(std::tie(s1, e1), std::tie(s2, e2));
            QCOMPARE(x->textBeforeOffset(offset, boundary, &s1, &e1),
                     y->textBeforeOffset(offset, boundary, &s2, &e2));
            QCOMPARE(std::tie(s1, e1), std::tie(s2, e2));
            QCOMPARE(x->textAfterOffset(offset, boundary, &s1, &e1),
                     y->textAfterOffset(offset, boundary, &s2, &e2));
            QCOMPARE(std::tie(s1, e1), std::tie(s2, e2));
        }
    }
    const QRect field = ours->rect();
    for (int px = -2; px <= field.width() + 2; px += 3) {
        const QPoint at = ours->mapToGlobal(QPoint(px, field.height() / 2));
        QCOMPARE(x->offsetAtPoint(at), y->offsetAtPoint(at));
    }
}

// Changes through the interfaces act on both alike.
void TestToolkit::editFieldChangesActAsQtDoes() {
    TwinFields twins;
    QLineEdit* ours = twins.ours;
    QLineEdit* plain = twins.plain;
    QAccessibleInterface* a = twins.a;
    QAccessibleInterface* b = twins.b;
    const auto both = [&](const std::function<void(QAccessibleInterface*)>& change) {
        change(a);
        change(b);
        QCOMPARE(ours->text(), plain->text());
        QCOMPARE(ours->cursorPosition(), plain->cursorPosition());
        QCOMPARE(ours->selectedText(), plain->selectedText());
    };
    both([](QAccessibleInterface* i) { i->setText(QAccessible::Value, QStringLiteral("Ödön")); });
    both([](QAccessibleInterface* i) { i->editableTextInterface()->insertText(1, "ß"); });
    both([](QAccessibleInterface* i) { i->editableTextInterface()->deleteText(0, 2); });
    both([](QAccessibleInterface* i) { i->editableTextInterface()->replaceText(1, 2, "xy"); });
    both([](QAccessibleInterface* i) { i->textInterface()->setSelection(0, 1, 3); });
    both([](QAccessibleInterface* i) { i->textInterface()->addSelection(0, 2); });
    both([](QAccessibleInterface* i) { i->textInterface()->removeSelection(0); });
    both([](QAccessibleInterface* i) { i->textInterface()->setCursorPosition(2); });
    both([](QAccessibleInterface* i) { i->textInterface()->scrollToSubstring(0, 3); });
    ours->setReadOnly(true);
    plain->setReadOnly(true);
    QCOMPARE(stateBits(a), stateBits(b));
    ours->setEchoMode(QLineEdit::Password);
    plain->setEchoMode(QLineEdit::Password);
    QCOMPARE(stateBits(a), stateBits(b));
    QCOMPARE(a->text(QAccessible::Value), b->text(QAccessible::Value));
    int s1 = 0, e1 = 0, s2 = 0, e2 = 0;
    QCOMPARE(a->textInterface()->textAtOffset(1, QAccessible::WordBoundary, &s1, &e1),
             b->textInterface()->textAtOffset(1, QAccessible::WordBoundary, &s2, &e2));
    QCOMPARE(std::tie(s1, e1), std::tie(s2, e2));
    QCOMPARE(a->textInterface()->text(0, 2), b->textInterface()->text(0, 2));
}

void TestToolkit::editFieldTakesDropsAsQtDoes_data() {
    QTest::addColumn<QString>("dropped"); // null: a drop that brings no text
    QTest::addColumn<int>("x");           // where it is dropped in the field
    QTest::addColumn<bool>("readOnly");
    QTest::addRow("a name at the end") << QStringLiteral("Öztürk-Weiß") << 115 << false;
    QTest::addRow("a name in the middle") << QStringLiteral("Öztürk-Weiß") << 20 << false;
    QTest::addRow("into a read-only field") << QStringLiteral("Öztürk-Weiß") << 20 << true;
    QTest::addRow("no text") << QString() << 20 << false;
}

// Our field reads a drop's text itself; Qt's drop then does with it what it does in a plain
// QLineEdit.
void TestToolkit::editFieldTakesDropsAsQtDoes() {
    QFETCH(QString, dropped);
    QFETCH(int, x);
    QFETCH(bool, readOnly);
    TwinFields twins;
    const auto drop = [&](QLineEdit* e) {
        e->setText(QStringLiteral("Anna Weiß"));
        e->setReadOnly(readOnly);
        QMimeData data;
        if (!dropped.isNull())
            data.setText(dropped);
        const QPoint at(x, e->height() / 2);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        // Qt sends a drop to the widget that took the drag when it entered.
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &enter);
        QDropEvent event(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &event);
        QStringList seen = {e->text(), QString::number(e->cursorPosition()), e->selectedText(),
                            QString::number(event.isAccepted()),
                            QString::number(event.dropAction())};
        e->undo();
        return seen << e->text();
    };
    const QStringList ours = drop(twins.ours);
    QCOMPARE(ours, drop(twins.plain));
    QCOMPARE(ours.first() != QStringLiteral("Anna Weiß"), !dropped.isNull() && !readOnly);
}

void TestToolkit::editFieldMenuIsQtsOwn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("typed");        // letters typed at the end, of which...
    QTest::addColumn<int>("undone");       // ...this many undone
    QTest::addColumn<QPoint>("selection"); // start and length; (-1, 0): none
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("clipboard");       // null: the clipboard is empty
    QTest::addColumn<bool>("windowHasSelectAll"); // an action of the window takes Ctrl+A
    const QString name = QStringLiteral("Anna Weiß");
    const QString copied = QStringLiteral("Öztürk-Weiß");
    const QPoint none(-1, 0);
    QTest::addRow("an empty field") << QString() << 0 << 0 << none << false << QString() << false;
    QTest::addRow("a name, a name copied") << name << 0 << 0 << none << false << copied << false;
    QTest::addRow("part selected") << name << 0 << 0 << QPoint(1, 3) << false << copied << false;
    QTest::addRow("all selected") << name << 0 << 0 << QPoint(0, 9) << false << QString() << false;
    QTest::addRow("typed into") << name << 2 << 0 << none << false << copied << false;
    QTest::addRow("typed into, undone")
        << name << 2 << 1 << QPoint(2, 4) << false << copied << false;
    QTest::addRow("read-only") << name << 0 << 0 << QPoint(1, 3) << true << copied << false;
    QTest::addRow("the window takes Ctrl+A") << name << 0 << 0 << none << false << copied << true;
}

// Our field's context menu asks the clipboard in its own way, and is otherwise Qt's standard
// menu: the same items in Qt's German, shortcuts, icons and states, each doing what Qt's does.
void TestToolkit::editFieldMenuIsQtsOwn() {
    QFETCH(QString, text);
    QFETCH(int, typed);
    QFETCH(int, undone);
    QFETCH(QPoint, selection);
    QFETCH(bool, readOnly);
    QFETCH(QString, clipboard);
    QFETCH(bool, windowHasSelectAll);
    TwinFields twins;
    QVERIFY(QTest::qWaitForWindowActive(twins.w.Widget()));
    if (windowHasSelectAll) {
        auto* selectAll = new QAction(twins.w.Widget());
        selectAll->setShortcut(QKeySequence::SelectAll);
        twins.w.Widget()->addAction(selectAll);
    }
    const auto prepare = [&](QLineEdit* e) {
        e->setReadOnly(false);
        e->setText(text);
        guitest::typeText(e, QStringLiteral("xy").left(typed));
        for (int k = 0; k < undone; ++k)
            e->undo();
        if (selection.x() >= 0)
            e->setSelection(selection.x(), selection.y());
        e->setReadOnly(readOnly);
        if (clipboard.isNull())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(clipboard);
    };
    const auto menuOf = [&](QLineEdit* e) {
        if (e == twins.plain)
            return std::unique_ptr<QMenu>(e->createStandardContextMenu());
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                e->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(e, &event);
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown)
            shown->hide();
        return std::unique_ptr<QMenu>(shown);
    };
    prepare(twins.ours);
    const std::unique_ptr<QMenu> ours = menuOf(twins.ours);
    QVERIFY(ours);
    prepare(twins.plain);
    const std::unique_ptr<QMenu> plain = menuOf(twins.plain);
    // Qt 6.4 gives its items no object names; later versions do.
    const bool named = !plain->actions().constFirst()->objectName().isEmpty();
    const auto items = [named](const QMenu& menu) {
        QStringList seen = {menu.objectName()};
        for (const QAction* a : menu.actions())
            seen << (a->isSeparator()
                         ? QStringLiteral("-")
                         : QStringList{a->text(), a->isEnabled() ? "on" : "off", a->icon().name(),
                                       named ? a->objectName() : QString()}
                               .join(u'|'));
        return seen;
    };
    const QStringList got = items(*ours);
    QCOMPARE(got, items(*plain));
    QVERIFY(readOnly || got.join(u',').contains(QStringLiteral("Einf&ügen\tStrg+V|")));

    // Each item, chosen, does in our field what it does in Qt's, and so does an undo after it.
    const auto choose = [&](QLineEdit* e, int item) {
        prepare(e);
        const std::unique_ptr<QMenu> menu = menuOf(e);
        menu->actions().at(item)->trigger();
        QStringList after = {e->text(), QString::number(e->cursorPosition()), e->selectedText(),
                             QGuiApplication::clipboard()->text()};
        guitest::typeText(e, QStringLiteral("z"));
        e->undo();
        return after << e->text();
    };
    for (int item = 0; item < ours->actions().size(); ++item)
        if (ours->actions().at(item)->isEnabled() && !ours->actions().at(item)->isSeparator())
            QCOMPARE(choose(twins.ours, item), choose(twins.plain, item));
}

void TestToolkit::pasteJoinedTheTypedNamesUndo_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("typed");    // into an empty field; "<" is a backspace
    QTest::addColumn<QPoint>("selection"); // start and length; (-1, 0): none
    QTest::addColumn<int>("caret");        // where the caret goes first; -1: where typing left it
    QTest::addColumn<QString>("pasted");
    const QPoint none(-1, 0);
    const QString xyz = QStringLiteral("xyz");
    for (const char* path :
         {"Ctrl+V", "Shift+Insert", "Ctrl+Shift+Insert", "middle button", "menu", "drop"}) {
        const auto row = [&](const char* setup) -> QTestData& {
            return QTest::addRow("%s, %s", path, setup) << QString::fromLatin1(path);
        };
        row("after typing") << QStringLiteral("Anna") << none << -1 << xyz;
        row("typed, caret moved into the name") << QStringLiteral("Anna") << none << 2 << xyz;
        row("typed, part selected") << QStringLiteral("Anna") << QPoint(1, 2) << -1 << xyz;
        row("typed, all selected, nothing to paste")
            << QStringLiteral("Anna") << QPoint(0, 4) << -1 << QString();
        row("after typing and erasing") << QStringLiteral("An<<") << none << -1 << xyz;
        row("after typing a blank")
            << QStringLiteral("Anna ") << none << -1 << QStringLiteral("Öz");
        row("into an untouched field") << QString() << none << -1 << xyz;
    }
}

// Regression, issue 28: after a paste into a typed name, one Ctrl+Z erased the name typed
// before it too; a plain QLineEdit makes a paste a step of undo of its own. Every way to paste,
// every step after it (undo, redo, a second undo, typing on), as in a plain QLineEdit.
void TestToolkit::pasteJoinedTheTypedNamesUndo() {
    QFETCH(QString, path);
    QFETCH(QString, typed);
    QFETCH(QPoint, selection);
    QFETCH(int, caret);
    QFETCH(QString, pasted);
    const bool selectionPaste = path == "middle button" || path == "Ctrl+Shift+Insert";
    if (selectionPaste && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no X selection");
    if (path == "Ctrl+Shift+Insert" &&
        !QKeySequence::keyBindings(QKeySequence::Paste).contains(QKeySequence("Ctrl+Shift+Ins")))
        QSKIP("this platform's keys have no Ctrl+Shift+Insert for a paste");
    TwinFields twins;
    QVERIFY(QTest::qWaitForWindowActive(twins.w.Widget()));
    const auto state = [](QLineEdit* e) {
        return QStringList{e->text(), QString::number(e->cursorPosition()), e->selectedText(),
                           QString::number(e->isUndoAvailable()),
                           QString::number(e->isRedoAvailable())}
            .join(u'|');
    };
    const auto paste = [&](QLineEdit* e) {
        // What the other paths do not paste is in the clipboard, so that a wrong source shows.
        QGuiApplication::clipboard()->setText(selectionPaste ? QStringLiteral("falsch") : pasted);
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(
                selectionPaste ? pasted : QStringLiteral("falsch"), QClipboard::Selection);
        if (path == "Ctrl+V") {
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else if (path == "Shift+Insert") {
            QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (path == "Ctrl+Shift+Insert") {
            QTest::keyClick(e, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (path == "middle button") {
            // Qt's own press would move the caret, which is not what is compared here.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                                e->mapToGlobal(QPoint(5, 5)), Qt::MiddleButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(e, &release);
        } else if (path == "menu") {
            std::unique_ptr<QMenu> menu;
            if (e == twins.plain) {
                menu.reset(e->createStandardContextMenu());
            } else {
                QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                        e->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(e, &event);
                menu.reset(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
                QVERIFY(menu);
                menu->hide();
            }
            QAction* item = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
            if (!item) // Qt 6.4 names no item of its own menu
                for (QAction* a : menu->actions())
                    if (a->text().startsWith(QStringLiteral("Einf&ügen")))
                        item = a;
            QVERIFY(item);
            if (item->isEnabled())
                item->trigger();
        } else {
            QMimeData data;
            if (!pasted.isEmpty())
                data.setText(pasted);
            // At the caret: where the text goes does not depend on the font's widths.
            const QPoint at(e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(),
                            e->height() / 2);
            const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e, &enter);
            QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e, &drop);
        }
    };
    const auto run = [&](QLineEdit* e) {
        e->setFocus();
        for (const QChar c : typed) {
            if (c == u'<')
                QTest::keyClick(e, Qt::Key_Backspace);
            else
                QTest::keyClick(e, c.toLatin1() ? c.toLatin1() : 'a'); // only Latin letters
        }
        if (caret >= 0)
            e->setCursorPosition(caret);
        if (selection.x() >= 0)
            e->setSelection(selection.x(), selection.y());
        QStringList seen = {state(e)};
        paste(e);
        seen << state(e);
        e->undo();
        seen << state(e);
        e->redo();
        seen << state(e);
        e->undo();
        e->undo();
        seen << state(e);
        e->redo();
        e->redo();
        guitest::typeText(e, QStringLiteral("q"));
        seen << state(e);
        e->undo();
        seen << state(e);
        return seen;
    };
    const QStringList ours = run(twins.ours);
    QCOMPARE(ours, run(twins.plain));
    // The test's own check: the paste and the first undo did what their names say. A drop at
    // the caret joins the typing before it in Qt too.
    if (typed == QLatin1String("Anna") && caret < 0 && selection.x() < 0 && path != "drop") {
        QVERIFY(ours.at(1).startsWith(QStringLiteral("Annaxyz|")));
        QVERIFY(ours.at(2).startsWith(QStringLiteral("Anna|")));
    }
}

namespace {

// A window with a menu as the registration windows have it, and a second menu.
class MenuWindow : public TForm {
public:
    MenuWindow()
        : TForm(nullptr)
        , Edit1(new TEdit(*this, QStringLiteral("Edit1"), {8, 8, 121, 21}))
        , menu(new TMainMenu(*this, QStringLiteral("MainMenu1"))) {
        SetDesign(QStringLiteral("TMenuWindow"), QStringLiteral("Menü"), {50, 60}, {300, 200});
        auto* datei = new TMenuItem(menu, QStringLiteral("Datei1"), QStringLiteral("&Datei"));
        auto* hilfe = new TMenuItem(menu, QStringLiteral("Hilfe1"), QStringLiteral("&Hilfe"));
        menu->Add(datei);
        menu->Add(hilfe);
        const auto item = [&](TMenuItem* in, const char* name, const char* caption, int key) {
            auto* it = new TMenuItem(in, QString::fromLatin1(name), QString::fromUtf8(caption),
                                     key ? QKeySequence(Qt::CTRL | key) : QKeySequence());
            it->OnClick = [this, name] { chosen << QString::fromLatin1(name); };
            in->Add(it);
        };
        item(datei, "Neu1", "&Neu", Qt::Key_N);
        item(datei, "ffnen1", "Ö&ffnen", Qt::Key_F);
        item(datei, "Beenden1", "&Beenden", Qt::Key_B);
        item(hilfe, "Info1", "&Info", 0);
        SetMenu(menu);
    }
    TEdit* Edit1;
    TMainMenu* menu;
    QStringList chosen;
};

// A key as a layout with only Cyrillic letters has it where the US layout has this Latin one.
struct CyrillicKey {
    char latin;
    char16_t cyrillic; // lower case
    quint32 scanCode;  // the X key code (evdev + 8)
};
constexpr CyrillicKey kRussian[] = {{'b', u'и', 56}, {'d', u'в', 40}, {'f', u'а', 41},
                                    {'h', u'р', 43}, {'i', u'ш', 31}, {'n', u'т', 57}};

} // namespace

void TestToolkit::accessKeysDidNothingOnACyrillicLayout_data() {
    QTest::addColumn<QStringList>("keys"); // "Alt+d": a letter with modifiers, or a named key
    QTest::addRow("Alt+D, then Escape twice") << QStringList{"Alt+d", "Escape", "Escape"};
    QTest::addRow("Alt+D, then an item's letter") << QStringList{"Alt+d", "b"};
    QTest::addRow("Alt+D, then Alt with an item's letter") << QStringList{"Alt+d", "Alt+f"};
    QTest::addRow("Alt+D, then the next menu and its item") << QStringList{"Alt+d", "Right", "i"};
    QTest::addRow("Alt+D, then Alt+H") << QStringList{"Alt+d", "Alt+h", "Escape", "Escape"};
    QTest::addRow("Alt+H, then Escape and D") << QStringList{"Alt+h", "Escape", "d"};
    QTest::addRow("Ctrl+N") << QStringList{"Ctrl+n"};
    QTest::addRow("Alt with a letter that is no access key") << QStringList{"Alt+n", "Alt+b"};
    QTest::addRow("Shift+Alt+D") << QStringList{"Shift+Alt+d"};
}

// Regression, issue 28: with only a Cyrillic layout, Alt+D opened no "Datei", and the next
// letter typed into the field. The keys at the same places do on that layout what the Latin
// letters do on a Latin one, step by step.
void TestToolkit::accessKeysDidNothingOnACyrillicLayout() {
    QFETCH(QStringList, keys);
    const auto run = [&](bool cyrillic) {
        MenuWindow w;
        w.Show();
        [&] { QVERIFY(QTest::qWaitForWindowActive(w.Widget())); }();
        w.Edit1->Widget()->setFocus();
        auto* bar = w.Widget()->findChild<QMenuBar*>();
        const auto state = [&] {
            QWidget* popup = QApplication::activePopupWidget();
            auto* menu = qobject_cast<QMenu*>(popup);
            const QWidget* focus = QApplication::focusWidget();
            return QStringList{popup ? popup->objectName() : QString(),
                               menu && menu->activeAction() ? menu->activeAction()->text()
                                                            : QString(),
                               bar->activeAction() ? bar->activeAction()->text() : QString(),
                               focus ? focus->objectName() : QString(),
                               w.Edit1->Text(),
                               w.chosen.join(u',')}
                .join(u'|');
        };
        QStringList seen;
        for (const QString& step : keys) {
            QWidget* popup = QApplication::activePopupWidget();
            QWidget* target = popup ? (popup->focusWidget() ? popup->focusWidget() : popup)
                                    : QApplication::focusWidget();
            const QKeySequence sequence(step.size() == 1 ? step.toUpper() : step);
            const QKeyCombination combination = sequence[0];
            const Qt::Key key = combination.key();
            const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
            const auto known =
                std::find_if(std::begin(kRussian), std::end(kRussian), [&](const CyrillicKey& k) {
                    return Qt::Key_A + (k.latin - 'a') == key;
                });
            if (!cyrillic || known == std::end(kRussian)) {
                const QString text =
                    key >= Qt::Key_A && key <= Qt::Key_Z
                        ? (mods & Qt::ShiftModifier ? step.right(1).toUpper() : step.right(1))
                        : QString();
                if (!qt_sendShortcutOverrideEvent(target, 0, key, mods, text)) {
                    QKeyEvent press(QEvent::KeyPress, key, mods, text);
                    QApplication::sendEvent(target, &press);
                }
            } else {
                // As the X11 platform reports the key: the Cyrillic letter, the key's place.
                QString text(QChar(known->cyrillic));
                if (mods & Qt::ShiftModifier)
                    text = text.toUpper();
                const int qtKey = QChar(known->cyrillic).toUpper().unicode();
                if (!qt_sendShortcutOverrideEvent(target, 0, qtKey, mods, text)) {
                    QKeyEvent press(QEvent::KeyPress, qtKey, mods, known->scanCode, 0, 0, text);
                    QApplication::sendEvent(target, &press);
                }
            }
            seen << state();
        }
        return seen;
    };
    const QStringList latin = run(false);
    QCOMPARE(run(true), latin);
    // The test's own check: the first key did what Alt+D and Ctrl+N do on a Latin layout.
    if (keys.first() == "Alt+d")
        QVERIFY2(latin.first().startsWith(QStringLiteral("Datei1|&Neu|&Datei|")),
                 qPrintable(latin.first()));
    if (keys.first() == "Ctrl+n")
        QVERIFY2(latin.first().endsWith(QStringLiteral("|Neu1")), qPrintable(latin.first()));
}

void TestToolkit::doubleClickSkippedTheNames_data() {
    QTest::addColumn<bool>("openedByMouse");
    QTest::addColumn<int>("after"); // ms from the opening press to the next one
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<int>("clicks");
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QTest::addRow("second click of the double-click") << true << 120 << QPoint() << 0;
    QTest::addRow("second press queued before the window showed") << true << 30 << QPoint() << 0;
    QTest::addRow("at the end of the interval") << true << interval << QPoint(2, 2) << 0;
    QTest::addRow("a click after the interval") << true << interval + 1 << QPoint() << 1;
    QTest::addRow("a quick click elsewhere") << true << 120 << QPoint(60, 0) << 1;
    QTest::addRow("opened by the keyboard") << false << 120 << QPoint() << 1;
}

// Regression, issue 14: the second click of a double-click on a range button pressed
// "Namen bestätigen" or "Abbrechen" under the pointer in the window the first click opened.
void TestToolkit::doubleClickSkippedTheNames() {
    QFETCH(bool, openedByMouse);
    QFETCH(int, after);
    QFETCH(QPoint, moved);
    QFETCH(int, clicks);
    // Two windows at one place, a button at one spot in both: the first opens the second.
    Window first(nullptr, "TFirst");
    Window second(nullptr, "TSecond");
    auto* opener = new TButton(first, QStringLiteral("Button1"), {8, 80, 200, 25}, "auf");
    auto* under = new TButton(second, QStringLiteral("Button1"), {8, 80, 200, 25}, "drunter");
    opener->OnClick = [&second] { second.Show(); };
    int pressed = 0;
    under->OnClick = [&pressed] { ++pressed; };
    QVERIFY(guitest::showAndActivate(first));

    const QPoint spot = opener->Widget()->mapToGlobal(QPoint(100, 12));
    const quint64 t0 = 5000000;
    if (openedByMouse) {
        sendMouse(first.Widget()->windowHandle(), QEvent::MouseButtonPress, spot, t0);
        sendMouse(first.Widget()->windowHandle(), QEvent::MouseButtonRelease, spot, t0 + 20);
    } else {
        opener->Click();
    }
    QVERIFY(second.Visible());
    QVERIFY(QTest::qWaitForWindowActive(second.Widget()));
    QCOMPARE(under->Widget()->mapToGlobal(QPoint(100, 12)), spot);
    QWidget* focusBefore = QApplication::focusWidget();

    QWindow* window = second.Widget()->windowHandle();
    sendMouse(window, QEvent::MouseButtonPress, spot + moved, t0 + after);
    if (after < 200)
        sendMouse(window, QEvent::MouseButtonDblClick, spot + moved, t0 + after);
    sendMouse(window, QEvent::MouseButtonRelease, spot + moved, t0 + after + 20);
    QCOMPARE(pressed, clicks);
    if (clicks == 0) {
        QCOMPARE(QApplication::focusWidget(), focusBefore); // the press took no focus either
        // The window takes clicks again once the double-click is over.
        sendMouse(window, QEvent::MouseButtonPress, spot, t0 + 2000);
        sendMouse(window, QEvent::MouseButtonRelease, spot, t0 + 2020);
        QCOMPARE(pressed, 1);
    }
}

// Regression, issue 14: task bars showed each caption, as the windows' icon name was empty.
void TestToolkit::taskBarShowedTheCaptions() {
    const QString untitled = QCoreApplication::applicationName();
    {
        Application->SetTitle(QStringLiteral("Tavorin"));
        // The title is the process's: the tests after this one get their windows without it.
        const auto reset = qScopeGuard([] { Application->SetTitle(QString()); });
        Window w(nullptr);
        w.Show();
        QCOMPARE(w.Widget()->windowIconText(), QStringLiteral("Tavorin"));
        QCOMPARE(w.Widget()->windowTitle(), QStringLiteral("Fenster"));
    }
    QCOMPARE(QCoreApplication::applicationName(), untitled);
    Window later(nullptr);
    later.Show();
    QCOMPARE(later.Widget()->windowIconText(), QString());
}

// Regression, issue 16: FormCreate ran before CreateForm had stored the window's reference.
void TestToolkit::creationHandlerRanBeforeTheReferenceWasSet() {
    Application->CreateForm(Created::reference);
    Created* first = Created::reference;
    QCOMPARE(first->creations, 1);
    QVERIFY(first->foundItself);
    QCOMPARE(Application->MainForm(), first);
    first->RaiseCreate();
    QCOMPARE(first->creations, 1);

    // Made by a window rather than into a reference: created all the same.
    std::unique_ptr<Created> later(NewForm<Created>(nullptr));
    QCOMPARE(later->creations, 1);
    QVERIFY(!later->foundItself);

    // The main window destroyed on its own: the next one made becomes the main window.
    delete first;
    QCOMPARE(Application->MainForm(), nullptr);
    Application->CreateForm(Created::reference);
    QCOMPARE(Application->MainForm(), Created::reference);
    Application->DestroyComponents();
    QCOMPARE(Application->MainForm(), nullptr);
    Created::reference = nullptr;
}

void TestToolkit::closingTheMainWindowEndsTheLoop() {
    struct Plain : TForm {
        explicit Plain(TComponent* owner)
            : TForm(owner) {
            SetDesign(QStringLiteral("TPlain"), QStringLiteral("Schlicht"), {50, 60}, {300, 200});
        }
    };
    Plain* main = nullptr;
    Plain* other = nullptr;
    Application->CreateForm(main);
    Application->CreateForm(other);
    bool otherCloseEndedIt = true;
    QTimer::singleShot(0, [&] {
        other->Show();
        other->Widget()->close(); // only hidden: the loop goes on
        QTimer::singleShot(0, [&] {
            otherCloseEndedIt = false;
            main->Widget()->close(); // the main window's close box
        });
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::quit(); });
    giveUp.start(10000);
    Application->Run(); // shows the main window first
    QVERIFY(giveUp.isActive());
    QVERIFY(!otherCloseEndedIt);
    QVERIFY(!other->Visible());
    QVERIFY(!main->Visible());
    Application->DestroyComponents();
}

void TestToolkit::scaledWindowsLeftTheScreen_data() {
    QTest::addColumn<QPoint>("designed");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("placed");
    // The offscreen screen: 800 x 800, all of it available.
    QTest::addRow("fits: stays") << QPoint(200, 108) << QSize(544, 375) << QPoint(200, 108);
    QTest::addRow("fits exactly") << QPoint(256, 425) << QSize(544, 375) << QPoint(256, 425);
    QTest::addRow("over the right edge") << QPoint(400, 100) << QSize(544, 375) << QPoint(256, 100);
    QTest::addRow("over the bottom") << QPoint(200, 600) << QSize(544, 375) << QPoint(200, 425);
    QTest::addRow("over both") << QPoint(700, 700) << QSize(200, 200) << QPoint(600, 600);
    QTest::addRow("left of the screen") << QPoint(-30, 10) << QSize(200, 200) << QPoint(0, 10);
    QTest::addRow("taller than the screen: top stays on it")
        << QPoint(200, 50) << QSize(544, 900) << QPoint(200, 0);
}

// Regression, issue 14: scaled by 2, the 16-player windows reached below the screen.
void TestToolkit::scaledWindowsLeftTheScreen() {
    QFETCH(QPoint, designed);
    QFETCH(QSize, size);
    QFETCH(QPoint, placed);
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    Placed w(designed, size);
    QCOMPARE(w.PlaceOnScreen(), placed);
    w.Show();
    QCOMPARE(w.Widget()->pos(), placed);
    QCOMPARE(w.Widget()->size(), w.ClientSize()); // the size is never touched
}

QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
