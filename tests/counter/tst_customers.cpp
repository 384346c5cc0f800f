// Customers at the real counter: a customer orders, the child rings it up,
// the customer pays, the child counts the change back and the game checks it.
// With customers off the counter is as it always was.
#include "counter/customer.h"
#include "counter/parentgate.h"
#include "counter/tables.h"
#include "counter/ticket.h"
#include "counterfixture.h"
#include "shop/customer.h"
#include "shop/customerfile.h"
#include "shop/players.h"
#include "shop/rules.h"
#include "support/testmain.h"
#include "ui/menus.h"
#include "ui/ui.h"
#include "voice/speak.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QShortcut>
#include <QTableWidget>

#include <algorithm>
#include <utility>

using namespace fixture;
using namespace Qt::StringLiterals;
using counter::CustomerDesk;

namespace {

std::array<QString, 8> defaultPrices()
{
    std::array<QString, 8> p;
    for (const auto &info : shop::items)
        p[static_cast<std::size_t>(info.number - 1)] = QString::fromLatin1(info.defaultPrice);
    return p;
}

// The first seed from `from` on whose first customer is (or is not) on a sale day.
quint64 seedWithSale(bool sale, quint64 from = 1)
{
    for (quint64 seed = from;; ++seed) {
        shop::Dice dice(seed);
        if (shop::nextCustomer(3, defaultPrices(), false, dice).sale == sale)
            return seed;
    }
}

CustomerDesk *desk()
{
    return GUI::instance()->customers;
}

QAction *menuItem(const char *name)
{
    return menus::findItem(GUI::instance()->menuBar(), QString::fromLatin1(name));
}

bool chooseMenuItem(const char *name)
{
    QAction *item = menuItem(name);
    if (!item)
        return false;
    item->trigger();
    return true;
}

QString canvasFor(qint32 cents)
{
    for (int n = 9; n <= 15; ++n)
        if (counter::moneyButton(n).cents == cents)
            return u"Canvas%1"_s.arg(n);
    return {};
}

// Presses the money buttons for each piece.
bool countBack(const std::vector<qint32> &pieces)
{
    for (qint32 piece : pieces)
        if (!press(canvasFor(piece)))
            return false;
    return true;
}

// The right change in other pieces than the fewest: every $5 as five $1
// bills and the first $1 as four quarters.
std::vector<qint32> otherPieces(qint32 change)
{
    std::vector<qint32> pieces;
    bool brokeADollar = false;
    for (qint32 p : shop::fewestPieces(change)) {
        if (p == 500)
            pieces.insert(pieces.end(), 5, 100);
        else if (p == 100 && !brokeADollar)
            pieces.insert(pieces.end(), 4, 25), brokeADollar = true;
        else
            pieces.push_back(p);
    }
    return pieces;
}

bool ringUp(const shop::CustomerOrder &order)
{
    for (int n = 1; n <= 8; ++n)
        for (qint32 k = 0; k < order.quantities[static_cast<std::size_t>(n - 1)]; ++k)
            if (!press(u"BevelButton%1"_s.arg(n)))
                return false;
    return press(u"BevelButton9");
}

QString ticketText(const char *label)
{
    QWidget *ticket = desk()->ticket();
    auto *l = ticket ? ticket->findChild<QLabel *>(QString::fromLatin1(label)) : nullptr;
    return l ? l->text() : u"<missing>"_s;
}

counter::OrderTicket *orderTicket()
{
    return qobject_cast<counter::OrderTicket *>(desk()->ticket());
}

counter::OrderTicket::Mood mood()
{
    counter::OrderTicket *ticket = orderTicket();
    return ticket ? ticket->view().mood : counter::OrderTicket::Mood::None;
}

// The pieces drawn on the ticket as counted back.
std::vector<qint32> countedPieces()
{
    QWidget *ticket = desk()->ticket();
    auto *strip = ticket ? ticket->findChild<counter::MoneyStrip *>(u"CustomerCountedPieces"_s) : nullptr;
    return strip ? strip->pieces() : std::vector<qint32>{};
}

// Whether the ticket covers any of the counter: as a window of its own
// beside the counter's frame, or as part of the counter window beside its
// content.
bool ticketCoversCounter()
{
    GUI *gui = GUI::instance();
    QWidget *ticket = desk()->ticket();
    if (ticket->isWindow())
        return ticket->frameGeometry().intersects(gui->frameGeometry());
    const QRect inCounter(ticket->mapTo(gui, QPoint()), ticket->size());
    return inCounter.intersects(gui->centralWidget()->geometry());
}

// The first seed whose first customer of a level, at these prices with the
// sale switch as given, passes the test.
template <typename Pred>
quint64 seedWhere(int level, Pred passes, const std::array<QString, 8> &prices = defaultPrices(), bool saleOn = false)
{
    for (quint64 seed = 1;; ++seed) {
        shop::Dice dice(seed);
        if (passes(shop::nextCustomer(level, prices, saleOn, dice)))
            return seed;
    }
}

QByteArray customersFile(int level, quint64 seed, const QByteArray &more = {})
{
    return "#Customers On\n#CustomerLevel " + QByteArray::number(level) + "\n#Seed " + QByteArray::number(seed) + "\n"
           + more;
}

// What the counter shows enabled, in groups a child would name.
struct Enabled {
    bool items, takeOff, total, money, ok, nextOrder, saleSwitch;
    friend bool operator==(const Enabled &, const Enabled &) = default;
};

Enabled enabledNow()
{
    auto on = [](const QString &name) {
        QWidget *w = control(name);
        return w && w->isEnabled();
    };
    Enabled e{true, true, on(u"BevelButton9"_s), true, on(u"OK"_s), on(u"BevelButton11"_s), on(u"GroupBox1"_s)};
    for (int n = 1; n <= 8; ++n) {
        e.items = e.items && on(u"BevelButton%1"_s.arg(n));
        e.takeOff = e.takeOff && on(u"Canvas%1"_s.arg(n));
    }
    for (int n = 9; n <= 15; ++n)
        e.money = e.money && on(u"Canvas%1"_s.arg(n));
    // A group is either all on or all off.
    for (int n = 2; n <= 8; ++n) {
        if (on(u"BevelButton%1"_s.arg(n)) != on(u"BevelButton1"_s))
            fail(u"item buttons differ"_s);
        if (on(u"Canvas%1"_s.arg(n)) != on(u"Canvas1"_s))
            fail(u"take-off buttons differ"_s);
    }
    for (int n = 10; n <= 15; ++n)
        if (on(u"Canvas%1"_s.arg(n)) != on(u"Canvas9"_s))
            fail(u"money buttons differ"_s);
    return e;
}

// Whether the counter shows just these enabled; says what it shows if not.
bool enabledAre(const Enabled &wanted)
{
    const Enabled e = enabledNow();
    if (e == wanted)
        return true;
    fail(u"enabled: items %1 takeOff %2 total %3 money %4 ok %5 next %6 sale %7"_s.arg(e.items)
             .arg(e.takeOff)
             .arg(e.total)
             .arg(e.money)
             .arg(e.ok)
             .arg(e.nextOrder)
             .arg(e.saleSwitch));
    return false;
}

// Sets the regular price of item n in the Prices window, as a parent types it.
void setPrice(int n, const QString &price)
{
    Prices *prices = Prices::instance();
    prices->ListBox1->item(n - 1, 0)->setText(price);
    prices->ListBox1_Change();
}

QByteArray prefsWithPrices(const QList<int> &prices, bool saleOn = false, bool soundOn = true)
{
    QByteArray file = "#Window1Position 70,10\n";
    for (int n = 1; n <= 8; ++n)
        file += "#Item" + QByteArray::number(n) + " " + QByteArray::number(prices[n - 1]) + "\n";
    return file + "#SoundFlag " + (soundOn ? "SoundOn" : "SoundOff") + "\n#SaleFlag " + (saleOn ? "SaleOn" : "SaleOff")
           + "\n";
}

QStringList heardFor(voice::RecordingPlayer &rec, const std::function<void()> &speak)
{
    const QStringList before = std::exchange(rec.heard, {});
    speak();
    return std::exchange(rec.heard, before);
}

void writePlayers(const QByteArray &file)
{
    QDir().mkpath(prefModule::prefsFolder());
    QFile f(prefModule::playersFilePath());
    if (!f.open(QIODevice::WriteOnly))
        fail(u"cannot write the players' file"_s);
    f.write(file);
}

// The counter window, active, as a child at the keyboard has it.
GUI *activeCounter()
{
    GUI *gui = GUI::instance();
    gui->activateWindow();
    if (!QTest::qWaitForWindowActive(gui))
        fail(u"the counter is not the active window"_s);
    return gui;
}

// The chooser once it has come up, active. Offscreen, the counter may take
// the keyboard back as its ticket shows, which no window manager does.
QWidget *activeChooser()
{
    if (!QTest::qWaitFor([] { return desk()->chooser() && desk()->chooser()->isVisible(); }))
        return fail(u"no chooser"_s), nullptr;
    QWidget *chooser = desk()->chooser();
    chooser->activateWindow();
    if (!QTest::qWaitFor([chooser] { return QApplication::activeWindow() == chooser; }))
        fail(u"the chooser is not the active window"_s);
    return chooser;
}

// Serves the customer on the counter right: rung up, the change in fewest pieces, OK.
bool serve()
{
    const shop::CustomerOrder order = desk()->order();
    return ringUp(order) && countBack(shop::fewestPieces(order.change())) && press(u"OK");
}

} // namespace

class TestCustomers : public QObject
{
    Q_OBJECT
    voice::RecordingPlayer rec;

    void startWith(const QByteArray &customersFile, const QByteArray &prefsFile = {})
    {
        QFile::remove(prefModule::customersFilePath());
        if (!customersFile.isEmpty()) {
            QDir().mkpath(prefModule::prefsFolder());
            QFile f(prefModule::customersFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(customersFile);
        }
        startGame(prefsFile);
        rec.heard.clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        voice::setPlayer(&rec);
        answerAsAParent();
    }
    void cleanupTestCase() { voice::setPlayer(nullptr); }
    // A grown-up answers the gate unless a test asks otherwise: the real one
    // would wait for a person.
    static void answerAsAParent()
    {
        counter::setGateAnswerer([](QWidget *) { return true; });
    }
    void cleanup()
    {
        closeGame();
        QDir(prefModule::customersFilePath()).removeRecursively();
        QFile::remove(prefModule::customersFilePath());
        QFile::remove(prefModule::playersFilePath());
        answerAsAParent();
    }

    void offByDefault()
    {
        startWith({});
        QVERIFY(menuItem("FileCustomers") && !menuItem("FileCustomers")->isChecked());
        QVERIFY(menuItem("CustomerLevel1") && menuItem("CustomerLevel1")->isChecked());
        QVERIFY(!menuItem("CustomerLevel2")->isChecked() && !menuItem("CustomerLevel3")->isChecked());
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Away);
        QVERIFY(!desk()->ticket());
        // Nothing of the children's progress shows in a family that never
        // had customers.
        for (const char *item : {"FileChangePlayer", "FileProgress", "FileParentGate", "CustomerLevelFollows"})
            QVERIFY2(menuItem(item) && !menuItem(item)->isVisible(), item);
        // The money buttons and OK do what they always did.
        QVERIFY(pressAll({u"BevelButton1", u"BevelButton9"}));
        QVERIFY(pay({u"$1"}));
        QCOMPARE(text("AmtPaid"), u"$1.00"_s);
        QVERIFY(press(u"OK"));
        QCOMPARE(text("Change"), u"$0.84"_s);
        GUI::instance()->savePreferences();
        QVERIFY(!QFile::exists(prefModule::customersFilePath()));
        QCOMPARE(readFile(prefModule::prefsFilePath()).count(u'\n'), 11);
        QVERIFY(!prefModule::playersFileExists());
    }

    void servedAtEveryLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("misses"); // wrong counts before the right one (2: shown)
        QTest::addColumn<bool>("sound");
        for (int level = shop::firstLevel; level <= shop::lastLevel; ++level) {
            const QByteArray l = "level " + QByteArray::number(level);
            QTest::newRow((l + ", right first time").constData()) << level << quint64(level) << 0 << true;
            QTest::newRow((l + ", right the second time").constData()) << level << quint64(10 + level) << 1 << true;
            QTest::newRow((l + ", wrong twice").constData()) << level << quint64(20 + level) << 2 << true;
        }
        QTest::newRow("level 3, a sale day") << 3 << seedWithSale(true) << 0 << true;
        QTest::newRow("level 3, a plain day, the sale was on") << 3 << seedWithSale(false) << 0 << true;
        QTest::newRow("sound off") << 2 << quint64(5) << 1 << false;
    }

    void servedAtEveryLevel()
    {
        QFETCH(int, level);
        QFETCH(quint64, seed);
        QFETCH(int, misses);
        QFETCH(bool, sound);
        const QByteArray prefs =
            "#Window1Position 70,10\n#Item1 15\n#Item2 10\n#Item3 5\n#Item4 15\n#Item5 25\n"
            "#Item6 5\n#Item7 10\n#Item8 10\n#SoundFlag "
            + QByteArray(sound ? "SoundOn" : "SoundOff") + "\n#SaleFlag "
            + QByteArray(QTest::currentDataTag() == "level 3, a plain day, the sale was on"_ba ? "SaleOn" : "SaleOff")
            + "\n";
        startWith("#Customers Off\n#CustomerLevel " + QByteArray::number(level) + "\n#Seed " + QByteArray::number(seed)
                      + "\n",
                  prefs);
        QVERIFY(chooseMenuItem("FileCustomers"));
        QVERIFY(menuItem("FileCustomers")->isChecked());
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Ordering);
        const shop::CustomerOrder order = desk()->order();
        QCOMPARE(order.level, level);

        // The customer steps up to a fresh counter and says the order, which
        // the ticket shows beside the counter.
        if (sound) {
            QVERIFY(rec.heard.size() > 3);
            QCOMPARE(rec.heard.mid(0, 2), (QStringList{u"SndOrder"_s, u"SndIdLike"_s}));
            QCOMPARE(rec.heard.last(), u"SndPlease"_s);
            // Each item on the order is named once, and no other.
            static const char *const itemWords[8][2] = {
                {"SndBurger", "SndBurgers"}, {"SndFries", "SndFries"},        {"SndSoda", "SndSodas"},
                {"SndShake", "SndShakes"},   {"SndSplit", "SndSplits"},       {"SndCookie", "SndCookies"},
                {"SndToy", "SndToys"},       {"SndSurprise", "SndSurprises"},
            };
            for (int n = 0; n < 8; ++n) {
                const qint32 q = order.quantities[static_cast<std::size_t>(n)];
                const auto named = std::count_if(rec.heard.cbegin(), rec.heard.cend(), [n](const QString &clip) {
                    return clip == QLatin1String(itemWords[n][0]) || clip == QLatin1String(itemWords[n][1]);
                });
                QVERIFY2(named == (q > 0 ? 1 : 0), qPrintable(rec.heard.join(u' ')));
                if (q > 0)
                    QVERIFY(rec.heard.contains(QLatin1String(itemWords[n][q == 1 ? 0 : 1])));
            }
        } else {
            QVERIFY(rec.heard.isEmpty());
        }
        QWidget *ticket = desk()->ticket();
        QTRY_VERIFY(ticket && ticket->isVisible());
        // Beside the counter, never over it, whatever room the screen has.
        QVERIFY(!ticketCoversCounter());
        QCOMPARE(ticketText("CustomerOrder"), shop::orderLines(order).join(u'\n'));
        QCOMPARE(checked("RadioButton1"), order.sale);
        QCOMPARE(ticket->findChild<QLabel *>(u"CustomerSale"_s)->isVisibleTo(ticket), order.sale);
        QCOMPARE(text("AmtPaid"), u"$0.00"_s);

        // Rung up and totalled: the customer pays, and says so.
        rec.heard.clear();
        QVERIFY(ringUp(order));
        QCOMPARE(text("EditField1"), shop::moneyText(order.total / 100.0));
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Counting);
        QCOMPARE(text("AmtPaid"), shop::moneyText(order.cash / 100.0));
        QVERIFY(okEnabled());
        if (sound) {
            // The total asked for, then the customer: "here's one dollar"
            // for the one bill of level 1, else the amount ("here's five
            // dollars").
            const qsizetype heres = rec.heard.indexOf(u"SndHeres"_s);
            QVERIFY2(heres > 0 && rec.heard[heres - 1] == u"SndPlease"_s, qPrintable(rec.heard.join(u' ')));
            const QStringList paying = rec.heard.mid(heres);
            if (order.cash == 100)
                QCOMPARE(paying, (QStringList{u"SndHeres"_s, u"SndOneDollar"_s}));
            else
                QVERIFY2(paying.size() > 2 && paying.last() == u"SndDollars"_s, qPrintable(paying.join(u' ')));
        }

        const qint32 change = order.change();
        for (int miss = 0; miss < misses; ++miss) {
            rec.heard.clear();
            std::vector<qint32> wrong = shop::fewestPieces(change);
            wrong.push_back(1); // a penny too many
            QVERIFY(countBack(wrong));
            QCOMPARE(text("Change"), shop::moneyText((change + 1) / 100.0));
            QVERIFY(press(u"OK"));
            if (miss == 0) {
                QCOMPARE(desk()->stage(), CustomerDesk::Stage::Counting);
                QCOMPARE(text("Change"), u"$0.00"_s); // counted afresh
                QCOMPARE(mood(), counter::OrderTicket::Mood::Wrong);
                if (sound)
                    QCOMPARE(rec.heard.last(), u"SndLetsCountAgain"_s);
            }
        }
        if (misses < 2) {
            rec.heard.clear();
            QVERIFY(countBack(otherPieces(change)));
            QCOMPARE(text("Change"), shop::moneyText(change / 100.0));
            QCOMPARE(ticketText("CustomerCountedTotal"), shop::moneyText(change / 100.0));
            QCOMPARE(countedPieces(), otherPieces(change));
            rec.heard.clear();
            QVERIFY(press(u"OK"));
            if (sound)
                QCOMPARE(rec.heard, QStringList{u"SndThatsRight"_s});
            QCOMPARE(mood(), counter::OrderTicket::Mood::Right);
        } else {
            // The second miss: the game counts the right change up itself,
            // piece by piece, shown and said.
            QCOMPARE(text("Change"), shop::moneyText(change / 100.0));
            QCOMPARE(countedPieces(), shop::fewestPieces(change));
            QCOMPARE(mood(), counter::OrderTicket::Mood::Shown);
            if (sound) {
                const QStringList heard = rec.heard;
                rec.heard.clear();
                if (change) {
                    voice::SpeakAmount(order.total);
                    for (qint32 amount : shop::countUp(order.total, shop::fewestPieces(change)))
                        if (amount != order.total)
                            voice::SpeakCountedTo(amount);
                    rec.heard << u"YourChangeIs"_s;
                    voice::SpeakAmount(change);
                } else {
                    rec.heard << u"PerfectThankYouVeryMuch"_s;
                }
                QCOMPARE(heard.mid(heard.size() - rec.heard.size()), rec.heard);
                QVERIFY(!heard.contains(u"SndPlease"_s));
            }
        }
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Served);
        QVERIFY(prefModule::PleaseFlag);
        const prefModule::CustomerSettings saved = prefModule::loadCustomers();
        QCOMPARE(saved.tally.served, 1);
        QCOMPARE(saved.tally.rightFirstTime, misses == 0 ? 1 : 0);
        QCOMPARE(ticketText("CustomerTally"), u"Served right the first time: %1 of 1"_s.arg(misses == 0 ? 1 : 0));
        // Once served, only Next Order counts: nothing else looks alive.
        QVERIFY(enabledAre({false, false, false, false, false, true, false}));
        QCOMPARE(prefModule::loadCustomers().tally, saved.tally);
        // The parent's sale setting is where it was, the sale day or not.
        QCOMPARE(prefModule::saleIsOn(), QTest::currentDataTag() == "level 3, a plain day, the sale was on"_ba);

        // Next Order: a new customer.
        rec.heard.clear();
        QVERIFY(press(u"BevelButton11"));
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Ordering);
        QCOMPARE(text("AmtPaid"), u"$0.00"_s);
        QCOMPARE(ticketText("CustomerTitle").left(10), u"Customer 2"_s);
    }

    void wrongOrderIsNotPaid()
    {
        startWith(customersFile(2, 3));
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Ordering);
        QVERIFY(rec.heard.isEmpty()); // nothing is said at start-up, customers or not
        shop::CustomerOrder order = desk()->order();
        // One item short.
        int shortOf = 0;
        for (int n = 1; n <= 8 && !shortOf; ++n)
            if (order.quantities[static_cast<std::size_t>(n - 1)] > 0)
                --order.quantities[static_cast<std::size_t>(n - 1)], shortOf = n;
        for (int n = 1; n <= 8; ++n)
            for (qint32 k = 0; k < order.quantities[static_cast<std::size_t>(n - 1)]; ++k)
                QVERIFY(press(u"BevelButton%1"_s.arg(n)));
        rec.heard.clear();
        QVERIFY(press(u"BevelButton9"));
        // The customer refuses before the counter asks for any money.
        QCOMPARE(rec.heard, QStringList{u"SndNotWhatIOrdered"_s});
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Ordering);
        QCOMPARE(mood(), counter::OrderTicket::Mood::Wrong);
        QCOMPARE(text("AmtPaid"), u"$0.00"_s);
        // Money counts for nothing before the customer has paid, and says so.
        QVERIFY(enabledAre({true, true, true, false, false, true, false}));
        // Put right, the customer pays.
        QVERIFY(press(u"BevelButton%1"_s.arg(shortOf)));
        QCOMPARE(mood(), counter::OrderTicket::Mood::None);
        QVERIFY(press(u"BevelButton9"));
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Counting);
        QCOMPARE(text("AmtPaid"), shop::moneyText(desk()->order().cash / 100.0));
        // While counting, only the money, OK and Next Order count.
        QVERIFY(enabledAre({false, false, false, true, true, true, false}));
    }

    void playedWithTheKeyboard()
    {
        GUI *gui = nullptr;
        startWith("#Customers On\n#CustomerLevel 1\n#Seed 9\n");
        gui = GUI::instance();
        gui->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui));
        // The first customer's ticket comes up once the counter is on screen.
        QTRY_VERIFY(desk()->ticket() && desk()->ticket()->isVisible());
        const shop::CustomerOrder order = desk()->order();
        QTest::keyClick(gui, Qt::Key_A); // say it again
        QVERIFY(!rec.heard.isEmpty());
        QCOMPARE(rec.heard.first(), u"SndIdLike"_s);
        for (int n = 1; n <= 8; ++n)
            for (qint32 k = 0; k < order.quantities[static_cast<std::size_t>(n - 1)]; ++k)
                QTest::keyClick(gui, Qt::Key(Qt::Key_0 + n));
        QTest::keyClick(gui, Qt::Key_T);
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Counting);
        auto keyFor = [](qint32 cents) {
            for (int n = 9; n <= 15; ++n)
                if (counter::moneyButton(n).cents == cents)
                    return Qt::Key(counter::moneyButton(n).key);
            return Qt::Key_unknown;
        };
        // A wrong count, cleared with C and counted again.
        QTest::keyClick(gui, keyFor(50));
        QTest::keyClick(gui, Qt::Key_C);
        QCOMPARE(text("Change"), u"$0.00"_s);
        for (qint32 piece : shop::fewestPieces(order.change()))
            QTest::keyClick(gui, keyFor(piece));
        QTest::keyClick(gui, Qt::Key_O);
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Served);
        QCOMPARE(desk()->remembered().tally.rightFirstTime, 1);
        QTest::keyClick(gui, Qt::Key_N);
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Ordering);
    }

    // Four customers in a row, as a child meets them: each comes as the
    // file's seed says, pays afresh, is served once and counted once, and
    // the keys work with Shift as without.
    void aRowOfCustomers()
    {
        const std::array<QString, 8> prices{u"15"_s, u"10"_s, u"5"_s, u"15"_s, u"25"_s, u"5"_s, u"10"_s, u"10"_s};
        auto customersOf = [&prices](quint64 seed) {
            shop::Dice dice(seed);
            std::vector<shop::CustomerOrder> row;
            for (int k = 0; k < 4; ++k)
                row.push_back(shop::nextCustomer(2, prices, false, dice));
            return row;
        };
        // A seed whose row has an order of one line and orders of more.
        quint64 seed = 1;
        auto lines = [](const shop::CustomerOrder &o) { return shop::orderLines(o).size(); };
        for (;; ++seed) {
            const auto row = customersOf(seed);
            if (lines(row[0]) > 1 && lines(row[1]) > 1
                && std::any_of(row.begin() + 2, row.end(), [&](auto &o) { return lines(o) == 1; }))
                break;
        }
        const std::vector<shop::CustomerOrder> row = customersOf(seed);
        startWith(customersFile(2, seed), prefsWithPrices({15, 10, 5, 15, 25, 5, 10, 10}));
        GUI *gui = GUI::instance();
        gui->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui));
        for (std::size_t k = 0; k < row.size(); ++k) {
            const shop::CustomerOrder &order = desk()->order();
            QCOMPARE(order.quantities, row[k].quantities);
            QCOMPARE(order.cash, row[k].cash);
            QCOMPARE(ticketText("CustomerTitle").left(10), u"Customer %1"_s.arg(k + 1));
            // The order said again with Shift+A: "and" only before the last
            // of two or more lines.
            rec.heard.clear();
            QTest::keyClick(gui, Qt::Key_A, Qt::ShiftModifier);
            QVERIFY(!rec.heard.isEmpty());
            QCOMPARE(rec.heard.first(), u"SndIdLike"_s);
            QCOMPARE(rec.heard.count(u"SndAnd"_s), lines(order) > 1 ? 1 : 0);

            // A held A says the order once, not once a repeat.
            rec.heard.clear();
            for (bool repeat : {false, true, true, true})
                QTest::simulateEvent(gui->windowHandle(), true, Qt::Key_A, Qt::NoModifier, u"a"_s, repeat);
            QTest::simulateEvent(gui->windowHandle(), false, Qt::Key_A, Qt::NoModifier, u"a"_s, false);
            QCOMPARE(rec.heard.count(u"SndIdLike"_s), 1);
            QCOMPARE(ticketText("CustomerCash"), u"Will pay with:"_s);

            // Paid afresh: the customer's own cash, nothing counted yet.
            QVERIFY(ringUp(order));
            QCOMPARE(ticketText("CustomerCash"), u"Paid with:"_s);
            QCOMPARE(text("AmtPaid"), shop::moneyText(order.cash / 100.0));
            QCOMPARE(prefModule::Money, order.cash);
            QCOMPARE(text("Change"), u"$0.00"_s);
            const qint32 change = order.change();
            if (k == 1) {
                // Wrong twice: the game shows the right change, and C (with
                // Shift or not) never wipes it.
                for (int miss = 0; miss < 2; ++miss) {
                    QVERIFY(countBack({1}));
                    QVERIFY(press(u"OK"));
                }
                QCOMPARE(mood(), counter::OrderTicket::Mood::Shown);
                QTest::keyClick(gui, Qt::Key_C);
                QTest::keyClick(gui, Qt::Key_C, Qt::ShiftModifier);
                QCOMPARE(text("Change"), shop::moneyText(change / 100.0));
                QCOMPARE(countedPieces(), shop::fewestPieces(change));
            } else {
                if (k == 2) {
                    // A piece counted wrong, cleared with Shift+C.
                    QVERIFY(countBack({1}));
                    QTest::keyClick(gui, Qt::Key_C, Qt::ShiftModifier);
                    QCOMPARE(text("Change"), u"$0.00"_s);
                    QVERIFY(countedPieces().empty());
                }
                QVERIFY(countBack(shop::fewestPieces(change)));
                QVERIFY(press(u"OK"));
                QCOMPARE(mood(), counter::OrderTicket::Mood::Right);
            }
            QCOMPARE(desk()->stage(), CustomerDesk::Stage::Served);
            const shop::Tally tally = desk()->remembered().tally;
            QCOMPARE(tally.served, int(k) + 1);
            if (k == 0) {
                // Presses after "That's right" reopen nothing and count
                // nothing twice: keys, and the handlers themselves.
                QTest::keyClick(gui, Qt::Key_1);
                QTest::keyClick(gui, Qt::Key_D);
                QTest::keyClick(gui, Qt::Key_O);
                gui->BevelButton_Action(1);
                gui->Canvas_MouseDown(10, 10, 10);
                gui->OK_Action();
                QCOMPARE(desk()->stage(), CustomerDesk::Stage::Served);
                QCOMPARE(mood(), counter::OrderTicket::Mood::Right);
                QCOMPARE(desk()->remembered().tally, tally);
                QCOMPARE(prefModule::loadCustomers().tally, tally);
            }
            QTest::keyClick(gui, Qt::Key_N);
        }
        QCOMPARE(desk()->remembered().tally.served, 4);
        QCOMPARE(desk()->remembered().tally.rightFirstTime, 3);
    }

    // The top row orders by the key's place wherever the platform tells it
    // (X11 and Wayland): the French row's "&" is Burger, Shift takes it off;
    // on a Russian keyboard the key in T's place is Total.
    void keysByPlace()
    {
        if (QGuiApplication::platformName() == u"offscreen")
            QSKIP("the offscreen platform tells no key's place");
        startWith({});
        GUI *gui = GUI::instance();
        auto pressPlaced = [gui](int key, quint32 scanCode, Qt::KeyboardModifiers modifiers, const QString &typed) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, typed);
            QApplication::sendEvent(gui->windowHandle(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, typed);
            QApplication::sendEvent(gui->windowHandle(), &release);
        };
        pressPlaced(Qt::Key_Ampersand, 10, {}, u"&"_s);
        pressPlaced(Qt::Key_Ampersand, 10, {}, u"&"_s);
        QCOMPARE(text("EditField10"), u"2"_s);
        pressPlaced(Qt::Key_1, 10, Qt::ShiftModifier, u"1"_s);
        QCOMPARE(text("EditField10"), u"1"_s);
        pressPlaced(0x415, 28, {}, u"\u0435"_s);
        QVERIFY(taxNoteShown());
    }

    void switchedOffAndOn()
    {
        startWith({});
        QVERIFY(chooseMenuItem("CustomerLevel3"));
        QVERIFY(menuItem("CustomerLevel3")->isChecked() && !menuItem("CustomerLevel1")->isChecked());
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Away); // a level alone brings nobody
        QVERIFY(chooseMenuItem("FileCustomers"));
        QCOMPARE(desk()->order().level, 3);
        QVERIFY(chooseMenuItem("CustomerLevel2"));
        QCOMPARE(desk()->order().level, 2);
        QCOMPARE(prefModule::loadCustomers().level, 2);
        QVERIFY(prefModule::loadCustomers().on);

        // Switched off mid-customer, paid and partly counted: nothing of the
        // customer is left on the counter.
        QVERIFY(ringUp(desk()->order()));
        QVERIFY(pay({u"$.25"}));
        QVERIFY(chooseMenuItem("FileCustomers"));
        QVERIFY(!menuItem("FileCustomers")->isChecked());
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Away);
        QVERIFY(!desk()->ticket()->isVisible());
        QVERIFY(!prefModule::loadCustomers().on);
        QCOMPARE(text("AmtPaid"), u"$0.00"_s);
        QCOMPARE(text("Change"), u"$0.00"_s);
        QCOMPARE(text("EditField1"), u"$0.00"_s);
        QCOMPARE(quantityFields(), u"0 0 0 0 0 0 0 0"_s);
        // The counter is the sandbox again, every control alive.
        QVERIFY(enabledAre({true, true, true, true, false, true, true}));
        QVERIFY(pay({u"$5"}));
        QCOMPARE(text("AmtPaid"), u"$5.00"_s);
    }

    // A customer mid-way when the parent edits a price: the order could never
    // be rung up right at the new price, so a new customer comes at once,
    // to a clear counter. A served customer stays served.
    void priceEditedMidCustomer_data()
    {
        QTest::addColumn<int>("stage"); // 0 ringing up, 1 counting, 2 served
        QTest::newRow("ringing up") << 0;
        QTest::newRow("counting the change") << 1;
        QTest::newRow("served") << 2;
    }

    void priceEditedMidCustomer()
    {
        QFETCH(int, stage);
        startWith(customersFile(2, 4));
        const shop::CustomerOrder before = desk()->order();
        QVERIFY(press(u"BevelButton1"));
        if (stage >= 1) {
            QVERIFY(press(u"Canvas1"));
            QVERIFY(ringUp(before));
            QVERIFY(pay({u"$.01"}));
        }
        if (stage == 2)
            QVERIFY(countBack(shop::fewestPieces(before.change() - 1)) && press(u"OK"));
        rec.heard.clear();
        setPrice(1, u"21"_s);
        if (stage == 2) {
            QCOMPARE(desk()->stage(), CustomerDesk::Stage::Served);
            QVERIFY(rec.heard.isEmpty());
            QVERIFY(press(u"BevelButton11"));
        } else {
            QCOMPARE(desk()->stage(), CustomerDesk::Stage::Ordering);
            QCOMPARE(text("AmtPaid"), u"$0.00"_s);
            QCOMPARE(text("Change"), u"$0.00"_s);
            QCOMPARE(quantityFields(), u"0 0 0 0 0 0 0 0"_s);
            QCOMPARE(rec.heard.first(), u"SndIdLike"_s);
        }
        // The customer at the new prices can be served.
        QCOMPARE(text("EditField2"), u"21"_s);
        QVERIFY(serve());
        QCOMPARE(mood(), counter::OrderTicket::Mood::Right);
    }

    // A level-3 sale is that customer's: the counter shows the sale prices
    // while they are served, the parent's switch waits, and nothing of it
    // reaches the preferences file.
    void saleBelongsToTheCustomer_data()
    {
        QTest::addColumn<bool>("parentSale");
        QTest::addColumn<bool>("customerSale");
        QTest::newRow("a sale customer, the parent's sale off") << false << true;
        QTest::newRow("a plain customer, the parent's sale on") << true << false;
    }

    void saleBelongsToTheCustomer()
    {
        QFETCH(bool, parentSale);
        QFETCH(bool, customerSale);
        const QByteArray prefs = prefsWithPrices({15, 10, 5, 15, 25, 5, 10, 10}, parentSale);
        startWith(customersFile(3, seedWithSale(customerSale)), prefs);
        const QByteArray fileBefore = readFile(prefModule::prefsFilePath()).toUtf8();
        QCOMPARE(desk()->order().sale, customerSale);
        QCOMPARE(checked("RadioButton1"), customerSale);
        QCOMPARE(text("EditField6"), customerSale ? u"20"_s : u"25"_s); // the Split
        QCOMPARE(orderTicket()->view().sale.isEmpty(), !customerSale);
        QVERIFY(!control(u"GroupBox1")->isEnabled());
        QVERIFY(serve());
        QCOMPARE(prefModule::saleIsOn(), parentSale);
        GUI::instance()->savePreferences();
        // Line for line, but for where the counter stands (on a small screen
        // it moved to make room for the ticket).
        QCOMPARE(readFile(prefModule::prefsFilePath()).toUtf8().split('\n').mid(1), fileBefore.split('\n').mid(1));
        // Customers off: the counter is back at the parent's setting.
        QVERIFY(chooseMenuItem("FileCustomers"));
        QCOMPARE(checked("RadioButton1"), parentSale);
        QCOMPARE(text("EditField6"), parentSale ? u"20"_s : u"25"_s);
        QVERIFY(control(u"GroupBox1")->isEnabled());
    }

    // The tally a parent reads: customer n of the child's history, skipped
    // customers not counted, and counts that stop at the top instead of
    // turning negative.
    void tallyAndCustomerNumbers()
    {
        startWith(customersFile(1, 5, "#Served 18\n#RightFirstTime 12\n"));
        QVERIFY(ticketText("CustomerTitle").startsWith(u"Customer 19 "_s));
        QVERIFY(press(u"BevelButton11")); // skipped
        QVERIFY(ticketText("CustomerTitle").startsWith(u"Customer 19 "_s));
        QVERIFY(serve());
        QCOMPARE(ticketText("CustomerTally"), u"Served right the first time: 13 of 19"_s);
        QVERIFY(press(u"BevelButton11"));
        QVERIFY(ticketText("CustomerTitle").startsWith(u"Customer 20 "_s));
        closeGame();

        startWith(customersFile(1, 5, "#Served 2147483647\n#RightFirstTime 2147483646\n"));
        QVERIFY(serve());
        QCOMPARE(prefModule::loadCustomers().tally, (shop::Tally{2147483647, 2147483647}));
        QVERIFY(readFile(prefModule::customersFilePath()).contains(u"#Served 2147483647\n"_s));
        QVERIFY(press(u"BevelButton11") && serve());
        QCOMPARE(prefModule::loadCustomers().tally, (shop::Tally{2147483647, 2147483647}));
    }

    // A customers file that cannot be written: said once, in a parent's
    // words, and play goes on.
    void tallyThatCannotBeSaved()
    {
        startWith(customersFile(1, 5));
        // A folder where the file should be: nothing can be written there.
        QVERIFY(QFile::remove(prefModule::customersFilePath()));
        QVERIFY(QDir().mkpath(prefModule::customersFilePath() + u"/x"_s));
        QVERIFY(serve());
        const QString note = orderTicket()->view().parentNote;
        QVERIFY2(note.contains(u"could not be saved"_s), qPrintable(note));
        QCOMPARE(mood(), counter::OrderTicket::Mood::Right);
        QVERIFY(press(u"BevelButton11"));
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Ordering);
        QVERIFY(serve());
        QCOMPARE(desk()->remembered().tally.served, 2);
        QVERIFY(QDir(prefModule::customersFilePath()).removeRecursively());
    }

    // Prices a parent may set that leave no customer: a word for the parent
    // on the ticket, nothing that asks the child to ring anything up, and a
    // customer as soon as the prices allow one.
    void noCustomerForThesePrices_data()
    {
        QTest::addColumn<int>("price");
        QTest::addColumn<QString>("note");
        QTest::newRow("every price 0") << 0 << u"every price is $0.00"_s;
        QTest::newRow("absurd prices") << 5250000 << u"too high"_s;
    }

    void noCustomerForThesePrices()
    {
        QFETCH(int, price);
        QFETCH(QString, note);
        startWith(customersFile(2, 1), prefsWithPrices(QList<int>(8, price)));
        QVERIFY(desk()->order().isEmpty());
        const counter::OrderTicket::View &view = orderTicket()->view();
        QVERIFY2(view.parentNote.contains(note), qPrintable(view.parentNote));
        QVERIFY(view.cash.empty() && view.nextStep.isEmpty() && view.orderLines.isEmpty());
        QVERIFY(enabledAre({false, false, false, false, false, true, false}));
        setPrice(3, u"50"_s);
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Ordering);
        QVERIFY(!desk()->order().isEmpty());
        QVERIFY(serve());
    }

    // A seven-line order and a long count: every line of the ticket stays in
    // sight, the order first of all.
    void ticketNeverHidesTheOrder()
    {
        const quint64 seed = seedWhere(3, [](const shop::CustomerOrder &o) { return shop::orderLines(o).size() >= 6; });
        startWith(customersFile(3, seed));
        QVERIFY(ringUp(desk()->order()));
        QWidget *ticket = desk()->ticket();
        auto allInSight = [ticket] {
            QCoreApplication::sendPostedEvents();
            for (QWidget *w : ticket->findChildren<QWidget *>()) {
                if (!w->isVisibleTo(ticket))
                    continue;
                const QRect box(w->mapTo(ticket, QPoint()), w->size());
                if (!ticket->rect().contains(box)
                    || (w->hasHeightForWidth() && w->height() < w->heightForWidth(w->width())))
                    return fail(w->objectName() + u" is cut off"_s), false;
            }
            // All of it on the screen, the short 800x600 one of these tests too.
            if (!ticket->screen()->availableGeometry().contains(ticket->frameGeometry()))
                return fail(u"the ticket runs off the screen"_s), false;
            return ticket->findChild<QWidget *>(u"CustomerOrder"_s)->isVisible();
        };
        QVERIFY(countBack(std::vector<qint32>(23, 1)));
        QVERIFY(allInSight());
        QVERIFY(press(u"OK")); // a miss: the hint draws the whole count
        QCOMPARE(mood(), counter::OrderTicket::Mood::Wrong);
        QVERIFY(allInSight());
        QVERIFY(countBack(std::vector<qint32>(17, 5)));
        QVERIFY(allInSight());
    }

    // Nothing on the ticket takes the keyboard from the counter; a key that
    // reaches the ticket all the same does what it does on the counter, and
    // a ticket closed by hand comes back with A.
    void ticketLeavesTheKeysToTheCounter()
    {
        startWith(customersFile(1, 9));
        GUI *gui = GUI::instance();
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        QTRY_VERIFY(desk()->ticket() && desk()->ticket()->isVisible());
        QWidget *ticket = desk()->ticket();
        if (ticket->isWindow()) {
            QVERIFY(ticket->windowFlags() & Qt::WindowDoesNotAcceptFocus);
            QVERIFY(ticket->testAttribute(Qt::WA_ShowWithoutActivating));
        }
        for (QWidget *w : ticket->findChildren<QWidget *>())
            QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
        // After a click on the ticket's button, the number keys still order.
        QTest::mouseClick(ticket->findChild<QWidget *>(u"CustomerSayAgain"_s), Qt::LeftButton);
        QTest::keyClick(ticket, Qt::Key_1);
        QCOMPARE(text("EditField10"), u"1"_s);
        ticket->close();
        QVERIFY(!ticket->isVisible());
        if (ui::canPlaceWindows()) {
            gui->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(gui));
            QTest::keyClick(gui, Qt::Key_A);
        } else {
            // A Wayland client cannot make its window the active one: the
            // key's shortcut is pressed as the compositor would deliver it.
            emit gui->findChild<QShortcut *>(u"CustomerSayAgainKey"_s)->activated();
        }
        QVERIFY(ticket->isVisible());
    }

    // Change counted up as a cashier does, out loud and on the ticket; a
    // click on a counted piece takes it back.
    void countingUpOutLoud_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::newRow("sound on") << true;
        QTest::newRow("sound off") << false;
    }

    void countingUpOutLoud()
    {
        QFETCH(bool, sound);
        const quint64 seed = seedWhere(1, [](const shop::CustomerOrder &o) { return o.change() > 35; });
        startWith(customersFile(1, seed), prefsWithPrices({15, 10, 5, 15, 25, 5, 10, 10}, false, sound));
        const shop::CustomerOrder order = desk()->order();
        QVERIFY(ringUp(order));
        rec.heard.clear();
        QVERIFY(pay({u"$.25"}));
        const QStringList first = heardFor(rec, [&] {
            voice::SpeakAmount(order.total);
            voice::SpeakCountedTo(order.total + 25);
        });
        QCOMPARE(rec.heard, sound ? first : QStringList());
        rec.heard.clear();
        QVERIFY(pay({u"$.10"}));
        QCOMPARE(rec.heard, sound ? heardFor(rec, [&] { voice::SpeakCountedTo(order.total + 35); }) : QStringList());
        QCOMPARE(countedPieces(), (std::vector<qint32>{25, 10}));
        // The running amounts stand under the pieces, for a screen reader too.
        auto *strip = desk()->ticket()->findChild<counter::MoneyStrip *>(u"CustomerCountedPieces"_s);
        QVERIFY(strip->accessibleDescription().contains(shop::moneyText((order.total + 35) / 100.0)));
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->pieceRect(0).center());
        QCOMPARE(countedPieces(), std::vector<qint32>{10});
        QCOMPARE(text("Change"), u"$0.10"_s);
    }

    // The customers speak as people do.
    void customersSayItRight()
    {
        const quint64 fries = seedWhere(1, [](const shop::CustomerOrder &o) { return o.quantities[1] == 1; });
        startWith(customersFile(1, fries));
        QVERIFY(press(u"CustomerSayAgain"_s));
        QVERIFY2(rec.heard.join(u' ').contains(u"SndOne SndOrderOf SndFries"_s), qPrintable(rec.heard.join(u' ')));
        closeGame();
        // A dollar with tax: "one dollar, please", never "one dollars".
        std::array<QString, 8> dollar;
        dollar.fill(u"95"_s);
        const quint64 one = seedWhere(
            1, [](const shop::CustomerOrder &o) { return o.itemCount() == 1; }, dollar);
        startWith(customersFile(1, one), prefsWithPrices(QList<int>(8, 95)));
        QCOMPARE(desk()->order().total, 100);
        for (int n = 1; n <= 8; ++n)
            for (qint32 k = 0; k < desk()->order().quantities[static_cast<std::size_t>(n - 1)]; ++k)
                QVERIFY(press(u"BevelButton%1"_s.arg(n)));
        rec.heard.clear();
        QVERIFY(press(u"BevelButton9"));
        QCOMPARE(rec.heard.mid(0, 3), (QStringList{u"SndOneDollar"_s, u"SndPlease"_s, u"SndHeres"_s}));
    }

    // A control that counts for nothing right now, clicked or pressed by
    // its key, points the child at what to do instead.
    void deadPressesPointAtTheNextStep_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("control"); // clicked, or with a key
        QTest::addColumn<int>("key");
        QTest::newRow("money clicked before Total") << false << u"Canvas10"_s << 0;
        QTest::newRow("money key before Total") << false << QString() << int(Qt::Key_D);
        QTest::newRow("OK clicked before Total") << false << u"OK"_s << 0;
        QTest::newRow("item key while counting") << true << QString() << int(Qt::Key_1);
        QTest::newRow("Total key while counting") << true << QString() << int(Qt::Key_T);
        QTest::newRow("take-off clicked while counting") << true << u"Canvas1"_s << 0;
    }

    void deadPressesPointAtTheNextStep()
    {
        QFETCH(bool, paid);
        QFETCH(QString, control);
        QFETCH(int, key);
        startWith(customersFile(2, 6));
        GUI *gui = GUI::instance();
        gui->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui));
        if (paid)
            QVERIFY(ringUp(desk()->order()));
        const CustomerDesk::Stage stage = desk()->stage();
        QVERIFY(!orderTicket()->nudged());
        if (control.isEmpty()) {
            QTest::keyClick(gui, Qt::Key(key));
        } else {
            QWidget *w = fixture::control(control);
            QVERIFY(!w->isEnabled());
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        }
        QVERIFY(orderTicket()->nudged());
        QCOMPARE(desk()->stage(), stage);
        QCOMPARE(text("AmtPaid"), paid ? shop::moneyText(desk()->order().cash / 100.0) : u"$0.00"_s);
        QCOMPARE(text("Change"), u"$0.00"_s);
        QTRY_VERIFY(!orderTicket()->nudged());
    }

    // The money on the ticket looks like money: coins round and in their
    // metal's colour (copper for the penny), bills green and oblong, the
    // coins in the order of their real sizes.
    void moneyLooksLikeMoney()
    {
        counter::MoneyStrip strip;
        strip.setPieces({1, 25, 100, 10});
        strip.resize(300, strip.heightForWidth(300));
        const QImage image = strip.grab().toImage();
        auto colourAt = [&](std::size_t i, QPoint offset) {
            return image.pixelColor(strip.pieceRect(i).center() + offset);
        };
        // Below the value written on it, inside the rim.
        const QPoint inside(0, strip.pieceRect(0).height() / 2 - 6);
        const QColor penny = colourAt(0, inside), quarter = colourAt(1, inside), bill = colourAt(2, inside);
        QVERIFY2(penny.red() > penny.blue() + 60 && penny.red() > penny.green(), qPrintable(penny.name()));
        QVERIFY2(qAbs(quarter.red() - quarter.blue()) < 20 && quarter.green() > 150, qPrintable(quarter.name()));
        QVERIFY2(bill.green() > bill.red() + 20 && bill.green() > bill.blue() + 20, qPrintable(bill.name()));
        // Round: a coin's corner is the background, as past the last piece.
        const QColor background = image.pixelColor(image.width() - 1, 0);
        for (std::size_t i : {0, 1, 3}) {
            const QRect box = strip.pieceRect(i);
            QCOMPARE(image.pixelColor(box.topLeft() + QPoint(1, 1)), background);
        }
        QVERIFY(strip.pieceRect(2).width() > strip.pieceRect(2).height());
        QVERIFY(strip.pieceRect(1).width() > strip.pieceRect(0).width());
        QVERIFY(strip.pieceRect(0).width() > strip.pieceRect(3).width());
    }

    // Two children at one counter: each plays at their own level with their
    // own tally, across a restart, and chooses themselves with the keyboard.
    void twoChildrenKeepTheirOwn()
    {
        writePlayers("#Current 1\n#Player 1\n#Name Ann\n#Colour blue\n#Picture moon\n#Level 1\n#Served 3\n"
                     "#RightFirstTime 2\n#Player 2\n#Name Ben\n#Colour green\n#Level 3\n#Served 10\n"
                     "#RightFirstTime 9\n");
        startWith(customersFile(1, 5, "#Served 3\n#RightFirstTime 2\n"));
        QWidget *chooser = activeChooser();
        QCOMPARE(chooser->objectName(), u"PlayerChooser"_s);
        // The child playing last has the focus; Tab passes Remove to the next child.
        QCOMPARE(QApplication::focusWidget()->objectName(), u"PlayerButton1"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), u"Ben, green star, key 2"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!chooser->isVisible());
        QCOMPARE(desk()->order().level, 3);
        QCOMPARE(ticketText("CustomerPlayer"), u"Ben is playing"_s);
        QCOMPARE(ticketText("CustomerTally"), u"Served right the first time: 9 of 10"_s);
        QVERIFY(serve());
        QCOMPARE(ticketText("CustomerTally"), u"Served right the first time: 10 of 11"_s);
        closeGame();

        startWith(customersFile(3, 5, "#Served 11\n#RightFirstTime 10\n"));
        QCOMPARE(desk()->players().current, u"2"_s);
        QTest::keyClick(activeChooser(), Qt::Key_1);
        QCOMPARE(desk()->order().level, 1);
        QCOMPARE(ticketText("CustomerPlayer"), u"Ann is playing"_s);
        QCOMPARE(ticketText("CustomerTally"), u"Served right the first time: 2 of 3"_s);
        const prefModule::Players saved = prefModule::loadPlayers(prefModule::loadCustomers());
        QCOMPARE(saved.find(u"2"_s)->tally, (shop::Tally{11, 10}));
        QCOMPARE(saved.find(u"2"_s)->level, 3);

        // A third child, added from the chooser by the keyboard alone.
        QVERIFY(chooseMenuItem("FileChangePlayer"));
        auto *name = activeChooser()->findChild<QLineEdit *>(u"PlayerNewName"_s);
        QTest::keyClicks(name, u"Cy"_s);
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(desk()->players().list.size(), std::size_t(3));
        QVERIFY(desk()->chooser()->findChild<QWidget *>(u"PlayerButton3"_s));
        QCOMPARE(prefModule::loadPlayers(prefModule::loadCustomers()).list.back().name, u"Cy"_s);
    }

    // Every customer served or skipped reaches the record hook as it went;
    // a problem it reports is told to the parent on the ticket.
    void eachCustomerIsRecorded_data()
    {
        QTest::addColumn<int>("wrongCounts"); // before the right one; 2: shown; -1: skipped before Total
        QTest::addColumn<bool>("skipWhileCounting");
        QTest::addColumn<QString>("problem");
        QTest::newRow("right at once") << 0 << false << QString();
        QTest::newRow("right the second time") << 1 << false << QString();
        QTest::newRow("shown after two misses") << 2 << false << u"The history could not be kept."_s;
        QTest::newRow("skipped before paying") << -1 << false << QString();
        QTest::newRow("skipped while counting, after a miss") << 1 << true << QString();
    }

    void eachCustomerIsRecorded()
    {
        QFETCH(int, wrongCounts);
        QFETCH(bool, skipWhileCounting);
        QFETCH(QString, problem);
        startWith(customersFile(2, 6));
        std::vector<shop::ServedCustomer> kept;
        desk()->setRecord([&](const shop::ServedCustomer &c) {
            kept.push_back(c);
            return problem;
        });
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const shop::CustomerOrder order = desk()->order();
        const qint32 change = order.change();
        std::vector<qint32> wrong = shop::fewestPieces(change);
        wrong.push_back(1);
        if (wrongCounts >= 0) {
            QVERIFY(ringUp(order));
            for (int k = 0; k < wrongCounts; ++k)
                QVERIFY(countBack(wrong) && press(u"OK"));
        }
        if (wrongCounts < 0 || skipWhileCounting)
            QVERIFY(press(u"BevelButton11"));
        else if (wrongCounts < 2)
            QVERIFY(countBack(shop::fewestPieces(change)) && press(u"OK"));
        QCOMPARE(kept.size(), std::size_t(1));
        const shop::ServedCustomer &c = kept.front();
        const bool skipped = wrongCounts < 0 || skipWhileCounting;
        QCOMPARE(c.player, u"1"_s);
        QCOMPARE(c.level, 2);
        QCOMPARE(c.money, u"USD"_s);
        QCOMPARE(c.total, order.total);
        QCOMPARE(c.cash, order.cash);
        QCOMPARE(c.cashPieces, order.cashPieces);
        QCOMPARE(c.expectedChange, change);
        std::vector<std::vector<qint32>> counts(std::size_t(std::max(wrongCounts, 0)), wrong);
        if (!skipped && wrongCounts < 2)
            counts.push_back(shop::fewestPieces(change));
        QCOMPARE(c.counts, counts);
        QCOMPARE(c.misses, std::max(wrongCounts, 0));
        QCOMPARE(c.hintShown, wrongCounts > 0);
        QCOMPARE(c.shownRight, wrongCounts == 2);
        QCOMPARE(c.skipped, skipped);
        QCOMPARE(c.rightFirstTime(), wrongCounts == 0);
        QCOMPARE(c.when.timeSpec(), Qt::UTC);
        QVERIFY(c.when >= before.addSecs(-1) && c.when <= QDateTime::currentDateTimeUtc());
        QCOMPARE(orderTicket()->view().parentNote.contains(u"history"_s), !problem.isEmpty());
        // The level's own changes and start-ups are no skips.
        if (!skipped)
            QVERIFY(press(u"BevelButton11"));
        desk()->setRecord({});
        QCOMPARE(kept.size(), std::size_t(1));
    }

    // A customers' file that is behind (deleted, damaged, not written on a
    // full disk) takes nothing from the child: the game plays on at the
    // child's level with the child's tally, and keeps them.
    void childsProgressOutlivesTheCustomersFile()
    {
        writePlayers("#Player 1\n#Level 3\n#Served 40\n#RightFirstTime 31\n");
        startWith(customersFile(1, 6));
        QCOMPARE(desk()->remembered().level, 3);
        QCOMPARE(desk()->remembered().tally, (shop::Tally{40, 31}));
        QCOMPARE(desk()->order().level, 3);
        QTest::keyClick(activeCounter(), Qt::Key_N);
        const prefModule::Player child = prefModule::loadPlayers(prefModule::loadCustomers()).list.front();
        QCOMPARE(child.tally, (shop::Tally{40, 31}));
        QCOMPARE(prefModule::loadCustomers().tally, (shop::Tally{40, 31}));
    }

    // A run of right customers offers the next level, taken with Y or left
    // with N (Next Order); a run of misses steps back, kindly; a level a
    // parent chose never moves.
    void levelFollowsTheChild_data()
    {
        QTest::addColumn<QByteArray>("player");
        QTest::addColumn<int>("misses"); // of the customer served: 0 right, 2 shown
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("nextLevel");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("steppedBack");
        QTest::newRow("offer taken") << QByteArray("#RightInARow 4\n") << 0 << int(Qt::Key_Y) << 3 << true << false;
        QTest::newRow("offer left for now")
            << QByteArray("#RightInARow 4\n") << 0 << int(Qt::Key_N) << 2 << true << false;
        QTest::newRow("one short of the offer")
            << QByteArray("#RightInARow 3\n") << 0 << int(Qt::Key_Y) << 2 << false << false;
        QTest::newRow("stepped back") << QByteArray("#MissedInARow 2\n") << 2 << int(Qt::Key_N) << 1 << false << true;
        QTest::newRow("a fixed level stays up")
            << QByteArray("#LevelFixed Yes\n#RightInARow 4\n") << 0 << int(Qt::Key_Y) << 2 << false << false;
        QTest::newRow("a fixed level stays down")
            << QByteArray("#LevelFixed Yes\n#MissedInARow 2\n") << 2 << int(Qt::Key_N) << 2 << false << false;
    }

    void levelFollowsTheChild()
    {
        QFETCH(QByteArray, player);
        QFETCH(int, misses);
        QFETCH(int, key);
        QFETCH(int, nextLevel);
        QFETCH(bool, offered);
        QFETCH(bool, steppedBack);
        writePlayers("#Player 1\n#Level 2\n" + player);
        startWith(customersFile(2, 6));
        GUI *gui = activeCounter();
        const shop::CustomerOrder order = desk()->order();
        QVERIFY(ringUp(order));
        for (int k = 0; k < misses; ++k)
            QVERIFY(countBack({1}) && press(u"OK"));
        if (misses < 2)
            QVERIFY(countBack(shop::fewestPieces(order.change())) && press(u"OK"));
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Served);
        const counter::OrderTicket::View &view = orderTicket()->view();
        QCOMPARE(view.offer, offered ? u"Five right in a row! Ready for bigger money?"_s : QString());
        QCOMPARE(desk()->ticket()->findChild<QWidget *>(u"CustomerLevelUp"_s)->isVisibleTo(desk()->ticket()), offered);
        QCOMPARE(view.levelNote.isEmpty(), !steppedBack);
        // Said too, after the verdict, for a child who cannot read it yet.
        QVERIFY(!rec.heard.isEmpty());
        QCOMPARE(rec.heard.last() == u"SndReadyForMore"_s, offered);
        QCOMPARE(rec.heard.last() == u"SndEasierOnes"_s, steppedBack);
        QTest::keyClick(gui, Qt::Key(key));
        if (key == Qt::Key_Y && !offered) {
            // Y without an offer does nothing: Next Order goes on.
            QCOMPARE(desk()->stage(), CustomerDesk::Stage::Served);
            QTest::keyClick(gui, Qt::Key_N);
        }
        QCOMPARE(desk()->stage(), CustomerDesk::Stage::Ordering);
        QCOMPARE(desk()->order().level, nextLevel);
        QVERIFY(orderTicket()->view().offer.isEmpty() && orderTicket()->view().levelNote.isEmpty());
        QCOMPARE(prefModule::loadCustomers().level, nextLevel);
        QCOMPARE(prefModule::loadPlayers(prefModule::loadCustomers()).list.front().level, nextLevel);
        QVERIFY(menuItem("CustomerLevel1")->isChecked() == (nextLevel == 1));
    }

    // While customers come, a grown-up's setting changes only once the
    // gate's sum is answered; unanswered, everything stays as it was.
    void gateGuardsGrownUpsSettings_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("answered");
        for (const char *setting : {"level", "level follows", "money", "prices", "gate off", "removing a child"}) {
            QTest::addRow("%s, answered", setting) << QString::fromLatin1(setting) << true;
            QTest::addRow("%s, not answered", setting) << QString::fromLatin1(setting) << false;
        }
    }

    void gateGuardsGrownUpsSettings()
    {
        QFETCH(QString, setting);
        QFETCH(bool, answered);
        writePlayers("#Gate On\n#Player 1\n#LevelFixed " + QByteArray(setting == u"level follows" ? "Yes" : "No")
                     + "\n#Player 2\n");
        startWith(customersFile(2, 6));
        QTRY_VERIFY(desk()->chooser() && desk()->chooser()->isVisible());
        desk()->chooser()->close();
        int asked = 0;
        counter::setGateAnswerer([&](QWidget *) {
            ++asked;
            return answered;
        });
        bool changed = false;
        if (setting == u"level") {
            QVERIFY(chooseMenuItem("CustomerLevel3"));
            // A level a parent chose stays where it was put.
            changed = desk()->remembered().level == 3 && desk()->order().level == 3
                      && desk()->players().currentPlayer().levelFixed;
            QCOMPARE(menuItem("CustomerLevel3")->isChecked(), changed);
            QCOMPARE(menuItem("CustomerLevel2")->isChecked(), !changed);
        } else if (setting == u"level follows") {
            QVERIFY(chooseMenuItem("CustomerLevelFollows"));
            changed = !desk()->players().currentPlayer().levelFixed;
            QCOMPARE(menuItem("CustomerLevelFollows")->isChecked(), changed);
        } else if (setting == u"money") {
            QVERIFY(chooseMenuItem("MoneyGBP"));
            changed = shop::currentCurrency().id == shop::CurrencyId::GBP;
            QCOMPARE(menuItem("MoneyUSD")->isChecked(), !changed);
        } else if (setting == u"prices") {
            // Held back here; let through, the application opens the window.
            changed = !menus::dispatch(u"PricesShow"_s, GUI::instance());
        } else if (setting == u"gate off") {
            QVERIFY(chooseMenuItem("FileParentGate"));
            changed = !desk()->players().gateOn();
            QCOMPARE(menuItem("FileParentGate")->isChecked(), !changed);
        } else if (setting == u"removing a child") {
            QVERIFY(chooseMenuItem("FileChangePlayer"));
            QTest::mouseClick(desk()->chooser()->findChild<QWidget *>(u"PlayerRemove2"_s), Qt::LeftButton);
            changed = desk()->players().list.size() == 1;
        }
        QCOMPARE(asked, 1);
        QCOMPARE(changed, answered);
        QCOMPARE(prefModule::loadCustomers().level, desk()->remembered().level);
        // The gate's own window: the sum, the answer field named by it, OK.
        shop::Dice dice(3);
        counter::ParentGate gate(dice);
        auto *field = gate.findChild<QLineEdit *>(u"ParentGateAnswer"_s);
        QCOMPARE(field->accessibleName(), gate.question().text());
        field->setText(QString::number(gate.question().answer() + 1));
        gate.accept();
        QCOMPARE(gate.result(), int(QDialog::Rejected));
        field->setText(QString::number(gate.question().answer()));
        gate.accept();
        QCOMPARE(gate.result(), int(QDialog::Accepted));
    }

    void ticketCanBeSaid()
    {
        startWith(customersFile(1, 1));
        QWidget *ticket = desk()->ticket();
        QVERIFY(ticket);
        for (QWidget *w : ticket->findChildren<QWidget *>()) {
            auto *label = qobject_cast<QLabel *>(w);
            if (!w->isVisibleTo(ticket) || (label && label->text().isEmpty()))
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
            QVERIFY(iface);
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(w->objectName()));
            // Screen readers read the labels themselves: a name of its own
            // would hide what a label says.
            if (label)
                QCOMPARE(iface->text(QAccessible::Name), label->text());
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(ticket->findChild<QLabel *>(u"CustomerOrder"_s))
                     ->text(QAccessible::Name),
                 shop::orderLines(desk()->order()).join(u'\n'));
        // The cash is read as money, and so is the count as it grows.
        QVERIFY(ringUp(desk()->order()));
        QCOMPARE(QAccessible::queryAccessibleInterface(ticket->findChild<QWidget *>(u"CustomerCashPieces"_s))
                     ->text(QAccessible::Name),
                 u"one dollar bill"_s);
        QVERIFY(pay({u"$.25", u"$.10"}));
        QAccessibleInterface *counted =
            QAccessible::queryAccessibleInterface(ticket->findChild<QWidget *>(u"CustomerCountedPieces"_s));
        QCOMPARE(counted->text(QAccessible::Name), u"quarter, dime"_s);
        QCOMPARE(counted->role(), QAccessible::StaticText);
        QVERIFY(
            counted->text(QAccessible::Description).endsWith(shop::moneyText((desk()->order().total + 35) / 100.0)));
        // The verdict is read by what it says, as it changes.
        QVERIFY(press(u"OK"));
        auto *verdict = ticket->findChild<QLabel *>(u"CustomerVerdict"_s);
        QVERIFY(verdict->accessibleName().isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(verdict)->text(QAccessible::Name), verdict->text());
    }
};

ZINGAROO_TEST_MAIN(TestCustomers)
#include "tst_customers.moc"
