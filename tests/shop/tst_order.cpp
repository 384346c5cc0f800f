// The order and payment rules on their own, without a window.
#include "shop/order.h"
#include "shop/rules.h"

#include "support/testmain.h"

#include <QtTest>
#include <limits>

using namespace shop;
using namespace Qt::StringLiterals;

namespace {
// The qint32 ends; every conversion tested here saturates at them instead of wrapping.
constexpr qint32 maxCents = std::numeric_limits<qint32>::max();
constexpr qint32 minCents = std::numeric_limits<qint32>::min();
} // namespace

class TestOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dollarsToCents_data();
    void dollarsToCents();
    void everyAmountShownComesBackToItsCents();
    void paidCovers_data();
    void paidCovers();
    void changeCents_data();
    void changeCents();
    void itemPress_data();
    void itemPress();
    void subtotalOf_data();
    void subtotalOf();
};

void TestOrder::dollarsToCents_data()
{
    QTest::addColumn<double>("dollars");
    QTest::addColumn<int>("cents");
    // Each of these is a cent short when the product is simply truncated.
    QTest::newRow("0.29") << 0.29 << 29;
    QTest::newRow("0.57") << 0.57 << 57;
    QTest::newRow("1.15") << 1.15 << 115;
    QTest::newRow("2.01") << 2.01 << 201;
    QTest::newRow("4.35") << 4.35 << 435;
    QTest::newRow("5.10") << 5.10 << 510;
    QTest::newRow("0") << 0.0 << 0;
    // Negative amounts mirror the positive ones, so -0.29 gives -29.
    QTest::newRow("4.71") << 4.71 << 471;
    // A fraction of a cent is dropped, not rounded.
    QTest::newRow("0.018") << 0.018 << 1;
    QTest::newRow("-0.29") << -0.29 << -29;
    QTest::newRow("-4.35") << -4.35 << -435;
    // 21474836.47 dollars is exactly the largest qint32 in cents, and -21474836.48 the smallest.
    QTest::newRow("largest") << 21474836.47 << maxCents;
    QTest::newRow("smallest") << -21474836.48 << minCents;
    QTest::newRow("beyond 32 bits") << 1e10 << maxCents;
    QTest::newRow("below 32 bits") << -1e10 << minCents;
    // NaN gives 0 cents rather than an arbitrary integer.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestOrder::dollarsToCents()
{
    QFETCH(double, dollars);
    QFETCH(int, cents);
    QCOMPARE(shop::dollarsToCents(dollars), cents);
}

void TestOrder::everyAmountShownComesBackToItsCents()
{
    // Whatever the counter shows, as a double or read back from its money
    // text, turns into the same cents again.
    for (qint32 cents = -100000; cents <= 100000; ++cents) {
        const double dollars = centsToDollars(cents);
        if (shop::dollarsToCents(dollars) != cents || shop::dollarsToCents(moneyTextValue(moneyText(dollars))) != cents)
            QFAIL(qPrintable(QStringLiteral("%1 cents").arg(cents)));
    }
    // Spot checks at both ends of the qint32 range and a few large values.
    for (qint32 cents : {20452225, 21474835, maxCents - 1, maxCents, minCents + 1, minCents})
        QCOMPARE(shop::dollarsToCents(centsToDollars(cents)), cents);
}

void TestOrder::paidCovers_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("due");
    QTest::addColumn<bool>("covers");
    // Paid and due are money texts, and paid covers due when it is at least as much.
    QTest::newRow("more") << "$1.00"
                          << "$0.42" << true;
    QTest::newRow("exact") << "$0.42"
                           << "$0.42" << true;
    QTest::newRow("a cent short") << "$0.41"
                                  << "$0.42" << false;
    QTest::newRow("nothing due, nothing paid") << "$0.00"
                                               << "$0.00" << true;
    // The whole amount is compared: $2.00 covers $1.99 even though its cents part is smaller.
    QTest::newRow("dollars decide over cents") << "$2.00"
                                               << "$1.99" << true;
    QTest::newRow("a dollar short") << "$1.99"
                                    << "$2.99" << false;
    // A negative amount due is covered by paying nothing.
    QTest::newRow("negative due") << "$0.00"
                                  << "-$0.29" << true;
    // At the largest amount the comparison still holds to the cent.
    QTest::newRow("largest, exact") << "$21474836.47"
                                    << "$21474836.47" << true;
    QTest::newRow("largest, a cent short") << "$21474836.46"
                                           << "$21474836.47" << false;
}

void TestOrder::paidCovers()
{
    QFETCH(QString, paid);
    QFETCH(QString, due);
    QFETCH(bool, covers);
    QCOMPARE(shop::paidCovers(paid, due), covers);
}

void TestOrder::changeCents_data()
{
    QTest::addColumn<double>("due");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<int>("change");
    // Change is paid minus due in cents: 500 - 471 = 29.
    QTest::newRow("$4.71 with $5") << 4.71 << "$5.00" << 29;
    QTest::newRow("exact $2.01") << 2.01 << "$2.01" << 0;
    QTest::newRow("exact $4.35") << 4.35 << "$4.35" << 0;
    // Truncated without the nudge, 0.29 and 1.15 would each give a cent too much.
    QTest::newRow("$0.29 with $1") << 0.29 << "$1.00" << 71;
    QTest::newRow("$1.15 with $5") << 1.15 << "$5.00" << 385;
    // ... and a paid $0.57 a cent too little.
    QTest::newRow("nothing due, $0.57 paid") << 0.0 << "$0.57" << 57;
    // Paying too little gives negative change: 38 - 45 = -7.
    QTest::newRow("short") << 0.45 << "$0.38" << -7;
    QTest::newRow("nothing paid") << 0.16 << "$0.00" << -16;
    QTest::newRow("largest paid") << 0.0 << "$21474836.47" << maxCents;
    // 2147483647 + 2147483648 cents is past 32 bits, so the change saturates at maxCents.
    QTest::newRow("saturates high") << -21474836.48 << "$21474836.47" << maxCents;
    // Nothing paid against -29 due gives 0 - (-29) = 29.
    QTest::newRow("negative due") << -0.29 << "$0.00" << 29;
}

void TestOrder::changeCents()
{
    QFETCH(double, due);
    QFETCH(QString, paid);
    QFETCH(int, change);
    QCOMPARE(shop::changeCents(due, paid), change);
}

void TestOrder::itemPress_data()
{
    QTest::addColumn<bool>("takeOff");
    QTest::addColumn<int>("subtotal");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("after");
    // The price text is in the same units as the subtotal; the sum is formed first and its
    // fraction then dropped, as in 40 + (-15.7) = 24.3, which gives 24 and not 25.
    QTest::newRow("add") << false << 0 << "15" << 15;
    QTest::newRow("add a fraction: dropped, not rounded") << false << 40 << "15.7" << 55;
    QTest::newRow("add a negative fraction") << false << 40 << "-15.7" << 24;
    // A price that is not a number leaves the subtotal as it was.
    QTest::newRow("add letters") << false << 40 << "abc" << 40;
    // Adding can take the subtotal below 0.
    QTest::newRow("add a negative price, below 0") << false << 10 << "-25" << -15;
    // Adding past the qint32 top saturates there.
    QTest::newRow("add at the top") << false << maxCents << "1" << maxCents;
    QTest::newRow("add beyond 32 bits") << false << 0 << "99999999999" << maxCents;
    QTest::newRow("add below 32 bits") << false << minCents << "-1" << minCents;
    QTest::newRow("take off") << true << 45 << "15" << 30;
    QTest::newRow("take off to exactly 0") << true << 15 << "15" << 0;
    // Taking off never goes below 0: 15 - 25 = -10 gives 0, and -15 - 5 likewise gives 0.
    QTest::newRow("take off a raised price: 0, not -10") << true << 15 << "25" << 0;
    QTest::newRow("take off a fraction: dropped, not rounded") << true << 40 << "15.7" << 24;
    QTest::newRow("take off letters") << true << 10 << "abc" << 10;
    // Taking off a negative price raises the subtotal: -15 - (-25) = 10.
    QTest::newRow("take off a negative price") << true << -15 << "-25" << 10;
    QTest::newRow("take off from below 0") << true << -15 << "5" << 0;
    // 0 - (-99999999999) is past 32 bits and saturates at maxCents.
    QTest::newRow("take off beyond 32 bits") << true << 0 << "-99999999999" << maxCents;
    QTest::newRow("take off everything") << true << maxCents << "99999999999" << 0;
}

void TestOrder::itemPress()
{
    QFETCH(bool, takeOff);
    QFETCH(int, subtotal);
    QFETCH(QString, price);
    QFETCH(int, after);
    QCOMPARE(takeOff ? takeOffItem(subtotal, price) : addItem(subtotal, price), after);
}

void TestOrder::subtotalOf_data()
{
    QTest::addColumn<QList<int>>("quantities");
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<int>("subtotal");
    // Eight slots, one per item; rows look up the quantity and price by slot.
    const QStringList regular{u"15"_s, u"10"_s, u"5"_s, u"15"_s, u"25"_s, u"5"_s, u"10"_s, u"10"_s};
    const QStringList sale{u"12"_s, u"8"_s, u"4"_s, u"12"_s, u"20"_s, u"4"_s, u"8"_s, u"8"_s};
    QTest::newRow("empty order") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << regular << 0;
    // 3 × 15 = 45, and on sale 3 × 12 = 36.
    QTest::newRow("three Burgers") << QList<int>{3, 0, 0, 0, 0, 0, 0, 0} << regular << 45;
    QTest::newRow("three Burgers on sale") << QList<int>{3, 0, 0, 0, 0, 0, 0, 0} << sale << 36;
    // One of each regular price sums to 95.
    QTest::newRow("one of each") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << regular << 95;
    QTest::newRow("the last item counts") << QList<int>{0, 0, 0, 0, 0, 0, 0, 2} << regular << 20;
    // Summed as reals and converted once: three halves are one cent, not none.
    QTest::newRow("fractions summed first")
        << QList<int>{3, 0, 0, 0, 0, 0, 0, 0}
        << QStringList{u"0.5"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s} << 1;
    // Letters and empty texts are priced at 0: 2 × 0 + 1 × 10 = 10.
    QTest::newRow("letters count 0") << QList<int>{2, 1, 0, 0, 0, 0, 0, 0}
                                     << QStringList{u"abc"_s, u"10"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s} << 10;
    // maxCents × 15 + maxCents × 10 saturates at maxCents.
    QTest::newRow("beyond 32 bits") << QList<int>{maxCents, maxCents, 0, 0, 0, 0, 0, 0} << regular << maxCents;
    // maxCents × -2 saturates at minCents.
    QTest::newRow("below 32 bits") << QList<int>{maxCents, 0, 0, 0, 0, 0, 0, 0}
                                   << QStringList{u"-2"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}
                                   << minCents;
}

void TestOrder::subtotalOf()
{
    QFETCH(QList<int>, quantities);
    QFETCH(QStringList, prices);
    QFETCH(int, subtotal);
    // subtotalOf takes fixed arrays of eight, so each row's lists are copied slot by slot and must
    // hold at least eight entries.
    std::array<qint32, 8> q{};
    std::array<QString, 8> p;
    for (std::size_t i = 0; i < q.size(); ++i) {
        q[i] = quantities.at(qsizetype(i));
        p[i] = prices.at(qsizetype(i));
    }
    QCOMPARE(shop::subtotalOf(q, p), subtotal);
}

// QCoreApplication takes the process locale from the environment, as on a desktop.
ZINGAROO_TEST_MAIN_APP(TestOrder, QCoreApplication)
#include "tst_order.moc"
