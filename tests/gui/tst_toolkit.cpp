// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The form layer's own rules: ownership, closing, and components that wait as data until
// their window is first shown.

#include <QLabel>
#include <QPointer>

#include "guitest.h"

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
    void labelSizesItselfToItsText();
    void returnAndSpacePressTheFocusedButton();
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
    const auto shaped = [](const QWidget* w) {
        return !(w->font().styleStrategy() & QFont::PreferNoShaping);
    };
    Window w(nullptr);
    w.Edit1->SetText(QString::fromUtf16(u"\u0645\u062d\u0645\u062f")); // before the field exists
    w.Show();
    QVERIFY(shaped(w.Edit1->Widget()));
    QVERIFY(!shaped(w.Label1->Widget())); // the window's own German texts

    const struct {
        const char16_t* text;
        bool shaped;
    } cases[] = {
        {u"Jürgen Müller", false},     {u"Łukasz Dvořák", false}, {u"", false},
        {u"Zoe\u0308", true},          // a combining mark
        {u"\u05d0\u05d1\u05d9", true}, // Hebrew
        {u"\U0001f600", true},         // an emoji
        {u"Anna\u200dBerg", true},     // a joiner
        {u"Ödön Weiß", false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        w.Edit1->SetText(text);
        QCOMPARE(w.Edit1->Text(), text);
        QVERIFY2(shaped(w.Edit1->Widget()) == c.shaped, qPrintable(text));
    }
    // Typing the first Arabic letter into a Latin name turns shaping on; nothing else changes.
    w.Edit1->SetText(QStringLiteral("Ali "));
    guitest::typeText(w.Edit1->Widget(), QString::fromUtf16(u"\u0639"));
    QVERIFY(shaped(w.Edit1->Widget()));
    QCOMPARE(w.Edit1->Widget()->font().family(), w.Widget()->font().family());
    QCOMPARE(w.Edit1->Widget()->font().pixelSize(), w.Widget()->font().pixelSize());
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

QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
