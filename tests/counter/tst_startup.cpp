// Start-up puts the counter on screen first and builds the hidden Prices
// window after its first frame; nothing the player can do may tell.
#include "app/app.h"
#include "counter/gui.h"
#include "prices/prices.h"
#include "shop/prefs.h"
#include "shop/state.h"
#include "support/testmain.h"
#include "voice/player.h"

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

    void pricesWindowFollowsTheFirstFrame()
    {
        GUI *gui = start(saleOnPrefs);
        QVERIFY(!pricesBuilt()); // not part of the first frame
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        QTRY_VERIFY(pricesBuilt()); // nobody asked: it comes by itself
        Prices *prices = Prices::existing();
        QVERIFY(prices && !prices->isVisible());
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(prices->cellText(n - 1, 0), prefModule::item(n));
            QCOMPARE(prices->cellText(n - 1, 1), prefModule::itemSale(n));
        }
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
        const QByteArray early = savedFile();
        cleanup();

        gui = start(saleOnPrefs);
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        QTRY_VERIFY(pricesBuilt());
        gui->close();
        QCOMPARE(savedFile(), early);
        QVERIFY(early.contains("#Item8 7\n"));
    }
};

ZINGAROO_TEST_MAIN_APP(TestStartup, App)
#include "tst_startup.moc"
