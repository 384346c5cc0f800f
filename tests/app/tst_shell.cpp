#include "app/app.h"
#include "counter/customer.h"
#include "counter/gui.h"
#include "help/aboutbox.h"
#include "help/help.h"
#include "help/printing.h"
#include "history/history.h"
#include "prices/prices.h"
#include "shop/customerfile.h"
#include "shop/players.h"
#include "shop/prefs.h"
#include "shop/state.h"
#include "support/testmain.h"
#include "ui/keyplace.h"
#include "ui/menus.h"
#include "update/selftest.h"
#include "voice/player.h"
#include "voice/speak.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// "item caption [name] shortcut; …", a submenu's items in braces after it.
QString describeItems(QMenu *menu)
{
    QStringList items;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            items << QStringLiteral("- [%1]").arg(a->objectName());
            continue;
        }
        QString item = QStringLiteral("%1 [%2]").arg(a->text(), a->objectName());
        if (!a->shortcut().isEmpty())
            item += u' ' + a->shortcut().toString();
        if (a->isCheckable())
            item += QStringLiteral(" (check)");
        if (a->menu())
            item += QStringLiteral(" {%1}").arg(describeItems(a->menu()));
        items << item;
    }
    return items.join(QStringLiteral("; "));
}

// "Menu caption [name]: item caption [name] shortcut; …" one menu a line.
QString describe(QMenuBar *bar)
{
    QStringList lines;
    for (QAction *menuAction : bar->actions()) {
        QMenu *menu = menuAction->menu();
        lines << QStringLiteral("%1 [%2]: %3").arg(menu->title(), menu->objectName(), describeItems(menu));
    }
    return lines.join(u'\n');
}

QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

App *app()
{
    return static_cast<App *>(qApp);
}

// A visible top-level window by its name.
QWidget *shownWindow(const QString &name)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

QString activeName()
{
    QWidget *active = QApplication::activeWindow();
    return active ? active->objectName() : QString();
}

bool choose(const char *item)
{
    QAction *action = menus::findItem(GUI::instance()->menuBar(), QString::fromLatin1(item));
    if (!action)
        return false;
    action->trigger();
    return true;
}

// Which items of a bar's Edit menu are enabled as it opens.
QString enabledEditItems(QMenuBar *bar)
{
    QMenu *edit = bar->findChild<QMenu *>(QStringLiteral("EditMenu"));
    if (!edit)
        return QStringLiteral("no Edit menu");
    Q_EMIT edit->aboutToShow();
    QStringList on;
    for (QAction *a : edit->actions())
        if (!a->isSeparator() && a->isEnabled())
            on << a->objectName();
    return on.join(u' ');
}

// Speaks as slowly as a real voice and waits the way the real player does;
// says which clips it began.
class SlowPlayer : public voice::SoundPlayer
{
public:
    void playAndWait(voice::Clip clip) override
    {
        if (voice::hushed())
            return;
        begun << voice::clipName(clip);
        QEventLoop loop;
        QTimer::singleShot(clipMs, &loop, &QEventLoop::quit);
        voice::runSpeechWait(loop);
    }
    static constexpr int clipMs = 400;
    QStringList begun;
};

bool onPrivateDisplay()
{
    return QGuiApplication::platformName() == u"xcb"_s && !qEnvironmentVariableIsEmpty("ZINGAROO_PRIVATE_DISPLAY");
}

// Keys through the X server, as a person types them; false where the test
// has no private X display of its own.
bool xdotoolKey(const QString &keys)
{
    return onPrivateDisplay() && QProcess::startDetached(u"xdotool"_s, {u"key"_s, u"--clearmodifiers"_s, keys});
}

// A click on the close box the window manager draws at the right end of the
// window's title bar.
bool clickCloseBox(QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const int title = window->geometry().top() - frame.top();
    if (!onPrivateDisplay() || title < 10)
        return false;
    const QPoint box(frame.right() - title / 2, frame.top() + title / 2);
    return QProcess::startDetached(
        u"xdotool"_s, {u"mousemove"_s, QString::number(box.x()), QString::number(box.y()), u"click"_s, u"1"_s});
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QFile::remove(prefModule::prefsFilePath());
        prefModule::resetToProgramStart();
    }
    void cleanup()
    {
        delete Help::existing();
        delete AboutBox::existing();
        delete selfTest::existing();
        if (Prices *p = Prices::existing())
            delete p;
        delete app()->progressWindow();
        delete GUI::instance();
        QFile::remove(prefModule::customersFilePath());
        QFile::remove(prefModule::playersFilePath());
    }

    void menuBarsAsTheTablesGive()
    {
        std::unique_ptr<QMenuBar> bar1(menus::buildMenuBar1());
        QCOMPARE(bar1->objectName(), QStringLiteral("MenuBar1"));
        QCOMPARE(describe(bar1.get()),
                 QStringLiteral(
                     "&File [FileMenu]: &Customers Come [FileCustomers] (check); Customer &Level [FileCustomerLevel] "
                     "{Level &1: One Dollar [CustomerLevel1] (check); Level &2: Five Dollars [CustomerLevel2] "
                     "(check); Level &3: Big Orders and Sales [CustomerLevel3] (check); - [CustomerLevelSeparator]; "
                     "Level &Follows the Child [CustomerLevelFollows] (check)}; &Money [FileMoney] "
                     "{&US Dollars [MoneyUSD] (check); &Canadian Dollars [MoneyCAD] (check); "
                     "&British Pounds [MoneyGBP] (check); &Euros (Ireland) [MoneyEUR] (check); "
                     "&Australian Dollars [MoneyAUD] (check); &New Zealand Dollars [MoneyNZD] (check); "
                     "&Indian Rupees [MoneyINR] (check); &South African Rand [MoneyZAR] (check)}; "
                     "Change &Player\u2026 [FileChangePlayer]; &Progress\u2026 [FileProgress]; "
                     "Parent's &Gate [FileParentGate] (check); "
                     "- [FileSeparator1]; "
                     "Print Help [FilePrintHelp] Ctrl+P; Quit [FileQuit] Ctrl+Q\n"
                     "&Edit [EditMenu]: &Undo [EditUndo] Ctrl+Z; - [UntitledMenu0]; Cu&t [EditCut] Ctrl+X; "
                     "&Copy [EditCopy] Ctrl+C; &Paste [EditPaste] Ctrl+V; Clear [EditClear]\n"
                     "Sound [SoundMenu]: Sound On [SoundSoundOn] (check); Sound Off [SoundSoundOff] (check)\n"
                     "Prices [PricesMenu]: Show Prices [PricesShow]\n"
                     "Check for Update [CheckforUpdateMenu]: Check Now [CheckforUpdateCheckNow]\n"
                     "ZUP Help [HelpMenu]: Show Help [HelpShow]; About... [AppleAbout]"));
        std::unique_ptr<QMenuBar> bar2(menus::buildMenuBar2());
        QCOMPARE(bar2->objectName(), QStringLiteral("MenuBar2"));
        QCOMPARE(describe(bar2.get()),
                 QStringLiteral("&File [FileMenu]: Print Help [FilePrintHelp] Ctrl+P; &Quit [FileQuit]\n"
                                "&Edit [EditMenu]: &Undo [EditUndo] Ctrl+Z; - [EditSeparator1]; Cu&t [EditCut] Ctrl+X; "
                                "&Copy [EditCopy] Ctrl+C; &Paste [EditPaste] Ctrl+V; &Delete [EditClear]; "
                                "- [EditSeparator2]; Select &All [EditSelectAll] Ctrl+A"));
    }

    // The name message boxes carry as their title.
    void applicationName() { QCOMPARE(QApplication::applicationName(), QStringLiteral("Zingaroo")); }

    void dispatchAsksTheWindowFirst()
    {
        QStringList calls;
        QWidget helpLike, other;
        bool windowAnswer = true;
        menus::setWindowHandler(&helpLike, QStringLiteral("Probe"), [&] {
            calls << QStringLiteral("window");
            return windowAnswer;
        });
        menus::setAppHandler(QStringLiteral("Probe"), [&] {
            calls << QStringLiteral("app");
            return true;
        });
        QVERIFY(menus::dispatch(QStringLiteral("Probe"), &helpLike));
        QVERIFY(menus::dispatch(QStringLiteral("Probe"), &other));
        QVERIFY(menus::dispatch(QStringLiteral("Probe"), nullptr));
        windowAnswer = false; // a window handler that declines passes the command on
        QVERIFY(menus::dispatch(QStringLiteral("Probe"), &helpLike));
        QCOMPARE(calls, (QStringList{u"window"_s, u"app"_s, u"app"_s, u"window"_s, u"app"_s}));
        QVERIFY(!menus::dispatch(QStringLiteral("NoSuchItem"), &other));
        menus::setAppHandler(QStringLiteral("Probe"), nullptr);
    }

    void menuItemsReachTheAppHandlers()
    {
        GUI *gui = app()->lateStartUp();
        QMenuBar *bar = gui->menuBar();
        menus::findItem(bar, QStringLiteral("SoundSoundOff"))->trigger();
        QVERIFY(!prefModule::MySound);
        QCOMPARE(prefModule::SoundFlag, QStringLiteral("SoundOff"));
        QVERIFY(app()->SoundSoundOff()->isChecked());
        QVERIFY(!app()->SoundSoundOn()->isChecked());
        for (int i = 0; i < 2; ++i) { // choosing the checked item again changes nothing
            menus::findItem(bar, QStringLiteral("SoundSoundOn"))->trigger();
            QVERIFY(prefModule::MySound);
            QCOMPARE(prefModule::SoundFlag, QStringLiteral("SoundOn"));
            QVERIFY(app()->SoundSoundOn()->isChecked());
            QVERIFY(!app()->SoundSoundOff()->isChecked());
            QVERIFY(app()->SoundSoundOn()->isEnabled() && app()->SoundSoundOff()->isEnabled());
        }

        // Shown twice with the counter moved in between: one window, which
        // follows the counter the second time too.
        gui->move(300, 200);
        menus::findItem(bar, QStringLiteral("PricesShow"))->trigger();
        QCOMPARE(Prices::existing()->pos(), QPoint(320, 220));
        gui->move(140, 90);
        menus::findItem(bar, QStringLiteral("PricesShow"))->trigger();
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(
            std::count_if(windows.cbegin(), windows.cend(), [](QWidget *w) { return w->objectName() == u"Prices"; }),
            1);
        QCOMPARE(Prices::existing()->pos(), QPoint(160, 110));
        QVERIFY(Prices::existing()->isVisible());
    }

    void quitSavesLikeClosingTheWindow()
    {
        GUI *gui = app()->lateStartUp();
        gui->move(123, 45);
        gui->close();
        const QString byClose = readAll(prefModule::prefsFilePath());
        QVERIFY(byClose.startsWith(QStringLiteral("#Window1Position 45,123\n")));
        delete gui;

        prefModule::resetToProgramStart();
        gui = app()->lateStartUp();
        QCOMPARE(gui->pos(), QPoint(123, 45)); // reopened where it was left
        // Moved and the sound switched off, so that only a save by Quit
        // brings the file up to date.
        gui->move(67, 89);
        menus::findItem(gui->menuBar(), QStringLiteral("SoundSoundOff"))->trigger();
        menus::findItem(gui->menuBar(), QStringLiteral("FileQuit"))->trigger();
        QVERIFY(!gui->isVisible());
        QString expected = byClose;
        expected.replace(QStringLiteral("#Window1Position 45,123\n"), QStringLiteral("#Window1Position 89,67\n"));
        expected.replace(QStringLiteral("#SoundFlag SoundOn\n"), QStringLiteral("#SoundFlag SoundOff\n"));
        QVERIFY(expected != byClose);
        QCOMPARE(readAll(prefModule::prefsFilePath()), expected);
        QCOMPARE(byClose.count(u'\n'), 11);
    }

    // Each show command brings its own window (no other) to the front, also
    // when it is already open behind the counter.
    void menuShowsItsWindowInFront_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::newRow("Show Help") << "HelpShow"
                                   << "Help";
        QTest::newRow("About...") << "AppleAbout"
                                  << "AboutBox";
        QTest::newRow("Check Now") << "CheckforUpdateCheckNow"
                                   << "selfTest";
        QTest::newRow("Show Prices") << "PricesShow"
                                     << "Prices";
    }
    void menuShowsItsWindowInFront()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        GUI *gui = app()->lateStartUp();
        QVERIFY(QTest::qWaitForWindowActive(gui));
        QVERIFY(choose(qPrintable(item)));
        QWidget *shown = shownWindow(window);
        QVERIFY(shown);
        QTRY_COMPARE(activeName(), window);
        for (const char *other : {"Help", "AboutBox", "selfTest"})
            QVERIFY2(window == QLatin1String(other) || !shownWindow(QString::fromLatin1(other)), other);

        // Behind the counter, over the same spot, then chosen again.
        shown->move(gui->pos() + QPoint(30, 30));
        gui->raise();
        gui->activateWindow();
        QTRY_COMPARE(activeName(), QStringLiteral("GUI"));
        // A person takes a moment before choosing again. Sent in the same
        // instant as the focus change xfwm4 has just made, the request to
        // bring the window back was now and then left unanswered when other
        // displays' tests ran beside this one (1 run in 10; none in 20 with
        // the pause).
        QTest::qWait(200);
        QVERIFY(choose(qPrintable(item)));
        QCOMPARE(shownWindow(window), shown);
        QTRY_COMPARE(activeName(), window);
        // Where the window system keeps the stacking order, it is on top.
        if (QGuiApplication::platformName() == u"xcb")
            QTRY_COMPARE(QApplication::topLevelAt(shown->geometry().center()), shown);
    }

    // A customer served or skipped is kept in the child's history, and the
    // Progress window reads it back for that child, the newest first.
    void customersGoIntoTheProgressWindow()
    {
        GUI *gui = app()->lateStartUp();
        QVERIFY(choose("FileCustomers"));
        QVERIFY(gui->customers->isOn() && !gui->customers->order().isEmpty());
        const qint32 skippedTotal = gui->customers->order().total;
        const QString child = gui->customers->players().currentPlayer().id;
        const std::size_t before = history::History().customers(child).size();
        // Next Order before the customer is served: a skip.
        auto *nextOrder = gui->findChild<QPushButton *>(u"BevelButton11"_s);
        QVERIFY(nextOrder);
        nextOrder->click();

        history::History kept;
        QVERIFY2(kept.open(), qPrintable(kept.problem()));
        const std::vector<shop::ServedCustomer> customers = kept.customers(child);
        QCOMPARE(customers.size(), before + 1);
        QVERIFY(customers.back().skipped);
        QCOMPARE(customers.back().total, skippedTotal);

        // The window comes from the module the game loads on first use.
        QVERIFY(choose("FileProgress"));
        QWidget *window = app()->progressWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->objectName(), u"ProgressWindow"_s);
        auto *latest = window->findChild<QTableWidget *>(u"LatestCustomers"_s);
        QVERIFY(latest);
        QCOMPARE(latest->rowCount(), int(before + 1));
        QCOMPARE(latest->item(0, latest->columnCount() - 1)->text(), u"Skipped"_s);
        // Asked for again, the same window comes to the front.
        QVERIFY(choose("FileProgress"));
        QCOMPARE(app()->progressWindow(), window);
    }

    // Print Help (Ctrl+P) and Quit (Ctrl+Q) from the keyboard, whichever
    // window is in front: through the window system's key path, so that two
    // actions claiming one key would show.
    void printAndQuitKeysInEveryWindow_data()
    {
        QTest::addColumn<QString>("item"); // the menu item that opens the window
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        const struct {
            const char *item, *window;
        } windows[] = {{"", "GUI"},
                       {"PricesShow", "Prices"},
                       {"AppleAbout", "AboutBox"},
                       {"CheckforUpdateCheckNow", "selfTest"},
                       {"HelpShow", "Help"}};
        for (const auto &w : windows) {
            QTest::addRow("%s, Ctrl+P", w.window)
                << QString::fromLatin1(w.item) << QString::fromLatin1(w.window) << int(Qt::Key_P);
            QTest::addRow("%s, Ctrl+Q", w.window)
                << QString::fromLatin1(w.item) << QString::fromLatin1(w.window) << int(Qt::Key_Q);
        }
    }
    void printAndQuitKeysInEveryWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(int, key);
        GUI *gui = app()->lateStartUp();
        QVERIFY(QTest::qWaitForWindowActive(gui));
        if (!item.isEmpty())
            QVERIFY(choose(qPrintable(item)));
        QWidget *front = shownWindow(window);
        QVERIFY(front);
        QVERIFY(QTest::qWaitForWindowActive(front));

        QTemporaryDir dir;
        helpprint::PdfPrintSetup setup(dir.filePath(QStringLiteral("help.pdf")), false);
        helpprint::setPrintSetup(&setup);
        QTest::keyClick(front, Qt::Key(key), Qt::ControlModifier);
        helpprint::setPrintSetup(nullptr);
        if (key == Qt::Key_P) {
            QCOMPARE(setup.asked, 1);
            QVERIFY(gui->isVisible());
            QCOMPARE(Help::existing(), nullptr); // printing ends with Help closed
        } else {
            QCOMPARE(setup.asked, 0);
            QVERIFY(!gui->isVisible());
            QVERIFY(QFile::exists(prefModule::prefsFilePath()));
            QCOMPARE(shownWindow(window), nullptr);
        }
    }

    // The editing items are enabled for what the focused control can do:
    // read-only text can be selected and copied, typed prices edited.
    void editItemsFollowTheFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("Help text") << "Help" << false << "EditSelectAll";
        QTest::newRow("Help text, selected") << "Help" << true << "EditCopy EditSelectAll";
        QTest::newRow("counter, no text control") << "GUI" << false << "";
        QTest::newRow("counter, amount due selected") << "EditField1" << true << "EditCopy";
        QTest::newRow("price being typed") << "price" << false << "EditUndo EditPaste";
        QTest::newRow("price being typed, selected")
            << "price" << true << "EditUndo EditCut EditCopy EditPaste EditClear";
    }
    void editItemsFollowTheFocus()
    {
        QFETCH(QString, focus);
        QFETCH(bool, selected);
        QFETCH(QString, enabled);
        GUI *gui = app()->lateStartUp();
        QVERIFY(QTest::qWaitForWindowActive(gui));
        QMenuBar *bar = gui->menuBar();
        if (focus == u"Help") {
            QVERIFY(choose("HelpShow"));
            Help *help = Help::existing();
            QVERIFY(QTest::qWaitForWindowActive(help));
            help->TextArea1()->setFocus();
            if (selected)
                help->TextArea1()->selectAll();
            bar = help->menuBar();
        } else if (focus == u"EditField1") {
            auto *field = gui->findChild<QLineEdit *>(focus);
            QVERIFY(field);
            field->setFocus();
            if (selected)
                field->selectAll();
        } else if (focus == u"price") {
            QVERIFY(choose("PricesShow"));
            Prices *prices = Prices::existing();
            QVERIFY(QTest::qWaitForWindowActive(prices));
            prices->ListBox1->editItem(prices->ListBox1->item(0, 0));
            auto *editor = prices->ListBox1->viewport()->findChild<QLineEdit *>();
            QVERIFY(editor);
            editor->setFocus();
            if (selected)
                editor->selectAll();
            else
                editor->deselect();
        } else {
            gui->setFocus();
        }
        QTRY_VERIFY(QApplication::focusWidget() || focus == u"GUI");
        QCOMPARE(enabledEditItems(bar), enabled);
    }

    // Quit and the close box in the middle of a long
    // sentence: the voice stops there (no clip begins after it), the
    // sentence's call returns long before its end, and the file is saved.
    // On a private X display the key and the close go through the X server
    // and the window manager, where a wait that held back all input held
    // them back too; offscreen they come straight from the platform.
    void quitWhileSpeaking_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+Q") << u"quit key"_s;
        QTest::newRow("close box") << u"close box"_s;
        // Ctrl with the key in Q's place on a keyboard that types no Latin
        // letters: a key press no shortcut took.
        QTest::newRow("Ctrl+Q on a Russian keyboard") << u"quit key by place"_s;
    }
    void quitWhileSpeaking()
    {
        QFETCH(QString, how);
        SlowPlayer slow;
        voice::setPlayer(&slow);
        auto restore = qScopeGuard([] { voice::setPlayer(nullptr); });
        GUI *gui = app()->lateStartUp();
        QVERIFY(QTest::qWaitForWindowActive(gui));
        gui->move(67, 89);

        // A Burger pressed mid-sentence, before the quit: it still counts,
        // handled silently as the game ends.
        QTimer::singleShot(SlowPlayer::clipMs / 2, gui,
                           [gui] { QTest::mouseClick(gui->itemButtons[0], Qt::LeftButton); });
        int begunAtQuit = -1;
        QElapsedTimer sinceQuit;
        QTimer::singleShot(SlowPlayer::clipMs + SlowPlayer::clipMs / 2, gui, [&] {
            begunAtQuit = int(slow.begun.size());
            sinceQuit.start();
            if (how == u"quit key"_s) {
                if (!xdotoolKey(u"ctrl+q"_s))
                    QTest::keyClick(gui->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
            } else if (how == u"quit key by place"_s) {
                ui::testing::setKeysHavePlaces(true);
                QKeyEvent press(QEvent::KeyPress, 0x419, Qt::ControlModifier, 24, 0, 0, {});
                QApplication::sendEvent(gui->windowHandle(), &press);
                ui::testing::setKeysHavePlaces(std::nullopt);
            } else if (!clickCloseBox(gui)) {
                gui->windowHandle()->close();
            }
        });
        // "your change is three dollars forty seven cents": six clips.
        voice::playAndWait(voice::Clip::YourChangeIs);
        voice::SpeakAmount(347);
        const qint64 ms = sinceQuit.isValid() ? sinceQuit.elapsed() : -1;
        qInfo("%s %lld ms after the quit, %lld of %d clips begun", qPrintable(how), static_cast<long long>(ms),
              static_cast<long long>(slow.begun.size()), 6);
        QVERIFY2(begunAtQuit > 0, "the quit came before the voice spoke");
        QCOMPARE(slow.begun.size(), begunAtQuit);
        QCOMPARE(gui->quantityFields[0]->text(), u"1"_s);
        QVERIFY2(ms >= 0 && ms < 3 * SlowPlayer::clipMs, qPrintable(QString::number(ms)));
        QVERIFY(QTest::qWaitFor([&] { return !gui->isVisible(); }, 2000));
        QVERIFY(readAll(prefModule::prefsFilePath()).startsWith(u"#Window1Position 89,67\n"_s));
        // Once the handler has returned the voice speaks again.
        QTest::qWait(10);
        QVERIFY(!voice::hushed());
    }

    // A press while the voice speaks waits for the sentence's end and is
    // then handled, in order; nothing is lost and nothing overlaps.
    void pressesWhileSpeakingWaitTheirTurn()
    {
        SlowPlayer slow;
        voice::setPlayer(&slow);
        auto restore = qScopeGuard([] { voice::setPlayer(nullptr); });
        GUI *gui = app()->lateStartUp();
        QVERIFY(QTest::qWaitForWindowActive(gui));
        QTimer::singleShot(SlowPlayer::clipMs / 2, gui, [&] {
            QTest::mouseClick(gui->itemButtons[0], Qt::LeftButton); // Burger: "OK", "fries"
            QTest::mouseClick(gui->itemButtons[1], Qt::LeftButton); // Fries: "anything else"
        });
        voice::SpeakAmount(347);
        QCOMPARE(slow.begun.size(), 5); // the sentence whole, before the presses
        QCOMPARE(gui->quantityFields[0]->text(), u"0"_s);
        QTRY_COMPARE(slow.begun.size(), 8);
        QCOMPARE(slow.begun.mid(5), (QStringList{u"SndOK"_s, u"SndFries"_s, u"SndAnythingElse"_s}));
        QCOMPARE(gui->quantityFields[0]->text(), u"1"_s);
        QCOMPARE(gui->quantityFields[1]->text(), u"1"_s);
    }

    void shellShortcutsInWindowsWithoutABar()
    {
        app()->lateStartUp();
        showPrices();
        Prices *prices = Prices::existing();
        QStringList keys;
        for (QAction *a : prices->actions())
            keys << a->shortcut().toString();
        QCOMPARE(keys, (QStringList{u"Ctrl+P"_s, u"Ctrl+Q"_s}));
        QVERIFY(QTest::qWaitForWindowActive(prices));
        QTest::keyClick(prices, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!GUI::instance()->isVisible());
        QVERIFY(QFile::exists(prefModule::prefsFilePath()));
    }
};

ZINGAROO_TEST_MAIN_APP(TestShell, App)
#include "tst_shell.moc"
