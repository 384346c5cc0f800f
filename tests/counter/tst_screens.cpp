// The counter on the screens families have, offscreen: three screens side by
// side (a 1024x600 netbook, an 800x600 screen and a 1280x1024 one). Where a
// saved place lies on the screens the window opens exactly there; a place off
// every screen is pulled onto the nearest; on the small screens every control
// lies inside the screen and is the widget found under its own middle.
#include "app/app.h"
#include "counter/customer.h"
#include "counter/gui.h"
#include "counter/screenfit.h"
#include "prices/prices.h"
#include "shop/customer.h"
#include "shop/customerfile.h"
#include "shop/prefs.h"
#include "shop/rules.h"
#include "shop/state.h"
#include "support/testmain.h"
#include "ui/menus.h"
#include "voice/player.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

namespace {

const QRect netbook(0, 0, 1024, 600);
const QRect small(1024, 0, 800, 600);
const QRect large(1824, 0, 1280, 1024);

GUI *startAt(const QPoint &saved, const QByteArray &more = {})
{
    QDir().mkpath(prefModule::prefsFolder());
    QFile f(prefModule::prefsFilePath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QStringLiteral("#Window1Position %1,%2\n#SoundFlag SoundOff\n").arg(saved.y()).arg(saved.x()).toUtf8()
                + more);
    f.close();
    prefModule::resetToProgramStart();
    return static_cast<App *>(qApp)->lateStartUp();
}

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT
    voice::RecordingPlayer rec;

private Q_SLOTS:
    void initTestCase()
    {
        voice::setPlayer(&rec);
        QCOMPARE(QGuiApplication::screens().size(), 3);
    }
    void cleanupTestCase() { voice::setPlayer(nullptr); }
    void cleanup()
    {
        delete Prices::existing();
        delete GUI::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(prefModule::customersFilePath());
    }

    void savedPlace_data()
    {
        QTest::addColumn<QPoint>("saved");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<bool>("kept");
        QTest::newRow("on the large screen") << QPoint(1900, 100) << large << true;
        // Against the right edge, a little room below (the menu bar's height
        // depends on the fonts).
        QTest::newRow("large screen, right edge") << QPoint(large.right() + 1 - 687, 380) << large << true;
        // Put partly past an edge by hand, the title bar on screen: as ever.
        QTest::newRow("partly past the right edge") << QPoint(2800, 100) << large << true;
        QTest::newRow("partly past the bottom") << QPoint(1900, 700) << large << true;
        QTest::newRow("below the small screens") << QPoint(300, 700) << netbook << false;
        QTest::newRow("left of every screen") << QPoint(-3000, 50) << netbook << false;
        QTest::newRow("far right") << QPoint(9000, 9000) << large << false;
        QTest::newRow("above every screen") << QPoint(1200, -800) << small << false;
        QTest::newRow("the default place on the netbook") << QPoint(10, 70) << netbook << false;
        QTest::newRow("the default place on 800x600") << QPoint(1034, 70) << small << false;
    }

    // Kept exactly, or pulled wholly inside one screen; either way the file
    // gets the place the window really has.
    void savedPlace()
    {
        QFETCH(QPoint, saved);
        QFETCH(QRect, screen);
        QFETCH(bool, kept);
        GUI *gui = startAt(saved);
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        if (kept) {
            QCOMPARE(gui->pos(), saved);
            QCOMPARE(gui->contentScale(), 1.0);
        } else {
            QTRY_VERIFY2(screen.contains(gui->frameGeometry()), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                                               .arg(gui->frameGeometry().x())
                                                                               .arg(gui->frameGeometry().y())
                                                                               .arg(gui->frameGeometry().width())
                                                                               .arg(gui->frameGeometry().height())));
        }
        QCOMPARE(gui->screen()->geometry(), screen);
        gui->close();
        QFile f(prefModule::prefsFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readLine().trimmed(), QStringLiteral("#Window1Position %1,%2").arg(gui->y()).arg(gui->x()).toUtf8());
    }

    void everyControlInReach_data()
    {
        QTest::addColumn<QPoint>("saved");
        QTest::newRow("1024x600") << QPoint(10, 70);
        QTest::newRow("800x600") << QPoint(1034, 70);
    }

    // Every control lies inside the screen and is what a press in its
    // middle reaches, the texts still fit, and a coin press still counts.
    void everyControlInReach()
    {
        QFETCH(QPoint, saved);
        GUI *gui = startAt(saved);
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        const QRect area = QGuiApplication::screenAt(saved)->availableGeometry();
        QTRY_VERIFY(area.contains(gui->frameGeometry()));
        QVERIFY(gui->contentScale() < 1.0);
        const QList<QWidget *> controls = gui->centralWidget()->findChildren<QWidget *>();
        int checked = 0;
        for (QWidget *control : controls) {
            if (!control->isVisible() || control->objectName().startsWith(u"RoundRectangle"))
                continue; // the canvas on it takes its presses
            const QRect global(control->mapToGlobal(QPoint()), control->size());
            QVERIFY2(area.contains(global), qPrintable(control->objectName()));
            const QPoint middle = global.center();
            QWidget *hit = QApplication::widgetAt(middle);
            QVERIFY2(hit == control || control->isAncestorOf(hit),
                     qPrintable(control->objectName() + QStringLiteral(" is covered by ")
                                + (hit ? hit->objectName() : QStringLiteral("nothing"))));
            if (auto *label = qobject_cast<QLabel *>(control))
                QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                         qPrintable(control->objectName()));
            ++checked;
        }
        QVERIFY(checked > 60);
        // The smallest coin, pressed where a child would.
        QWidget *coin = gui->findChild<QWidget *>(QStringLiteral("Canvas15"));
        QTest::mouseClick(coin, Qt::LeftButton, {}, coin->rect().center());
        QCOMPARE(gui->AmtPaid->text(), QStringLiteral("$0.01"));
    }

    // The scale found always gives a frame inside the area, however the
    // content's pixels round, and on a screen too small for even the
    // smallest scale the window comes at that scale (never a hang).
    void scaleAlwaysFits()
    {
        using namespace counter::screenfit;
        const WindowParts parts{QSize(610, 472), QSize(12, 62)};
        for (int width = 320; width <= 640; ++width) {
            for (int height : {300, 401, 533}) {
                const double scale = scaleToFit(parts, QSize(width, height));
                const QSize frame = frameSize(parts, scale);
                QVERIFY2(scale == smallestScale || (frame.width() <= width && frame.height() <= height),
                         qPrintable(QStringLiteral("%1x%2: scale %3").arg(width).arg(height).arg(scale)));
            }
        }
        QCOMPARE(scaleToFit(parts, QSize(100, 80)), smallestScale);
    }

    // A window belongs to the screen most of it is on, even where its
    // top-left corner lies on another one.
    void homeScreenIsTheOneMostOfItIsOn()
    {
        using namespace counter::screenfit;
        const QList<QRect> areas{QRect(0, 0, 1000, 800), QRect(-1000, 0, 1000, 800)};
        QCOMPARE(homeArea(QRect(-200, 100, 1100, 400), areas), 0);
        QCOMPARE(homeArea(QRect(-900, 100, 600, 400), areas), 1);
        // On no screen at all (one unplugged since): the nearest one.
        QCOMPARE(homeArea(QRect(-3000, 100, 600, 400), areas), 1);
        QCOMPARE(homeArea(QRect(100, 100, 600, 400), {}), -1);
    }

    // Where the ticket goes beside the counter's frame: on its right where
    // the screen has room, else on its left, clear of it; only where neither
    // side has room does it cover the counter's left side, and it always
    // stays on the screen.
    void besideTheCounter_data()
    {
        QTest::addColumn<QRect>("counter");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("room on the right") << QRect(100, 50, 600, 500) << QPoint(708, 50);
        QTest::newRow("against the right edge") << QRect(680, 50, 600, 500) << QPoint(372, 50);
        QTest::newRow("past the right edge") << QRect(900, 50, 600, 500) << QPoint(592, 50);
        QTest::newRow("no room on either side") << QRect(100, 50, 1100, 500) << QPoint(0, 50);
        QTest::newRow("low on the screen") << QRect(100, 600, 600, 500) << QPoint(708, 400);
    }
    void besideTheCounter()
    {
        QFETCH(QRect, counter);
        QFETCH(QPoint, expected);
        const QRect area(0, 0, 1280, 800);
        QCOMPARE(counter::screenfit::besideFrame(counter, QSize(300, 400), area, 8), expected);
    }

    void ticketInReach_data()
    {
        QTest::addColumn<QPoint>("saved");
        QTest::addColumn<bool>("tall"); // a long order and a long count missed
        QTest::newRow("1024x600") << QPoint(10, 70) << false;
        // No room beside the counter at full size: the counter is drawn
        // smaller and moved, so that the ticket covers none of it.
        QTest::newRow("800x600") << QPoint(1034, 70) << false;
        // Too short for the tallest ticket at full size: its texts are set
        // smaller rather than its bottom going off the screen.
        QTest::newRow("800x600, the tallest ticket") << QPoint(1034, 70) << true;
    }

    // With customers on, the order ticket opens wholly inside the screen's
    // free area, beside the counter, and the counter too stays on the screen.
    void ticketInReach()
    {
        QFETCH(QPoint, saved);
        QFETCH(bool, tall);
        prefModule::CustomerSettings customers;
        customers.on = true;
        if (tall) {
            // A level-3 customer with six or more lines on the order.
            std::array<QString, 8> prices;
            for (const auto &info : shop::items)
                prices[static_cast<std::size_t>(info.number - 1)] = QString::fromLatin1(info.defaultPrice);
            customers.level = 3;
            customers.seeded = true;
            for (customers.seed = 1;; ++customers.seed) {
                shop::Dice dice(customers.seed);
                if (shop::orderLines(shop::nextCustomer(3, prices, false, dice)).size() >= 6)
                    break;
            }
        }
        QVERIFY(prefModule::saveCustomers(customers));
        QByteArray prices;
        for (const auto &info : shop::items)
            prices += "#Item" + QByteArray::number(info.number) + " " + info.defaultPrice + "\n";
        GUI *gui = startAt(saved, tall ? prices : QByteArray());
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        auto *ticket = gui->findChild<QWidget *>(QStringLiteral("CustomerTicket"));
        QVERIFY(ticket);
        QTRY_VERIFY(ticket->isVisible()); // once the counter has drawn its first frame
        QVERIFY(QTest::qWaitForWindowExposed(ticket));
        if (tall) {
            // Rung up, then 23 pennies counted and missed: the hint draws them all.
            const shop::CustomerOrder order = gui->customers->order();
            for (int n = 1; n <= 8; ++n)
                for (qint32 k = 0; k < order.quantities[static_cast<std::size_t>(n - 1)]; ++k)
                    gui->BevelButton_Action(n);
            gui->BevelButton9_Action();
            QCOMPARE(gui->customers->stage(), counter::CustomerDesk::Stage::Counting);
            for (int k = 0; k < 23; ++k)
                gui->Canvas_MouseDown(15, 20, 20);
            gui->OK_Action();
            QCoreApplication::sendPostedEvents();
            QVERIFY(ticket->height() > 600 * 3 / 4);
        }
        const QRect area = QGuiApplication::screenAt(saved)->availableGeometry();
        const QRect frame = ticket->frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("ticket %1,%2 %3x%4")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
        QVERIFY(!frame.intersects(gui->frameGeometry()));
        QVERIFY(area.contains(gui->frameGeometry()));

        // Customers switched off: the ticket goes, and a counter drawn
        // smaller to make room for it is drawn at its own size again.
        const QSize withTicket = gui->size();
        menus::findItem(gui->menuBar(), QStringLiteral("FileCustomers"))->trigger();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!ticket->isVisible());
        if (QByteArray(QTest::currentDataTag()).startsWith("800x600"))
            QTRY_VERIFY(gui->width() > withTicket.width());
        else
            QCOMPARE(gui->size(), withTicket);
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir &home = testsupport::isolateHome();
    // Three screens side by side, at the usual 96 dpi, with the offscreen
    // platform's thin window frame.
    const QString config = home.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    auto screen = [](const char *name, const QRect &r) {
        return QStringLiteral(R"({"name": "%1", "x": %2, "y": %3, "width": %4, "height": %5, "logicalDpi": 96})")
            .arg(QString::fromLatin1(name))
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height());
    };
    f.write(QStringLiteral(R"({"screens": [%1, %2, %3]})")
                .arg(screen("netbook", netbook), screen("small", small), screen("large", large))
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    App app(argc, argv);
    TestScreens tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_screens.moc"
