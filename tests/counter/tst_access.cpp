// What a screen reader and a child at the keyboard get from the counter.
#include "counter/tables.h"
#include "counterfixture.h"
#include "support/testmain.h"
#include "ui/keyplace.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QTableWidget>
#include <QWindow>

using namespace fixture;
using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *accessible(QWidget *w)
{
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

// Everything a player can see or hear of the counter after a press.
QString snapshot(const QStringList &heard)
{
    QStringList parts;
    const auto fields = GUI::instance()->centralWidget()->findChildren<QLineEdit *>();
    for (QLineEdit *field : fields)
        parts << field->objectName() + u'=' + field->text();
    parts << QStringLiteral("OK=%1 tax=%2").arg(okEnabled()).arg(taxNoteShown());
    parts << QStringLiteral("subtotal=%1 total=%2 Money=%3")
                 .arg(prefModule::subtotal)
                 .arg(GUI::instance()->total)
                 .arg(prefModule::Money);
    parts << QStringLiteral("heard=") + heard.join(u',');
    return parts.join(u' ');
}

// The order every key is tried on: two items, the total, a dollar paid, so
// that each control has something to change.
const QStringList preparation{u"BevelButton1"_s, u"BevelButton2"_s, u"BevelButton9"_s, u"Canvas10"_s};

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT
    voice::RecordingPlayer rec;

    GUI *startActive()
    {
        GUI *gui = startGame();
        gui->activateWindow();
        if (!QTest::qWaitForWindowActive(gui))
            qWarning("the counter window is not active");
        return gui;
    }

public Q_SLOTS:
    void ignoreUrl(const QUrl &) {}

private Q_SLOTS:
    void initTestCase()
    {
        voice::setPlayer(&rec);
        // Return opens the store's page: keep the browser shut.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "ignoreUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "ignoreUrl");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        voice::setPlayer(nullptr);
    }
    void init()
    {
        startActive();
        rec.heard.clear();
    }
    void cleanup()
    {
        ui::testing::setKeysHavePlaces(std::nullopt);
        closeGame();
    }

    void namesRolesAndValues_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        const int button = QAccessible::Button, field = QAccessible::EditableText;
        // Every named control, each with its exact name.
        const char *items[] = {"Burger", "Fries", "Soda", "Shake", "Split", "Cookie", "Toy", "Surprise"};
        const char *prices[] = {"15", "10", "5", "15", "25", "5", "10", "10"};
        for (int n = 1; n <= 8; ++n) {
            const QString item = QString::fromLatin1(items[n - 1]);
            QTest::addRow("%s", items[n - 1]) << QStringLiteral("BevelButton%1").arg(n) << button << item << "";
            QTest::addRow("-1 %s", items[n - 1])
                << QStringLiteral("Canvas%1").arg(n) << button << QStringLiteral("Remove one ") + item << "";
            QTest::addRow("%s price", items[n - 1])
                << QStringLiteral("EditField%1").arg(n + 1) << field << QStringLiteral("Price of %1 in cents").arg(item)
                << QString::fromLatin1(prices[n - 1]);
            QTest::addRow("%s quantity", items[n - 1]) << QStringLiteral("EditField%1").arg(n + 9) << field
                                                       << QStringLiteral("Quantity of ") + item << (n == 1 ? "1" : "0");
        }
        QTest::newRow("Total") << "BevelButton9" << button << "Total"
                               << "";
        QTest::newRow("Next Order") << "BevelButton11" << button << "Next Order"
                                    << "";
        QTest::newRow("OK") << "OK" << button << "OK"
                            << "";
        const char *money[][2] = {{"$5", "Five dollar bill"}, {"$1", "One dollar bill"}, {"$.50", "Half dollar"},
                                  {"$.25", "Quarter"},        {"$.10", "Dime"},          {"$.05", "Nickel"},
                                  {"$.01", "Penny"}};
        for (int n = 9; n <= 15; ++n)
            QTest::newRow(money[n - 9][0])
                << QStringLiteral("Canvas%1").arg(n) << button << QString::fromLatin1(money[n - 9][1]) << "";
        QTest::newRow("amount due") << "EditField1" << field << "Amount due"
                                    << "$0.15";
        QTest::newRow("amount paid") << "AmtPaid" << field << "Amount paid"
                                     << "$0.25";
        QTest::newRow("change") << "Change" << field << "Change back"
                                << "$0.10";
        QTest::newRow("-1 heading") << "StaticText16" << int(QAccessible::StaticText) << "Remove one"
                                    << "";
        QTest::newRow("sale group") << "GroupBox1" << int(QAccessible::Grouping) << "20% Sale?"
                                    << "";
    }
    void namesRolesAndValues()
    {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, value);
        // The values follow the order as it goes.
        pressAll({"BevelButton1", "Canvas12", "OK"});
        QAccessibleInterface *iface = accessible(fixture::control(control));
        QVERIFY(iface && iface->isValid());
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        if (role == QAccessible::EditableText) {
            QCOMPARE(iface->text(QAccessible::Value), value);
            QVERIFY(iface->state().readOnly);
        }
        QVERIFY(!iface->state().invisible);
    }

    void everyControlCanBeSaid()
    {
        showPrices();
        QVERIFY(QTest::qWaitForWindowExposed(Prices::existing()));
        QStringList unnamed;
        for (QWidget *window :
             {static_cast<QWidget *>(GUI::instance()->centralWidget()), static_cast<QWidget *>(Prices::existing())}) {
            const auto widgets = window->findChildren<QWidget *>();
            for (QWidget *w : widgets) {
                QAccessibleInterface *iface = accessible(w);
                if (!w->isVisibleTo(window) || !iface)
                    continue;
                const QAccessible::Role role = iface->role();
                const bool says = role == QAccessible::Button || role == QAccessible::EditableText
                                  || role == QAccessible::StaticText || role == QAccessible::RadioButton
                                  || role == QAccessible::Grouping || role == QAccessible::Table;
                if (says && iface->text(QAccessible::Name).trimmed().isEmpty())
                    unnamed << w->objectName() + u'/' + QString::fromLatin1(w->metaObject()->className());
            }
        }
        // The corner button of the list is not shown.
        unnamed.removeAll(QStringLiteral("/QTableCornerButton"));
        QCOMPARE(unnamed, QStringList());
    }

    void priceListCellsSayTheirItem()
    {
        showPrices();
        QTableWidget *list = Prices::existing()->ListBox1;
        QAccessibleInterface *table = accessible(list);
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Prices in cents"));
        struct Cell {
            int row, column;
            const char *text, *rowHeader, *columnHeader;
        };
        for (Cell c : {Cell{0, 0, "15", "Burger", "Regular price"}, Cell{7, 1, "8", "Surprise", "20% Sale price"}}) {
            QAccessibleInterface *cell = table->tableInterface()->cellAt(c.row, c.column);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), QString::fromLatin1(c.text));
            const auto rows = cell->tableCellInterface()->rowHeaderCells();
            const auto columns = cell->tableCellInterface()->columnHeaderCells();
            QCOMPARE(rows.size(), 1);
            QCOMPARE(columns.size(), 1);
            QCOMPARE(rows.first()->text(QAccessible::Name), QString::fromLatin1(c.rowHeader));
            QCOMPARE(columns.first()->text(QAccessible::Name), QString::fromLatin1(c.columnHeader));
        }
        // Reopened, the list still names its rows; the editor says whose price it holds.
        QVERIFY(Prices::existing()->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        showPrices();
        list = Prices::existing()->ListBox1;
        QCOMPARE(list->verticalHeaderItem(3)->text(), QStringLiteral("Shake"));
        const char *items[] = {"Burger", "Fries", "Soda", "Shake", "Split", "Cookie", "Toy", "Surprise"};
        for (int row = 0; row < 8; ++row) {
            list->editItem(list->item(row, 0));
            QLineEdit *editor = nullptr;
            for (QLineEdit *e : list->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    editor = e;
            QVERIFY(editor);
            QCOMPARE(accessible(editor)->text(QAccessible::Name),
                     QStringLiteral("Price of %1 in cents").arg(QLatin1String(items[row])));
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        QCOMPARE(Prices::existing()->cellText(3, 0), QStringLiteral("15"));
    }

    void canvasPressActionIsAClick()
    {
        press("BevelButton3");
        QAccessibleInterface *fiver = accessible(control("Canvas9"));
        QVERIFY(fiver);
        QAccessibleActionInterface *action = fiver->actionInterface();
        QVERIFY(action);
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QCOMPARE(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{u"F"_s});
        action->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(text("AmtPaid"), QStringLiteral("$5.00"));
        QVERIFY(okEnabled());

        QAccessibleInterface *canvas3 = accessible(control("Canvas3"));
        QVERIFY(canvas3 && canvas3->actionInterface());
        QAccessibleActionInterface *minusSoda = canvas3->actionInterface();
        QCOMPARE(minusSoda->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{u"Shift+3"_s});
        minusSoda->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(text("EditField12"), QStringLiteral("0"));
        QCOMPARE(text("EditField1"), QStringLiteral("$0.00"));
        QCOMPARE(rec.heard, QStringList{u"SndIsThatAll"_s}); // the Soda's own clip, nothing for the rest
    }

    void keyDoesWhatAClickDoes_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tip"); // how the control's tooltip names the key
        for (int n = 1; n <= 8; ++n) {
            QTest::addRow("item %d", n) << QKeySequence(Qt::Key_0 + n) << QStringLiteral("BevelButton%1").arg(n)
                                        << QStringLiteral("key %1 on the top row or the keypad").arg(n);
            QTest::addRow("remove %d", n)
                << QKeySequence(Qt::SHIFT | Qt::Key(Qt::Key_0 + n)) << QStringLiteral("Canvas%1").arg(n)
                << QStringLiteral("key Shift+%1 on the top row").arg(n);
        }
        QTest::newRow("Total") << QKeySequence(Qt::Key_T) << "BevelButton9"
                               << "key T, or the key in T's place on an English keyboard";
        QTest::newRow("Next Order") << QKeySequence(Qt::Key_N) << "BevelButton11"
                                    << "key N, or the key in N's place on an English keyboard";
        QTest::newRow("$5") << QKeySequence(Qt::Key_F) << "Canvas9"
                            << "key F, or the key in F's place on an English keyboard";
        QTest::newRow("$1") << QKeySequence(Qt::Key_D) << "Canvas10"
                            << "key D, or the key in D's place on an English keyboard";
        QTest::newRow("$.50") << QKeySequence(Qt::Key_H) << "Canvas11"
                              << "key H, or the key in H's place on an English keyboard";
        QTest::newRow("$.25") << QKeySequence(Qt::Key_Q) << "Canvas12"
                              << "key Q, or the key in Q's place on an English keyboard";
        QTest::newRow("$.10") << QKeySequence(Qt::Key_M) << "Canvas13"
                              << "key M, or the key in M's place on an English keyboard";
        QTest::newRow("$.05") << QKeySequence(Qt::Key_K) << "Canvas14"
                              << "key K, or the key in K's place on an English keyboard";
        QTest::newRow("$.01") << QKeySequence(Qt::Key_P) << "Canvas15"
                              << "key P, or the key in P's place on an English keyboard";
        QTest::newRow("OK") << QKeySequence(Qt::Key_O) << "OK"
                            << "key O, or the key in O's place on an English keyboard";
    }
    void keyDoesWhatAClickDoes()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, control);
        QFETCH(QString, tip);

        pressAll(preparation);
        rec.heard.clear();
        const QString before = snapshot(rec.heard);
        press(control);
        const QString byMouse = snapshot(rec.heard);
        QVERIFY2(byMouse != before, "the click changed nothing: a useless row");

        closeGame();
        GUI *gui = startActive();
        pressAll(preparation);
        rec.heard.clear();
        QTest::keySequence(gui, key);
        QCOMPARE(snapshot(rec.heard), byMouse);

        // The player can find the key on the control itself.
        QWidget *pressed = fixture::control(control);
        QVERIFY(pressed);
        QVERIFY2(pressed->toolTip().endsWith(u'(' + tip + u')'), qPrintable(pressed->toolTip()));
    }

    // The number keys by their place where the platform tells it (X keycodes
    // 10 … 17 for the top row's 1 … 8), by their digit elsewhere. What each
    // layout's key gives is as X delivers it.
    void numberKeysGoByPlace_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("scanCode");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("remove");
        using KM = Qt::KeyboardModifiers;
        QTest::newRow("us 1") << int(Qt::Key_1) << KM() << 10 << true << 1 << false;
        QTest::newRow("us Shift+1 types !") << int(Qt::Key_Exclam) << KM(Qt::ShiftModifier) << 10 << true << 1 << true;
        QTest::newRow("fr 1 types &") << int(Qt::Key_Ampersand) << KM() << 10 << true << 1 << false;
        QTest::newRow("fr Shift+1 types 1") << int(Qt::Key_1) << KM(Qt::ShiftModifier) << 10 << true << 1 << true;
        QTest::newRow("be 8 types !") << int(Qt::Key_Exclam) << KM() << 17 << true << 8 << false;
        QTest::newRow("de Shift+8 types (")
            << int(Qt::Key_ParenLeft) << KM(Qt::ShiftModifier) << 17 << true << 8 << true;
        QTest::newRow("keypad 2") << int(Qt::Key_2) << KM(Qt::KeypadModifier) << 88 << true << 2 << false;
        // With Num Lock off the keypad types moves; it still orders.
        QTest::newRow("keypad 1, Num Lock off")
            << int(Qt::Key_End) << KM(Qt::KeypadModifier) << 87 << true << 1 << false;
        QTest::newRow("keypad 5, Num Lock off")
            << int(Qt::Key_Clear) << KM(Qt::KeypadModifier) << 84 << true << 5 << false;
        QTest::newRow("keypad 8, Num Lock off, no place")
            << int(Qt::Key_Up) << KM(Qt::KeypadModifier) << 0 << false << 8 << false;
        QTest::newRow("keypad 9, Num Lock off")
            << int(Qt::Key_PageUp) << KM(Qt::KeypadModifier) << 81 << true << 0 << false;
        // The arrows and End beside the letters are not the keypad.
        QTest::newRow("arrow up") << int(Qt::Key_Up) << KM() << 111 << true << 0 << false;
        QTest::newRow("End") << int(Qt::Key_End) << KM() << 115 << true << 0 << false;
        QTest::newRow("top row 9") << int(Qt::Key_9) << KM() << 18 << true << 0 << false;
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << KM(Qt::ControlModifier) << 10 << true << 0 << false;
        QTest::newRow("no place: 3") << int(Qt::Key_3) << KM() << 0 << false << 3 << false;
        QTest::newRow("no place: Shift+3") << int(Qt::Key_3) << KM(Qt::ShiftModifier) << 0 << false << 3 << true;
        QTest::newRow("no place: &") << int(Qt::Key_Ampersand) << KM() << 10 << false << 0 << false;
    }
    void numberKeysGoByPlace()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, scanCode);
        QFETCH(bool, placed);
        QFETCH(int, item);
        QFETCH(bool, remove);
        const counter::ItemKeyPress press = counter::itemKeyPress(key, modifiers, quint32(scanCode), placed);
        QCOMPARE(press.item, item);
        if (item != 0)
            QCOMPARE(press.remove, remove);
    }

    // On a keyboard that types no Latin letters a letter key counts as the
    // English letter in its place. Where a Latin letter is typed it is that
    // letter's (Qt has found it already), and only the letter rows count.
    void lettersGoByPlace_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("scanCode");
        QTest::addColumn<bool>("otherScriptTyped");
        QTest::addColumn<int>("letter");
        QTest::newRow("ru T's place") << 0x415 << 28 << false << int(Qt::Key_T);
        QTest::newRow("ru Q's place") << 0x419 << 24 << false << int(Qt::Key_Q);
        QTest::newRow("ru M's place") << 0x42C << 58 << false << int(Qt::Key_M);
        QTest::newRow("el O's place") << 0x39F << 32 << false << int(Qt::Key_O);
        QTest::newRow("fa F's place") << 0x628 << 41 << false << int(Qt::Key_F);
        QTest::newRow("hi Q's place, a vowel sign") << 0x94C << 24 << false << int(Qt::Key_Q);
        // Punctuation in a letter's place: a letter's place on a keyboard that
        // types another script (Greek and Hebrew put ";" and "/" in Q's
        // place), its own on Dvorak.
        QTest::newRow("el Q's place types ;") << int(Qt::Key_Semicolon) << 24 << true << int(Qt::Key_Q);
        QTest::newRow("he Q's place types /") << int(Qt::Key_Slash) << 24 << true << int(Qt::Key_Q);
        QTest::newRow("Dvorak Q's place types '") << int(Qt::Key_Apostrophe) << 24 << false << 0;
        QTest::newRow("us T") << int(Qt::Key_T) << 28 << true << 0;
        QTest::newRow("fr A in Q's place") << int(Qt::Key_A) << 24 << false << 0;
        QTest::newRow("cz Z with caron in Y's place") << 0x17D << 29 << false << 0;
        QTest::newRow("ru beside P, no letter there") << 0x425 << 34 << false << 0;
        QTest::newRow("ru beside L, no letter there") << 0x416 << 47 << false << 0;
        QTest::newRow("ru beside M, no letter there") << 0x411 << 59 << false << 0;
        QTest::newRow("ru Z's place") << 0x42F << 52 << false << int(Qt::Key_Z);
        QTest::newRow("ru A's place") << 0x424 << 38 << false << int(Qt::Key_A);
        QTest::newRow("ru number row") << int(Qt::Key_1) << 10 << true << 0;
    }
    void lettersGoByPlace()
    {
        QFETCH(int, key);
        QFETCH(int, scanCode);
        QFETCH(bool, otherScriptTyped);
        QFETCH(int, letter);
        QCOMPARE(ui::letterByPlace(key, quint32(scanCode), otherScriptTyped), letter);
    }

    // A whole order on a keyboard of one non-Latin layout, as X delivers its
    // keys, gives what the same order by mouse gives; Ctrl+Q in Q's place
    // quits, saving.
    void wholeOrderWithoutLatinLetters_data()
    {
        QTest::addColumn<QList<int>>("keys"); // what T, F, O and Ctrl+Q's places type
        QTest::newRow("ru") << QList<int>{0x415, 0x410, 0x429, 0x419};
        QTest::newRow("el") << QList<int>{0x3A4, 0x3A6, 0x39F, int(Qt::Key_Semicolon)};
        QTest::newRow("fa") << QList<int>{0x641, 0x628, 0x62E, 0x636};
    }
    void wholeOrderWithoutLatinLetters()
    {
        QFETCH(QList<int>, keys);
        const QStringList order{u"BevelButton1"_s, u"BevelButton1"_s, u"BevelButton9"_s, u"Canvas9"_s, u"OK"_s};
        QVERIFY(pressAll(order));
        const QString byMouse = snapshot(rec.heard);
        closeGame();

        ui::testing::setKeysHavePlaces(true);
        GUI *gui = startActive();
        rec.heard.clear();
        auto pressPlaced = [gui](int key, quint32 scanCode, Qt::KeyboardModifiers modifiers = {}) {
            const QString typed = modifiers ? QString() : QString(QChar(char16_t(key))).toLower();
            // Every key first offers itself to the focus as a shortcut
            // override, then, no shortcut matching, is pressed.
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : gui;
            QKeyEvent offer(QEvent::ShortcutOverride, key, modifiers, scanCode, 0, 0, typed);
            QApplication::sendEvent(focus, &offer);
            QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, typed);
            QApplication::sendEvent(gui->windowHandle(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, typed);
            QApplication::sendEvent(gui->windowHandle(), &release);
        };
        QTest::keyClick(gui, Qt::Key_1);
        QTest::keyClick(gui, Qt::Key_1);
        pressPlaced(keys[0], 28);
        pressPlaced(keys[1], 41);
        pressPlaced(keys[2], 32);
        QCOMPARE(snapshot(rec.heard), byMouse);

        QFile::remove(prefModule::prefsFilePath());
        pressPlaced(keys[3], 24, Qt::ControlModifier);
        QTRY_VERIFY(!gui->isVisible());
        QVERIFY(QFile::exists(prefModule::prefsFilePath()));
    }

    // Only the main button presses: a middle click (pasting, on many
    // desktops) counts no money and takes nothing off the order.
    void middleClickPressesNothing_data()
    {
        QTest::addColumn<QString>("control");
        for (int n = 1; n <= 15; ++n)
            QTest::addRow("Canvas%d", n) << QStringLiteral("Canvas%1").arg(n);
    }
    void middleClickPressesNothing()
    {
        QFETCH(QString, control);
        pressAll(preparation);
        rec.heard.clear();
        const QString before = snapshot(rec.heard);
        QWidget *w = fixture::control(control);
        QVERIFY(w);
        QTest::mouseClick(w, Qt::MiddleButton, {}, w->rect().center());
        QCOMPARE(snapshot(rec.heard), before);
    }

    void keysKeepTheButtonsRules()
    {
        GUI *gui = GUI::instance();
        // OK is still disabled: its key does nothing either.
        QTest::keyClick(gui, Qt::Key_O);
        QCOMPARE(text("Change"), QStringLiteral("$0.00"));
        QVERIFY(rec.heard.isEmpty());
        // Keypad digits and capitals do the same as the plain keys.
        QTest::keyClick(gui, Qt::Key_2, Qt::KeypadModifier);
        QTest::keyClick(gui, Qt::Key_D, Qt::ShiftModifier);
        QCOMPARE(quantityFields(), QStringLiteral("0 1 0 0 0 0 0 0"));
        QCOMPARE(text("AmtPaid"), QStringLiteral("$1.00"));
        // A key held down orders once, not once per repeat.
        QWindow *window = gui->windowHandle();
        for (bool repeat : {false, true, true, true})
            QTest::simulateEvent(window, true, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), repeat);
        QTest::simulateEvent(window, false, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), false);
        QCOMPARE(quantityFields(), QStringLiteral("1 1 0 0 0 0 0 0"));
        // A held letter pays once: a dollar, not a dollar a repeat.
        for (bool repeat : {false, true, true, true})
            QTest::simulateEvent(window, true, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"), repeat);
        QTest::simulateEvent(window, false, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"), false);
        QCOMPARE(text("AmtPaid"), QStringLiteral("$2.00"));
        // Return is still the support button's alone.
        QTest::keyClick(gui, Qt::Key_Return);
        QCOMPARE(text("EditField1"), QStringLiteral("$0.25"));
        QCOMPARE(text("Change"), QStringLiteral("$0.00"));
    }

    void typingPricesOrdersNothing()
    {
        showPrices();
        Prices *prices = Prices::existing();
        QVERIFY(QTest::qWaitForWindowActive(prices));
        QTableWidget *list = prices->ListBox1;
        list->setFocus();
        QTest::keyClicks(list, QStringLiteral("1tfo"));
        const QPoint at = list->visualItemRect(list->item(0, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("12345678"));
        QTest::keySequence(editor, QKeySequence(Qt::SHIFT | Qt::Key_1));
        QTest::keyClicks(editor, QStringLiteral("TNFDHQMKPO"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY2(prefModule::Item1.startsWith(QStringLiteral("12345678")), qPrintable(prefModule::Item1));
        QVERIFY(prefModule::Item1.endsWith(QStringLiteral("TNFDHQMKPO")));
        QCOMPARE(quantityFields(), QStringLiteral("0 0 0 0 0 0 0 0"));
        for (const char *field : {"EditField1", "AmtPaid", "Change"})
            QCOMPARE(text(field), QStringLiteral("$0.00"));
        QVERIFY(rec.heard.isEmpty());

        // Back at the counter the same keys play again.
        GUI::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(GUI::instance()));
        QTest::keyClick(GUI::instance(), Qt::Key_2);
        QCOMPARE(quantityFields(), QStringLiteral("0 1 0 0 0 0 0 0"));
    }

    void roundedFacesAreCrispWhenScaled_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
    }
    void roundedFacesAreCrispWhenScaled()
    {
        // The one-pixel border covers whole device pixels: solid black on
        // the straight edges, white right inside, at any whole scale.
        QFETCH(int, scale);
        QWidget *face = control("RoundRectangle9");
        QImage image(face->size() * scale, QImage::Format_ARGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        face->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const int middle = image.height() / 2;
        for (int x = 0; x < scale; ++x)
            QCOMPARE(image.pixelColor(x, middle), QColor(Qt::black));
        QCOMPARE(image.pixelColor(scale, middle), QColor(Qt::white));
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 1), QColor(Qt::black));
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 1 - scale), QColor(Qt::white));
    }
};

ZINGAROO_TEST_MAIN(TestAccess)
#include "tst_access.moc"
