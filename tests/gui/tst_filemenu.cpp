// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The file menu of the 5-6 players window: shortcuts, access key, key names, and the two file
// dialogs, which change nothing whatever the user does in them.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include "core/nameslots.h"
#include "forms/fuenfsechs1.h"
#include "forms/pairingwindow.h"
#include "shell/clock.h"
#include "tests/gui/guitest.h"
#include "toolkit/dialogs.h"
#include "toolkit/menus.h"

using namespace guitest;

namespace {

// Runs `act` on the modal dialog as soon as it is up, while `open` is blocked in it, and then
// closes the dialog whatever `act` did: a check failing inside returns early, and a dialog left
// open would block the test until CTest's timeout. False when a check failed, so that the caller
// stops before its own checks, which run after `open` has returned.
[[nodiscard]] bool withModalDialog(const std::function<void()>& open,
                                   const std::function<void(QFileDialog*)>& act) {
    // `open` returns only after the dialog has closed, so the caller cannot reach the dialog from
    // its own code. The timer is started beforehand and fires inside the dialog's nested event
    // loop, which is the one place where `act` can run.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&poll, &act] {
        // The cast gives null when no modal widget is up and also when the modal one is not a file
        // dialog; in both cases the timer keeps ticking and looks again 10 ms later.
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        // Stopped before `act` runs: `act` spins the event loop itself in its QTRY checks, and a
        // timer still ticking would call `act` again on the same dialog from within.
        poll.stop();
        // `act` may close the dialog, and the dialog may be deleted as a result; the guarded
        // pointer then turns null instead of dangling.
        QPointer<QFileDialog> dialog = shown;
        act(dialog);
        // Where `act` has already accepted or rejected, the dialog is hidden and is not rejected a
        // second time.
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    poll.start(10);
    open();
    // This covers the whole test function so far, not just `act`. True does not prove that `act`
    // ran: if `open` returns without showing a dialog, nothing has failed here, so a test that
    // depends on `act` needs its own evidence.
    return !QTest::currentTestFailed();
}

// The children are looked up by the object names that Qt's own file dialog gives them, so these
// helpers need the widget dialog and not a native one of the platform.
QStringList comboTexts(QFileDialog* dialog) {
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Returns the names in the view's order. The file system model fills in the background, so
// straight after a change of directory or filter the list may be old or incomplete; callers poll
// it with QTRY_VERIFY.
QStringList listedFiles(QFileDialog* dialog) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    // The model spans the whole file tree; only the rows below the view's root belong to the
    // directory on show.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    return names;
}

// The state the dialogs must leave alone: the six name fields, the six stored names and both clock
// labels. The defaulted comparison takes in every member, so a member added here is checked
// without further work.
struct Snapshot {
    QStringList fields;
    QStringList slotTexts;
    QString date, time;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Tfuenfsechs& w) {
    Snapshot s;
    // Fields and slots both count from 1, and the 6 passed to Read selects the group of six.
    for (int k = 1; k <= 6; ++k) {
        s.fields << w.NameField(k)->Text();
        s.slotTexts << QString::fromStdString(TheNameSlots().Read(6, k));
    }
    // The captions of two snapshots can match only because init() freezes the clock; with the real
    // time a minute or second passing between them could make them differ.
    s.date = w.Clock().Date()->Caption();
    s.time = w.Clock().Time()->Caption();
    return s;
}

} // namespace

// QTest calls init() before and cleanup() after every data row, so each row gets a window of its
// own and starts with empty name slots.
class TestFileMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Application->Initialize(); }
    void init() {
        // A frozen clock, so that the clock labels can be compared too.
        SetClockSource([] { return std::time_t(1797000000); });
        // Made after the clock source is set, so that a time read while the window is being built
        // is already the frozen one.
        window = std::unique_ptr<Tfuenfsechs>(NewForm<Tfuenfsechs>(nullptr));
        QVERIFY(showAndActivate(*window));
    }
    void cleanup() {
        // The window goes first, while the frozen clock is still in place. The name slots are
        // shared by the whole process and outlive the window, so they have to be cleared
        // separately or the next row would start with this one's names.
        window.reset();
        ResetClockSource();
        TheNameSlots().Clear(6);
    }

    void menuItemsInOrder();
    void shortcutsFromANameField_data();
    void shortcutsFromANameField();
    void altDOpensTheMenu();
    void filterCombosAsDesigned_data();
    void filterCombosAsDesigned();
    void dialogsChangeNothing_data();
    void dialogsChangeNothing();
    void detailsWereEnglishAndTypedFromContent();
    void dialogGoesWithItsWindow();
    void neuThenConfirmStoresOnlyTheBye();
    void componentsStandBelowTheMenuBar();

private:
    // Owned by the fixture. A test may reset it early, as dialogGoesWithItsWindow does; the reset
    // in cleanup() then does nothing.
    std::unique_ptr<Tfuenfsechs> window;
};

// Each action becomes one string, its text and shortcut or "-" for a separator, so a single
// comparison covers order, access keys, shortcuts and separators. NativeText yields "Strg+N" only
// with the German translation in effect; the portable form would read "Ctrl+N".
void TestFileMenu::menuItemsInOrder() {
    auto* bar = child<QMenuBar>(*window, "MainMenu1");
    QVERIFY(bar);
    QCOMPARE(bar->actions().size(), 1);
    QCOMPARE(bar->actions().first()->text(), QStringLiteral("&Datei"));
    auto* menu = child<QMenu>(*window, "Datei1");
    QStringList items;
    for (QAction* a : menu->actions())
        items << (a->isSeparator()
                      ? QStringLiteral("-")
                      : a->text() + " " + a->shortcut().toString(QKeySequence::NativeText));
    // The ampersand marks the access key inside the open menu: "Ö&ffnen" answers to F, the same
    // letter as its shortcut.
    QCOMPARE(items, (QStringList{"&Neu Strg+N", "-", "Ö&ffnen Strg+F", "&Speichern unter Strg+S",
                                 "-", "&Beenden Strg+B"}));
    QCOMPARE(window->Neu1->Hint(), QStringLiteral("Alle Werte in der Datei löschen"));
    QCOMPARE(window->ffnen1->Hint(), QStringLiteral("Datei öffnen"));
    QCOMPARE(window->Speichernunter1->Hint(),
             QStringLiteral("Datei unter einem anderen Namen speichern"));
    QCOMPARE(window->Beenden1->Hint(), QStringLiteral("Datei beenden"));
}

void TestFileMenu::shortcutsFromANameField_data() {
    // The key, its text and its X key code (evdev) as a layout gives them.
    QTest::addColumn<int>("key");
    // An X key code is the evdev code plus 8: the N key is 49 in evdev and 57 here. It names the
    // physical key whatever letter the layout puts on it.
    QTest::addColumn<int>("keycode");
    // The component name of the menu item expected to fire, or empty where no item may.
    QTest::addColumn<QString>("fired");
    QTest::addRow("Ctrl+N: Neu") << int(Qt::Key_N) << 57 << "Neu1";
    QTest::addRow("Ctrl+F: Öffnen") << int(Qt::Key_F) << 41 << "ffnen1";
    QTest::addRow("Ctrl+S: Speichern unter") << int(Qt::Key_S) << 39 << "Speichernunter1";
    QTest::addRow("Ctrl+B: Beenden") << int(Qt::Key_B) << 56 << "Beenden1";
    QTest::addRow("Ctrl+O: nothing") << int(Qt::Key_O) << 32 << "";
    // A Cyrillic layout alone: the key with N on it gives Т, and so on.
    QTest::addRow("Ctrl+Т on the N key: Neu") << 0x0422 << 57 << "Neu1";
    // For a Cyrillic letter the Qt key value is the code point of its capital, here U+0410, which
    // equals no Latin key. Only the key code 41, the same as in the Ctrl+F row, links it to the
    // menu item.
    QTest::addRow("Ctrl+А on the F key: Öffnen") << 0x0410 << 41 << "ffnen1";
    QTest::addRow("Ctrl+Ы on the S key: Speichern unter") << 0x042b << 39 << "Speichernunter1";
    QTest::addRow("Ctrl+И on the B key: Beenden") << 0x0418 << 56 << "Beenden1";
    // The counterpart to the Ctrl+O row: going by the physical key must not fire anything for a
    // key that has no shortcut.
    QTest::addRow("Ctrl+Щ on the O key: nothing") << 0x0429 << 32 << "";
    QTest::addRow("Ctrl+1: nothing") << int(Qt::Key_1) << 10 << "";
}

// Regression, issue 14, the Cyrillic rows: with only a Cyrillic layout, Ctrl+N, F, S and B did
// nothing, since Qt matches a shortcut by the key's own letter.
void TestFileMenu::shortcutsFromANameField() {
    QFETCH(int, key);
    QFETCH(int, keycode);
    QFETCH(QString, fired);
    // Record instead of acting: Beenden would end the test, the dialogs would block it.
    QStringList log;
    // The handlers keep a reference to the local `log`, so none of these items may be clicked
    // after this function has returned. cleanup() destroys the window, and the handlers with it,
    // right afterwards.
    for (TMenuItem* item :
         {window->Neu1, window->ffnen1, window->Speichernunter1, window->Beenden1})
        item->OnClick = [&log, item] { log << item->Name(); };
    QWidget* field = window->NameField(2)->Widget();
    field->setFocus();
    // As a key arrives from the window system: Qt's shortcuts first, then the key press itself.
    const QString text(QChar(key).toLower());
    // A true result means that a shortcut took the key, and no key press follows. Otherwise the
    // press goes to the field with the key code as its native scan code. In the row for Ctrl+Т no
    // shortcut matches 0x0422, so Neu1 can fire only from the press carrying 57.
    if (!qt_sendShortcutOverrideEvent(field, 0, key, Qt::ControlModifier, text)) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, quint32(keycode), 0, 0, text);
        QApplication::sendEvent(field, &press);
    }
    // The comparison is exact, so an item fired twice, once by the shortcut and once by the key
    // press, fails as well.
    QCOMPARE(log, fired.isEmpty() ? QStringList{} : QStringList{fired});
    QCOMPARE(window->NameField(2)->Text(), QString()); // nothing typed either way
}

void TestFileMenu::altDOpensTheMenu() {
    auto* menu = child<QMenu>(*window, "Datei1");
    // The key goes to a name field rather than to the menu bar, since the access key of "&Datei"
    // has to work while the user is typing a name.
    QTest::keyClick(window->NameField(1)->Widget(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(menu->isVisible());
    // Closed again, so that no popup is left open when cleanup() destroys the window.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

void TestFileMenu::filterCombosAsDesigned_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("texts");
    QTest::addRow("open: one blank before the bracket")
        << false << QStringList{"Alle Dateien (*.*)", "Brevon Dateien (*.brv)"};
    QTest::addRow("save: two blanks before the bracket")
        << true << QStringList{"Alle Dateien  (*.*)", "Brevon Dateien  (*.brv)"};
}

// The callback only collects; the results are compared after the dialog has closed. A check
// failing inside the callback leaves just the callback, which is why the return value of
// withModalDialog has to be looked at before going on.
void TestFileMenu::filterCombosAsDesigned() {
    QFETCH(bool, save);
    QFETCH(QStringList, texts);
    QTemporaryDir dir;
    // Opening for writing creates an empty file, closed again when the temporary QFile goes. One
    // name has no dot and the other has the extension, so the two filters must give different
    // lists.
    for (const char* name : {"ohneendung", "turnier.brv"})
        QVERIFY(QFile(dir.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly));

    QStringList seen, allFiles, brvFiles;
    int preselected = -1;
    if (!withModalDialog([&] { save ? window->Speichernunter1Click() : window->ffnen1Click(); },
                         [&](QFileDialog* dialog) {
                             seen = comboTexts(dialog);
                             auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
                             preselected = combo->currentIndex();
                             // The combo box is read before the directory changes. The new
                             // directory loads in the background, so its files have to be waited
                             // for before the list is copied.
                             dialog->setDirectory(dir.path());
                             QTRY_VERIFY(listedFiles(dialog).contains("turnier.brv"));
                             allFiles = listedFiles(dialog);
                             combo->setCurrentIndex(1);
                             // setCurrentIndex does not emit activated(), which Qt sends only for
                             // a choice made by the user and to which the dialog reacts. Without
                             // this line the combo box would show the second filter while the list
                             // stayed unfiltered.
                             combo->activated(1);
                             QTRY_VERIFY(!listedFiles(dialog).contains("ohneendung"));
                             brvFiles = listedFiles(dialog);
                             dialog->reject();
                         }))
        return;
    QCOMPARE(seen, texts);
    QCOMPARE(preselected, 0);
    // Taken literally, the pattern *.* asks for a dot, yet a file without an extension has to be
    // listed under "Alle Dateien".
    QVERIFY2(allFiles.contains("ohneendung"), qPrintable(allFiles.join(',')));
    QCOMPARE(brvFiles, QStringList{"turnier.brv"});
}

void TestFileMenu::dialogsChangeNothing_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("accept");
    QTest::addRow("open, a file chosen") << false << true;
    QTest::addRow("open, cancelled") << false << false;
    QTest::addRow("save, a name typed") << true << true;
    QTest::addRow("save, cancelled") << true << false;
}

void TestFileMenu::dialogsChangeNothing() {
    QFETCH(bool, save);
    QFETCH(bool, accept);
    QTemporaryDir dir;
    const QString chosen = dir.filePath("neu.brv");
    // An umlaut, empty fields and one of blanks only, so that trimming or converting would show.
    // None of these equals the stored "a" to "f", so copying fields to slots or back would show as
    // well.
    const QStringList names = {"Anna", "Bärbel", "", "  ", "Eva", ""};
    for (int k = 1; k <= 6; ++k)
        window->NameField(k)->SetText(names[k - 1]);
    TheNameSlots().StoreRegistration(6, {"a", "b", "c", "d", "e", "f"});
    const Snapshot before = snapshot(*window);

    // Set at the end of the callback. If the click opened no dialog, nothing would have changed
    // and the later comparisons alone could not tell; this flag does.
    bool closed = false;
    if (!withModalDialog([&] { save ? window->Speichernunter1Click() : window->ffnen1Click(); },
                         [&](QFileDialog* dialog) {
                             auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                             if (accept) {
                                 // The full path of a file that is not there. In the open row the
                                 // dialog therefore has to accept a missing file, and in the save
                                 // row nothing may create it.
                                 name->setText(chosen);
                                 QTest::keyClick(name, Qt::Key_Return);
                             } else {
                                 QTest::keyClick(name, Qt::Key_Escape);
                             }
                             closed = true;
                         }))
        return;
    QVERIFY(closed);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // One comparison for both outcomes: after Return the dialog component must hold a file name,
    // so isEmpty() is false and equals !true; after Escape it must be empty, which equals !false.
    QCOMPARE(save ? window->SaveDialog1->FileName().isEmpty()
                  : window->OpenDialog1->FileName().isEmpty(),
             !accept);
    QVERIFY(snapshot(*window) == before);
    QVERIFY(!QFile::exists(chosen));
    // The line before looks for the exact name; an empty directory also rules out a file under
    // another name, for example with an extension added.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

// Regression, issue 13: under LANG=C.UTF-8 the details read "2 bytes" and "18 Dec 2026", and the
// dialog read files to tell their type. CTest runs it under LANG=C.UTF-8 too.
void TestFileMenu::detailsWereEnglishAndTypedFromContent() {
    QTemporaryDir dir;
    // The same content under two names: only the extension can make one a text document and the
    // other not, as long as the type comes from the name.
    for (const char* name : {"notiz.txt", "ohneendung"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hi"); // text: Qt would call both a text document if it read them
    }
    QVERIFY(QDir(dir.path()).mkdir("Unterordner"));

    // Keyed by the displayed name, so the sort order does not matter. The cells are columns 1 to
    // 3, which makes size, type and date the indexes 0, 1 and 2.
    QMap<QString, QStringList> rows;
    QStringList headers, menu;
    int typeWidth = 0, typeTextWidth = 0;
    if (!withModalDialog([&] { window->ffnen1Click(); },
                         [&](QFileDialog* dialog) {
                             dialog->setDirectory(dir.path());
                             // The cells are read through the model of the details view, so the
                             // dialog need not be switched to that view.
                             auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
                             QAbstractItemModel* model = view->model();
                             const QModelIndex root = view->rootIndex();
                             QTRY_COMPARE(model->rowCount(root), 3);
                             // Names can arrive before the details, so the row count alone does
                             // not mean that the type column is filled.
                             QTRY_VERIFY(!model->index(0, 2, root).data().toString().isEmpty());
                             for (int row = 0; row < 3; ++row) {
                                 QStringList cells;
                                 for (int column = 1; column < 4; ++column)
                                     cells << model->index(row, column, root).data().toString();
                                 rows[model->index(row, 0, root).data().toString()] = cells;
                             }
                             for (int column = 0; column < 4; ++column)
                                 headers << model->headerData(column, Qt::Horizontal).toString();
                             // Both widths are taken while the dialog is up, the text's in the
                             // view's own font, so the comparison after closing holds for whatever
                             // font is in use.
                             typeWidth = view->header()->sectionSize(2);
                             typeTextWidth = view->fontMetrics().horizontalAdvance(
                                 QStringLiteral("Einfaches Textdokument"));
                             auto* name =
                                 dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                             // createStandardContextMenu leaves the menu to its caller, who has to
                             // delete it.
                             std::unique_ptr<QMenu> context(name->createStandardContextMenu());
                             // Such an action carries its shortcut after a tab; the part before
                             // it, for example "&Rückgängig", is what gets compared.
                             for (QAction* a : context->actions())
                                 if (!a->isSeparator())
                                     menu << a->text().section(QLatin1Char('\t'), 0, 0);
                             dialog->reject();
                         }))
        return;
    QCOMPARE(headers, (QStringList{"Name", "Größe", "Typ", "Änderungsdatum"}));
    QCOMPARE(rows.value("notiz.txt").mid(0, 2), (QStringList{"2 Bytes", "Einfaches Textdokument"}));
    QCOMPARE(rows.value("Unterordner").mid(0, 2), (QStringList{"", "Verzeichnis"}));
    // Typed by its name alone, which says nothing.
    QCOMPARE(rows.value("ohneendung").at(0), QStringLiteral("2 Bytes"));
    // What exactly the type reads is left open; the check only rules out the answer that reading
    // the content would give.
    QVERIFY2(rows.value("ohneendung").at(1) != "Einfaches Textdokument",
             qPrintable(rows.value("ohneendung").at(1)));
    // Two digits each for day, month and year, then the time: "18.12.26 09:05" matches, "18 Dec
    // 2026" does not.
    const QRegularExpression germanDate(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d$"));
    for (const QStringList& cells : rows)
        QVERIFY2(germanDate.match(cells.at(2)).hasMatch(), qPrintable(cells.at(2)));
    QVERIFY2(typeWidth > typeTextWidth, qPrintable(QString::number(typeWidth)));
    QVERIFY2(menu.contains("&Rückgängig") && menu.contains("Alles auswählen"),
             qPrintable(menu.join(',')));
}

void TestFileMenu::dialogGoesWithItsWindow() {
    QPointer<QFileDialog> shown;
    if (!withModalDialog([&] { window->Speichernunter1Click(); },
                         [&](QFileDialog* dialog) {
                             shown = dialog;
                             dialog->reject();
                         }))
        return;
    // The dialog must still exist after it was closed. Otherwise the last check would pass without
    // the window's destruction having had anything to do with it.
    QVERIFY(shown);
    window.reset();
    QVERIFY(shown.isNull());
}

void TestFileMenu::neuThenConfirmStoresOnlyTheBye() {
    for (int k = 1; k <= 6; ++k)
        window->NameField(k)->SetText(QStringLiteral("Spieler %1").arg(k));
    TheNameSlots().StoreRegistration(6, {"a", "b", "c", "d", "e", "f"});
    // Sent as a key to a field, so the whole path from shortcut to handler is covered. The slots
    // were filled with other texts than the fields, and both have to be empty afterwards.
    QTest::keyClick(window->NameField(2)->Widget(), Qt::Key_N, Qt::ControlModifier);
    for (int k = 1; k <= 6; ++k) {
        QVERIFY(window->NameField(k)->Text().isEmpty());
        QVERIFY(TheNameSlots().Read(6, k).empty());
    }
    // Confirming six empty fields stores empty names for 1 to 5, while the sixth slot receives the
    // bye's text.
    QTest::mouseClick(window->Button(1)->Widget(), Qt::LeftButton);
    for (int k = 1; k <= 5; ++k)
        QVERIFY(TheNameSlots().Read(6, k).empty());
    QCOMPARE(TheNameSlots().Read(6, 6), std::string("spielfrei"));
}

void TestFileMenu::componentsStandBelowTheMenuBar() {
    auto* bar = child<QMenuBar>(*window, "MainMenu1");
    const QWidget* client = window->ClientWidget();
    // The client area starts right below the menu bar, so the designed coordinates checked next
    // are relative to it and need no offset for the bar.
    QCOMPARE(client->mapTo(window->Widget(), QPoint(0, 0)).y(), bar->height());
    QCOMPARE(window->NameField(6)->Widget()->geometry(), QRect(16, 232, 121, 21));
    QCOMPARE(window->Clock().Date()->Widget()->pos(), QPoint(320, 312));
    // The bar must not take its height from the client area, or the clock at the bottom would be
    // cut off.
    QVERIFY(client->rect().contains(window->Clock().Time()->Widget()->geometry()));
}

QTEST_MAIN(TestFileMenu)
#include "tst_filemenu.moc"
