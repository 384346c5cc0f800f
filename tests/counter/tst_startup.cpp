// Start-up puts the counter on screen and builds the hidden Prices window only
// when it is first used; nothing the player can do may tell.
#include "app/app.h"
#include "counter/gui.h"
#include "prices/prices.h"
#include "shop/prefs.h"
#include "shop/state.h"
#include "support/testmain.h"
#include "voice/player.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

namespace {

App *app()
{
    return static_cast<App *>(qApp);
}

const QByteArray saleOnPrefs = "#Window1Position 70,10\n#Item1 20\n#Item2 10\n#Item3 5\n#Item4 15\n#Item5 25\n"
                               "#Item6 5\n#Item7 10\n#Item8 7\n#SoundFlag SoundOff\n#SaleFlag SaleOn\n";

// Whether a Prices window has been built, asked without referring to it
// (referring builds it).
bool pricesBuilt()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](QWidget *w) { return w->objectName() == u"Prices"; });
}

// The game's objects with a timer running, by class and name.
QStringList runningTimers()
{
    QObjectList objects{qApp};
    const QWidgetList windows = QApplication::topLevelWidgets();
    objects.append(QObjectList(windows.cbegin(), windows.cend()));
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QStringList running;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        QObject *object = objects.at(i);
        objects.append(object->children());
        if (!dispatcher->registeredTimers(object).isEmpty())
            running << QString::fromLatin1(object->metaObject()->className()) + u' ' + object->objectName();
    }
    return running;
}

QByteArray savedFile()
{
    QFile f(prefModule::prefsFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

GUI *start(const QByteArray &prefs)
{
    QFile::remove(prefModule::prefsFilePath());
    QDir().mkpath(prefModule::prefsFolder());
    QFile f(prefModule::prefsFilePath());
    if (f.open(QIODevice::WriteOnly))
        f.write(prefs);
    f.close();
    prefModule::resetToProgramStart();
    return app()->lateStartUp();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
    voice::RecordingPlayer rec;

private Q_SLOTS:
    void initTestCase() { voice::setPlayer(&rec); }
    void cleanupTestCase() { voice::setPlayer(nullptr); }
    void cleanup()
    {
        delete Prices::existing();
        delete GUI::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Not part of the first frame, nor built behind it: Show Prices builds
    // it, with the prices the counter shows.
    void pricesWindowBuiltOnFirstUse()
    {
        GUI *gui = start(saleOnPrefs);
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        QTest::qWait(100);
        QVERIFY(!pricesBuilt());
        QVERIFY(!Prices::ifBuilt());
        app()->_PricesShow_Action();
        QVERIFY(pricesBuilt());
        Prices *prices = Prices::ifBuilt();
        QVERIFY(prices && prices->isVisible());
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(prices->cellText(n - 1, 0), prefModule::item(n));
            QCOMPARE(prices->cellText(n - 1, 1), prefModule::itemSale(n));
        }
    }

    // Once the counter is on screen and settled, nothing runs on a timer:
    // the idle game never wakes. CTest runs this again where the window
    // system never tells a frame (as X11 without a window manager), where
    // the counter must not keep asking for one.
    void idleCounterRunsNoTimer()
    {
        GUI *gui = start(saleOnPrefs);
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        QTest::qWait(100); // whatever the exposure set off has run
        QCOMPARE(runningTimers(), QStringList());
        QCOMPARE(gui->pos(), QPoint(10, 70)); // the saved place, kept
    }

    // The sale prices are there before the window is: the first press, even
    // before the event loop has run once, takes the sale price.
    void salePricesBeforeTheWindow()
    {
        GUI *gui = start(saleOnPrefs);
        QCOMPARE(prefModule::Item1Sale + u' ' + prefModule::Item8Sale, QStringLiteral("16 5"));
        QCOMPARE(gui->priceFields[0]->text(), QStringLiteral("16"));
        gui->BevelButton_Action(1);
        QCOMPARE(gui->EditField1->text(), QStringLiteral("$0.16"));
        gui->RadioButton2_Action(); // sale off: the regular prices, recounted
        QCOMPARE(gui->EditField1->text(), QStringLiteral("$0.20"));
        QVERIFY(!pricesBuilt());
    }

    // Closing the counter saves the same file whether or not the Prices
    // window has been built yet.
    void savingBeforeTheWindowIsBuilt()
    {
        GUI *gui = start(saleOnPrefs);
        QVERIFY(!pricesBuilt());
        gui->close();
        QVERIFY(!pricesBuilt()); // nothing typed in it to take up
        const QByteArray early = savedFile();
        cleanup();

        gui = start(saleOnPrefs);
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        QVERIFY(Prices::existing()); // referred to: built now
        QVERIFY(pricesBuilt());
        gui->close();
        QCOMPARE(savedFile(), early);
        QVERIFY(early.contains("#Item8 7\n"));
    }
};

ZINGAROO_TEST_MAIN_APP(TestStartup, App)
#include "tst_startup.moc"
