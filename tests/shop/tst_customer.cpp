// Customers on their own: what each level orders and pays, the seed that
// replays a run, and the check of the change counted back.
#include "shop/currency.h"
#include "shop/customer.h"
#include "shop/order.h"
#include "shop/rules.h"

#include <QtTest>

using namespace shop;
using namespace Qt::StringLiterals;
using Prices = std::array<QString, 8>;
using Pieces = std::vector<qint32>;

Q_DECLARE_METATYPE(Prices)
Q_DECLARE_METATYPE(Pieces)
Q_DECLARE_METATYPE(shop::NoCustomer)

namespace {

Prices defaultPrices()
{
    Prices p;
    for (const auto &info : items)
        p[static_cast<std::size_t>(info.number - 1)] = QString::fromLatin1(info.defaultPrice);
    return p;
}

Prices allAt(const QString &price)
{
    Prices p;
    p.fill(price);
    return p;
}

// What the counter shows after the order is rung up at the prices of the day
// and totalled, computed the counter's way, item press by item press.
qint32 ringUp(const CustomerOrder &order, const Prices &regular)
{
    qint32 subtotal = 0;
    for (std::size_t i = 0; i < 8; ++i)
        for (qint32 k = 0; k < order.quantities[i]; ++k)
            subtotal = addItem(subtotal, order.sale ? salePrice(regular[i]) : regular[i]);
    return totalWithTax(subtotal);
}

qint32 sumOf(const Pieces &pieces)
{
    qint32 s = 0;
    for (qint32 p : pieces)
        s += p;
    return s;
}

} // namespace

class TestCustomer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyCustomerFitsTheLevel_data();
    void everyCustomerFitsTheLevel();
    void boundaries_data();
    void boundaries();
    void sameSeedSameRun();
    void everyMoneysCustomers_data();
    void everyMoneysCustomers();
    void lastTryIsTheCheapestItem();
    void levelThreeHasSaleDaysAndPlainDays();
    void checkingTheChange_data();
    void checkingTheChange();
    void readingMoneyAndOrders();
    void tallyStopsAtTheTop();
};

void TestCustomer::everyCustomerFitsTheLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Prices>("prices");
    QTest::addColumn<bool>("saleOn");
    for (int level = firstLevel; level <= lastLevel; ++level) {
        const QByteArray l = "level " + QByteArray::number(level);
        QTest::newRow((l + ", default prices").constData()) << level << defaultPrices() << false;
        QTest::newRow((l + ", sale on").constData()) << level << defaultPrices() << true;
        // Two, three or four items at $2.38 make $5.00, $7.50 and $10.00 with
        // tax: exactly a bill, and just past one.
        if (level > 1)
            QTest::newRow((l + ", totals on a bill").constData()) << level << allAt(u"238"_s) << false;
        QTest::newRow((l + ", prices near a dollar").constData())
            << level << Prices{u"45"_s, u"49"_s, u"90"_s, u"3"_s, u"60"_s, u"1"_s, u"99"_s, u"47"_s} << false;
        // A sale price under a cent is nothing: a 1-cent item is never
        // ordered on a sale day, so no order costs $0.00.
        QTest::newRow((l + ", a 1-cent item on a sale day").constData())
            << level << Prices{u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"40"_s} << true;
        // A $1 bill pays none of these: level 1 falls back to bills (see boundaries).
        if (level > 1)
            QTest::newRow((l + ", dollar prices, some not for sale").constData())
                << level << Prices{u"350"_s, u"0"_s, u"125"_s, u"-5"_s, u"abc"_s, u"475"_s, u"199"_s, u"1000"_s}
                << false;
    }
}

// Many seeds per row: whatever the dice say, the customer keeps the level's
// promises, and the total is the one the child will ring up.
void TestCustomer::everyCustomerFitsTheLevel()
{
    QFETCH(int, level);
    QFETCH(Prices, prices);
    QFETCH(bool, saleOn);
    for (quint64 seed = 0; seed < 400; ++seed) {
        Dice dice(seed);
        const CustomerOrder order = nextCustomer(level, prices, saleOn, dice);
        const QString where =
            u"seed %1: %2 items, total %3, cash %4"_s.arg(seed).arg(order.itemCount()).arg(order.total).arg(order.cash);
        QCOMPARE(order.level, level);
        QVERIFY2(order.total == ringUp(order, prices), qPrintable(where));
        QVERIFY2(order.total > 0, qPrintable(where));
        QVERIFY2(order.cash == sumOf(order.cashPieces), qPrintable(where));
        QVERIFY2(order.change() >= 0 && order.change() == order.cash - order.total, qPrintable(where));
        QVERIFY2(std::is_sorted(order.cashPieces.rbegin(), order.cashPieces.rend()), qPrintable(where));
        // Only what costs something at the prices the customer pays.
        for (std::size_t i = 0; i < 8; ++i)
            QVERIFY2(order.quantities[i] == 0
                         || wholePart(textValue(order.sale ? salePrice(prices[i]) : prices[i])) > 0,
                     qPrintable(where));
        switch (level) {
        case 1:
            QVERIFY2(order.itemCount() >= 1 && order.itemCount() <= 2, qPrintable(where));
            QVERIFY2(order.cashPieces == Pieces{100}, qPrintable(where));
            QVERIFY2(order.change() >= 1 && order.change() <= 99, qPrintable(where));
            QCOMPARE(order.sale, saleOn);
            break;
        case 2: {
            QVERIFY2(order.itemCount() >= 1 && order.itemCount() <= 4, qPrintable(where));
            QVERIFY2(order.cash >= 500, qPrintable(where));
            // One bill, the smallest that pays; past $20 as many $20 bills as it takes.
            const qint32 bill = order.cashPieces.front();
            if (order.total <= 2000)
                QVERIFY2(
                    order.cashPieces.size() == 1
                        && (bill == 500 || (bill == 1000 && order.total > 500) || (bill == 2000 && order.total > 1000)),
                    qPrintable(where));
            else
                QVERIFY2(bill == 2000 && order.cash - 2000 < order.total, qPrintable(where));
            QCOMPARE(order.sale, saleOn);
            break;
        }
        default:
            QVERIFY2(order.itemCount() >= 4 && order.itemCount() <= 8, qPrintable(where));
            QVERIFY2(order.change() >= 100, qPrintable(where));
            break;
        }
    }
}

void TestCustomer::boundaries_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Prices>("prices");
    QTest::addColumn<int>("items");   // -1: any
    QTest::addColumn<int>("total");   // -1: any
    QTest::addColumn<Pieces>("cash"); // empty: any
    QTest::addColumn<NoCustomer>("problem");

    const auto none = NoCustomer::None;
    // 94 cents and tax make 99: one item still fits a $1 bill, two never do.
    QTest::newRow("level 1, 99 cents with tax") << 1 << allAt(u"94"_s) << 1 << 99 << Pieces{100} << none;
    // 95 cents make exactly $1.00: no change from a $1 bill, so the customer
    // brings two and gets one back.
    QTest::newRow("level 1, a dollar with tax") << 1 << allAt(u"95"_s) << -1 << -1 << Pieces{} << none;
    // A Burger alone makes $1.00 with tax; the customer orders something else.
    QTest::newRow("level 1, one item makes a dollar")
        << 1 << Prices{u"95"_s, u"47"_s, u"47"_s, u"47"_s, u"47"_s, u"47"_s, u"47"_s, u"47"_s} << -1 << -1
        << Pieces{100} << none;
    // Whole-dollar prices: one or two items of any kind, paid in $1 bills
    // with coins back (see the level-1 check below), never just the
    // cheapest item for a $5 bill.
    QTest::newRow("level 1, whole dollars")
        << 1 << Prices{u"100"_s, u"200"_s, u"100"_s, u"200"_s, u"100"_s, u"100"_s, u"100"_s, u"200"_s} << -1 << -1
        << Pieces{} << none;
    QTest::newRow("level 1, too dear for $5") << 1 << allAt(u"900"_s) << -1 << -1 << Pieces{2000} << none;
    // $5.00 with tax is the last total a child counts out of $1 bills; a
    // cent more and the customer brings a $20.
    QTest::newRow("level 1, $5.00 in $1 bills") << 1 << allAt(u"476"_s) << 1 << 500 << Pieces(6, 100) << none;
    QTest::newRow("level 1, $5.01 with a $20") << 1 << allAt(u"477"_s) << -1 << -1 << Pieces{2000} << none;
    // $39.00 from two $20s leaves exactly the dollar level 3 wants back (a
    // sale day's $31.20 too).
    QTest::newRow("level 3, $39.00 from two $20s") << 3 << allAt(u"3714"_s) << 1 << -1 << Pieces{2000, 2000} << none;
    QTest::newRow("level 2, past $20") << 2 << allAt(u"2500"_s) << -1 << -1 << Pieces{} << none;
    // Level 3 wants a dollar back at least: $19.00 from a $20 is the last
    // total one bill pays.
    QTest::newRow("level 3, past $19 needs two $20s") << 3 << allAt(u"500"_s) << -1 << -1 << Pieces{} << none;
    QTest::newRow("nothing for sale") << 2 << allAt(u"0"_s) << 0 << 0 << Pieces{} << NoCustomer::NothingForSale;
    QTest::newRow("level below 1 is level 1") << 0 << allAt(u"94"_s) << 1 << 99 << Pieces{100} << none;
    // Prices no customer carries: a clear "no customer", never a heap of
    // 52500 bills. $100.00 is the most a customer brings (at level 3 with a
    // dollar back, even on a sale: $94.40 and tax is past $99.00).
    for (int level = firstLevel; level <= lastLevel; ++level) {
        QTest::addRow("level %d, absurd prices", level)
            << level << allAt(u"5000000"_s) << 0 << 0 << Pieces{} << NoCustomer::TooDear;
        QTest::addRow("level %d, one item just too dear", level)
            << level << allAt(level == 3 ? u"11800"_s : u"9525"_s) << 0 << 0 << Pieces{} << NoCustomer::TooDear;
    }
    QTest::newRow("level 2, one item just affordable")
        << 2 << allAt(u"9523"_s) << 1 << 10000 << Pieces{2000, 2000, 2000, 2000, 2000} << none;
}

void TestCustomer::boundaries()
{
    QFETCH(int, level);
    QFETCH(Prices, prices);
    QFETCH(int, items);
    QFETCH(int, total);
    QFETCH(Pieces, cash);
    QFETCH(NoCustomer, problem);
    for (quint64 seed = 0; seed < 50; ++seed) {
        Dice dice(seed);
        const CustomerOrder order = nextCustomer(level, prices, false, dice);
        if (items >= 0)
            QCOMPARE(order.itemCount(), items);
        if (total >= 0)
            QCOMPARE(order.total, total);
        if (!cash.empty())
            QCOMPARE(order.cashPieces, cash);
        QCOMPARE(order.problem, problem);
        if (order.isEmpty()) {
            QCOMPARE(order.cash, 0);
            QVERIFY(order.cashPieces.empty());
            continue;
        }
        QVERIFY(order.cash >= order.total);
        QVERIFY(order.cash <= mostCash);
        if (order.level == 1 && order.total <= 500) {
            QVERIFY(std::all_of(order.cashPieces.begin(), order.cashPieces.end(), [](qint32 p) { return p == 100; }));
            QVERIFY2(order.change() >= 1 && order.change() <= 100,
                     qPrintable(u"%1 from %2"_s.arg(order.total).arg(order.cash)));
        }
        if (order.level == 3)
            QVERIFY2(order.change() >= 100, qPrintable(u"%1 from %2"_s.arg(order.total).arg(order.cash)));
        if (order.total > 2000 || (order.level == 3 && order.total > 1900)) {
            // Only $20 bills, and not one more than needed.
            QVERIFY(std::all_of(order.cashPieces.begin(), order.cashPieces.end(), [](qint32 p) { return p == 2000; }));
            QVERIFY(order.cash - 2000 < order.total + (order.level == 3 ? 100 : 0));
        }
    }
}

// One item a few $1 bills pay, the rest $20 each: most of a customer's
// draws miss, and after the last miss the customer takes the cheapest item
// alone, never the dearest on a heap of $20 bills. 2000 customers meet that
// last try dozens of times.
void TestCustomer::lastTryIsTheCheapestItem()
{
    const Prices prices{u"2000"_s, u"2000"_s, u"2000"_s, u"450"_s, u"2000"_s, u"2000"_s, u"2000"_s, u"2000"_s};
    for (quint64 seed = 0; seed < 2000; ++seed) {
        Dice dice(seed);
        const CustomerOrder order = nextCustomer(1, prices, false, dice);
        const QString where = u"seed %1: total %2, cash %3"_s.arg(seed).arg(order.total).arg(order.cash);
        QVERIFY2(order.total == 473 && order.cashPieces == Pieces(5, 100), qPrintable(where));
    }
}

void TestCustomer::sameSeedSameRun()
{
    // The generator is fixed: its first throw from seed 0 is the same on
    // every platform and library.
    QCOMPARE(Dice(0).next(), 0xe220a8397b1dcdafULL);

    auto run = [](quint64 seed) {
        Dice dice(seed);
        QStringList customers;
        for (int i = 0; i < 30; ++i) {
            const CustomerOrder o = nextCustomer(1 + i % 3, defaultPrices(), false, dice);
            customers << orderLines(o).join(u", "_s) + u" / "_s + piecesText(o.cashPieces)
                             + (o.sale ? u" sale"_s : u""_s);
        }
        return customers;
    };
    QCOMPARE(run(42), run(42));
    QVERIFY(run(42) != run(43));
}

void TestCustomer::levelThreeHasSaleDaysAndPlainDays()
{
    int saleDays = 0;
    const int days = 300;
    Dice dice(7);
    for (int day = 0; day < days; ++day) {
        const CustomerOrder order = nextCustomer(3, allAt(u"100"_s), false, dice);
        if (order.sale) {
            ++saleDays;
            // 80 cents a piece with the sale on.
            QCOMPARE(order.subtotal, 80 * order.itemCount());
        } else {
            QCOMPARE(order.subtotal, 100 * order.itemCount());
        }
    }
    QVERIFY2(saleDays > days / 6 && saleDays < days / 2, qPrintable(QString::number(saleDays)));
}

void TestCustomer::checkingTheChange_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QList<Pieces>>("counts"); // one list of pieces a press of OK
    QTest::addColumn<QList<int>>("verdicts");  // ChangeCount::Verdict after each

    const int right = int(ChangeCount::Verdict::Right), again = int(ChangeCount::Verdict::CountAgain),
              shown = int(ChangeCount::Verdict::ShowRight);
    // The same 37 cents, counted in different coins.
    QTest::newRow("37: quarter, dime, two pennies") << 37 << QList<Pieces>{{25, 10, 1, 1}} << QList<int>{right};
    QTest::newRow("37: dimes, nickel, pennies") << 37 << QList<Pieces>{{10, 10, 10, 5, 1, 1}} << QList<int>{right};
    QTest::newRow("37: pennies only") << 37 << QList<Pieces>{Pieces(37, 1)} << QList<int>{right};
    QTest::newRow("37: in any order") << 37 << QList<Pieces>{{1, 10, 1, 25}} << QList<int>{right};
    QTest::newRow("$3.95: bills and coins")
        << 395 << QList<Pieces>{{100, 100, 100, 50, 25, 10, 10}} << QList<int>{right};
    QTest::newRow("$3.95: coins only") << 395 << QList<Pieces>{{50, 50, 50, 50, 50, 50, 50, 25, 10, 10}}
                                       << QList<int>{right};
    QTest::newRow("$17.37: three $5 bills")
        << 1737 << QList<Pieces>{{500, 500, 500, 100, 100, 25, 10, 1, 1}} << QList<int>{right};
    QTest::newRow("nothing back, nothing counted") << 0 << QList<Pieces>{{}} << QList<int>{right};
    // A cent short, then right on the second count.
    QTest::newRow("short, then right") << 37 << QList<Pieces>{{25, 10, 1}, {25, 10, 1, 1}} << QList<int>{again, right};
    // Too much counted twice: the right change is shown.
    QTest::newRow("too much twice") << 37 << QList<Pieces>{{50}, {25, 25}} << QList<int>{again, shown};
    QTest::newRow("nothing counted twice") << 5 << QList<Pieces>{{}, {}} << QList<int>{again, shown};
}

void TestCustomer::checkingTheChange()
{
    QFETCH(int, change);
    QFETCH(QList<Pieces>, counts);
    QFETCH(QList<int>, verdicts);
    ChangeCount count;
    count.start(change);
    for (qsizetype i = 0; i < counts.size(); ++i) {
        for (qint32 piece : counts[i])
            count.add(piece);
        QCOMPARE(count.counted(), sumOf(counts[i]));
        // In the order laid down, as they are counted up.
        QCOMPARE(count.pieces(), counts[i]);
        QCOMPARE(int(count.check()), verdicts[i]);
        // A wrong count is cleared for the next try; a right one stays shown.
        if (verdicts[i] == int(ChangeCount::Verdict::CountAgain))
            QCOMPARE(count.counted(), 0);
        else
            QCOMPARE(count.counted(), sumOf(counts[i]));
    }
    QCOMPARE(count.misses(), int(verdicts.count(int(ChangeCount::Verdict::CountAgain))
                                 + verdicts.count(int(ChangeCount::Verdict::ShowRight))));
    // A piece taken back again: the one clicked, and only one there.
    count.start(37);
    for (qint32 piece : {25, 10, 1, 10})
        count.add(piece);
    QVERIFY(count.takeBack(1));
    QCOMPARE(count.pieces(), (Pieces{25, 1, 10}));
    QCOMPARE(count.counted(), 36);
    QVERIFY(!count.takeBack(3));
    QCOMPARE(count.counted(), 36);
    // A new customer starts afresh.
    count.start(1);
    QCOMPARE(count.misses(), 0);
    QCOMPARE(count.counted(), 0);
}

void TestCustomer::readingMoneyAndOrders()
{
    QCOMPARE(fewestPieces(1737), (Pieces{500, 500, 500, 100, 100, 25, 10, 1, 1}));
    QCOMPARE(fewestPieces(99), (Pieces{50, 25, 10, 10, 1, 1, 1, 1}));
    QCOMPARE(fewestPieces(0), Pieces{});
    QCOMPARE(piecesText({2000}), u"$20"_s);
    // Pieces are written as the counter's money buttons write them, one by one.
    QCOMPARE(piecesText({500, 100, 100, 25, 1, 5}), u"$5, $1, $1, $.25, $.01, $.05"_s);
    QCOMPARE(pieceName(2000), u"20 dollar bill"_s);
    QCOMPARE(pieceName(1), u"penny"_s);
    // A cashier's count-up from 42 cents to a dollar.
    QCOMPARE(countUp(42, {1, 1, 1, 5, 25, 25}), (Pieces{42, 43, 44, 45, 50, 75, 100}));
    QCOMPARE(countUp(42, {}), Pieces{42});
    CustomerOrder order;
    order.quantities = {2, 1, 0, 0, 0, 0, 0, 3};
    QCOMPARE(orderLines(order), (QStringList{u"2 Burgers"_s, u"1 Fries"_s, u"3 Surprises"_s}));
    QCOMPARE(itemNameFor(3, 1), u"Soda"_s);
    QCOMPARE(itemNameFor(2, 2), u"Fries"_s);
}

void TestCustomer::tallyStopsAtTheTop()
{
    constexpr int most = std::numeric_limits<int>::max();
    Tally tally{most - 1, most - 1};
    tally.add(true);
    QCOMPARE(tally, (Tally{most, most}));
    // Past the top it stays there, never wrapping into negative numbers.
    tally.add(true);
    tally.add(false);
    QCOMPARE(tally, (Tally{most, most}));
    Tally missed{3, 1};
    missed.add(false);
    QCOMPARE(missed, (Tally{4, 1}));
}

void TestCustomer::everyMoneysCustomers_data()
{
    QTest::addColumn<int>("money");
    QTest::addColumn<Prices>("prices");
    // What level 1 pays with, and the notes of levels 2 and 3.
    QTest::addColumn<qint32>("dollar");
    QTest::addColumn<Pieces>("notes");
    const Pieces fiveTenTwenty{500, 1000, 2000};
    const Prices cheap = defaultPrices();
    const Prices dear{u"399"_s, u"250"_s, u"175"_s, u"402"_s, u"95"_s, u"128"_s, u"333"_s, u"61"_s};
    struct Row {
        CurrencyId money;
        qint32 dollar;
        Pieces notes;
    };
    const Row rows[] = {
        {CurrencyId::USD, 100, fiveTenTwenty},
        {CurrencyId::CAD, 100, fiveTenTwenty},
        {CurrencyId::GBP, 100, fiveTenTwenty},
        {CurrencyId::EUR, 100, fiveTenTwenty},
        {CurrencyId::AUD, 100, fiveTenTwenty},
        {CurrencyId::NZD, 100, fiveTenTwenty},
        // No R5 note (it is a coin), and no rupee note beyond ₹500.
        {CurrencyId::INR, 100, {500}},
        {CurrencyId::ZAR, 100, {1000, 2000}},
    };
    for (const Row &row : rows) {
        const QByteArray key(currency(row.money).key);
        QTest::newRow((key + ", default prices").constData()) << int(row.money) << cheap << row.dollar << row.notes;
        QTest::newRow((key + ", dollar prices").constData()) << int(row.money) << dear << row.dollar << row.notes;
    }
}

// Every money's customers keep the levels' promises with its own pieces:
// totals as Total asks for them in cash, change the seven buttons can make,
// and US dollars exactly the customers the game always had.
void TestCustomer::everyMoneysCustomers()
{
    QFETCH(int, money);
    QFETCH(Prices, prices);
    QFETCH(qint32, dollar);
    QFETCH(Pieces, notes);
    const Currency &c = currency(CurrencyId(money));
    const CustomerCash cash = customerCash(c);
    QCOMPARE(cash.dollar, dollar);
    QCOMPARE(cash.notes, notes);
    for (int level = firstLevel; level <= lastLevel; ++level) {
        for (quint64 seed = 0; seed < 150; ++seed) {
            Dice dice(seed), usDice(seed);
            const CustomerOrder order = nextCustomer(cash, level, prices, false, dice);
            const QString where =
                u"level %1 seed %2: total %3, cash %4"_s.arg(level).arg(seed).arg(order.total).arg(order.cash);
            if (c.id == CurrencyId::USD) {
                const CustomerOrder us = nextCustomer(level, prices, false, usDice);
                QVERIFY2(order.quantities == us.quantities && order.cashPieces == us.cashPieces
                             && order.total == us.total && dice.state == usDice.state,
                         qPrintable(where));
            }
            QVERIFY2(order.problem == NoCustomer::None, qPrintable(where));
            QVERIFY2(order.total == totalAtTill(c, order.subtotal), qPrintable(where));
            QVERIFY2(order.change() >= 0 && canMake(c, order.change()), qPrintable(where));
            for (qint32 piece : order.cashPieces)
                QVERIFY2(std::ranges::find(c.notes, piece) != c.notes.end()
                             || std::ranges::find(c.coins, piece) != c.coins.end(),
                         qPrintable(where));
            if (prices != defaultPrices())
                continue; // dearer orders fall back to more pieces, as boundaries shows
            switch (level) {
            case 1:
                QVERIFY2(order.cashPieces == Pieces{dollar}, qPrintable(where));
                break;
            case 2: {
                const auto smallest = std::ranges::find_if(notes, [&](qint32 n) { return n >= order.total; });
                QVERIFY2(order.cashPieces == Pieces{*smallest}, qPrintable(where));
                break;
            }
            default:
                QVERIFY2(order.cashPieces.size() == 1 && order.change() >= dollar, qPrintable(where));
                break;
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestCustomer)
#include "tst_customer.moc"
