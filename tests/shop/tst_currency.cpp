// Every family's money: each table against the facts of its country, the
// cash rounding of a total, the fewest pieces of the seven buttons, money
// texts there and back, and US dollars exactly as the game always was.
#include "shop/currency.h"
#include "shop/customer.h"
#include "shop/order.h"
#include "shop/rules.h"
#include "support/testmain.h"

#include <QCoreApplication>
#include <QtTest>

#include <limits>

using namespace shop;
using namespace Qt::StringLiterals;
using Pieces = std::vector<qint32>;

Q_DECLARE_METATYPE(shop::CurrencyId)
Q_DECLARE_METATYPE(Pieces)

namespace {

constexpr qint32 int32Max = std::numeric_limits<qint32>::max();
constexpr qint32 int32Min = std::numeric_limits<qint32>::min();

Pieces listOf(std::span<const qint32> values)
{
    return Pieces(values.begin(), values.end());
}

// The fewest pieces of the buttons for every amount from 0 to bound, worked
// out the slow, sure way (-1: no pieces make it).
std::vector<int> trueFewest(const Currency &c, int bound)
{
    std::vector<int> fewest(static_cast<std::size_t>(bound) + 1, -1);
    fewest[0] = 0;
    for (int amount = 1; amount <= bound; ++amount) {
        for (qint32 piece : c.buttons) {
            if (piece > amount || fewest[static_cast<std::size_t>(amount - piece)] < 0)
                continue;
            const int count = fewest[static_cast<std::size_t>(amount - piece)] + 1;
            int &best = fewest[static_cast<std::size_t>(amount)];
            if (best < 0 || count < best)
                best = count;
        }
    }
    return fewest;
}

qint32 sumOf(const Pieces &pieces)
{
    qint64 s = 0;
    for (qint32 p : pieces)
        s += p;
    return static_cast<qint32>(s);
}

} // namespace

class TestCurrency : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableHoldsTheCountrysFacts_data()
    {
        QTest::addColumn<CurrencyId>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Pieces>("coins");
        QTest::addColumn<Pieces>("notes");
        QTest::addColumn<Pieces>("buttons");
        QTest::addColumn<int>("roundingStep");
        QTest::addColumn<bool>("taxAdded");
        QTest::addColumn<QString>("taxNote");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text235"); // the money text of 235 units
        QTest::newRow("US dollars") << CurrencyId::USD << u"USD"_s << u"US dollars"_s << Pieces{1, 5, 10, 25, 50, 100}
                                    << Pieces{100, 200, 500, 1000, 2000, 5000, 10000}
                                    << Pieces{500, 100, 50, 25, 10, 5, 1} << 1 << true
                                    << u"Total includes 5% State tax."_s << u"Price in Cents"_s << u"$2.35"_s;
        QTest::newRow("Canadian dollars: no penny since 2013")
            << CurrencyId::CAD << u"CAD"_s << u"Canadian dollars"_s << Pieces{5, 10, 25, 50, 100, 200}
            << Pieces{500, 1000, 2000, 5000, 10000} << Pieces{1000, 500, 200, 100, 25, 10, 5} << 5 << true
            << u"Total includes 5% GST."_s << u"Price in Cents"_s << u"$2.35"_s;
        QTest::newRow("British pounds") << CurrencyId::GBP << u"GBP"_s << u"British pounds"_s
                                        << Pieces{1, 2, 5, 10, 20, 50, 100, 200} << Pieces{500, 1000, 2000, 5000}
                                        << Pieces{500, 100, 50, 20, 10, 5, 1} << 1 << false << u"Prices include VAT."_s
                                        << u"Price in Pence"_s << u"£2.35"_s;
        QTest::newRow("euros in Ireland: rounded to 5c")
            << CurrencyId::EUR << u"EUR"_s << u"Euros (Ireland)"_s << Pieces{1, 2, 5, 10, 20, 50, 100, 200}
            << Pieces{500, 1000, 2000, 5000, 10000, 20000} << Pieces{500, 200, 100, 50, 20, 10, 5} << 5 << false
            << u"Prices include VAT."_s << u"Price in Cents"_s << u"€2.35"_s;
        QTest::newRow("Australian dollars: no 1c or 2c since 1992")
            << CurrencyId::AUD << u"AUD"_s << u"Australian dollars"_s << Pieces{5, 10, 20, 50, 100, 200}
            << Pieces{500, 1000, 2000, 5000, 10000} << Pieces{500, 200, 100, 50, 20, 10, 5} << 5 << false
            << u"Prices include GST."_s << u"Price in Cents"_s << u"$2.35"_s;
        QTest::newRow("New Zealand dollars: no 5c since 2006")
            << CurrencyId::NZD << u"NZD"_s << u"New Zealand dollars"_s << Pieces{10, 20, 50, 100, 200}
            << Pieces{500, 1000, 2000, 5000, 10000} << Pieces{1000, 500, 200, 100, 50, 20, 10} << 10 << false
            << u"Prices include GST."_s << u"Price in Cents"_s << u"$2.35"_s;
        QTest::newRow("Indian rupees, whole")
            << CurrencyId::INR << u"INR"_s << u"Indian rupees"_s << Pieces{1, 2, 5, 10, 20}
            << Pieces{10, 20, 50, 100, 200, 500} << Pieces{100, 50, 20, 10, 5, 2, 1} << 1 << false
            << u"Prices include GST."_s << u"Price in Rupees"_s << u"₹235"_s;
        QTest::newRow("South African rand: 10c the smallest coin")
            << CurrencyId::ZAR << u"ZAR"_s << u"South African rand"_s << Pieces{10, 20, 50, 100, 200, 500}
            << Pieces{1000, 2000, 5000, 10000, 20000} << Pieces{1000, 500, 200, 100, 50, 20, 10} << 10 << false
            << u"Prices include VAT."_s << u"Price in Cents"_s << u"R2.35"_s;
    }
    void tableHoldsTheCountrysFacts()
    {
        QFETCH(CurrencyId, id);
        const Currency &c = currency(id);
        QCOMPARE(c.id, id);
        QTEST(QString::fromLatin1(c.key), "key");
        QTEST(currencyName(c), "name");
        QTEST(listOf(c.coins), "coins");
        QTEST(listOf(c.notes), "notes");
        QTEST(listOf(c.buttons), "buttons");
        QTEST(static_cast<int>(c.cashRounding.step), "roundingStep");
        QTEST(c.tax.style == TaxStyle::AddedAtTill, "taxAdded");
        QTEST(taxNote(c), "taxNote");
        QTEST(priceCaption(c), "caption");
        QTEST(moneyText(c, qint32(235)), "text235");
        QCOMPARE(currencyByKey(QString::fromLatin1(c.key).toLower()), &c);
    }

    void everyCurrencyIsListedOnce()
    {
        QCOMPARE(currencies().size(), std::size_t(8));
        QCOMPARE(&currencies().front(), &usDollars());
        for (std::size_t i = 0; i < currencies().size(); ++i)
            QCOMPARE(static_cast<std::size_t>(currencies()[i].id), i);
        QCOMPARE(currencyByKey(u"XYZ"_s), nullptr);
        QCOMPARE(currencyByKey(QString()), nullptr);
    }

    // The buttons are real pieces, largest first; they make every amount
    // Total can ask for, and largest-first is the fewest pieces for each one.
    void buttonsMakeEveryAmountWithTheFewestPieces_data()
    {
        QTest::addColumn<CurrencyId>("id");
        for (const Currency &c : currencies())
            QTest::newRow(c.key) << c.id;
    }
    void buttonsMakeEveryAmountWithTheFewestPieces()
    {
        QFETCH(CurrencyId, id);
        const Currency &c = currency(id);
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            const qint32 piece = c.buttons[i];
            QVERIFY2(std::ranges::find(c.coins, piece) != c.coins.end()
                         || std::ranges::find(c.notes, piece) != c.notes.end(),
                     qPrintable(pieceText(c, piece)));
            if (i > 0)
                QVERIFY(piece < c.buttons[i - 1]);
        }
        QVERIFY(makesEveryAmountUpTo(c, int32Max));
        // A greedy choice that is not the fewest shows itself below the sum of
        // the two largest pieces (Kozen and Zaks); the bound goes well past it.
        const int bound = 4 * c.buttons[0];
        const std::vector<int> fewest = trueFewest(c, bound);
        for (int amount = 0; amount <= bound; ++amount) {
            const bool made = fewest[static_cast<std::size_t>(amount)] >= 0;
            QCOMPARE(canMake(c, amount), made);
            if (amount % c.cashRounding.step == 0)
                QVERIFY2(made, qPrintable(moneyText(c, qint32(amount))));
            if (!made)
                continue;
            const Pieces pieces = fewestPieces(c, amount);
            QCOMPARE(sumOf(pieces), amount);
            QCOMPARE(int(pieces.size()), fewest[static_cast<std::size_t>(amount)]);
        }
    }

    void fewestPiecesAtTheEdges_data()
    {
        QTest::addColumn<CurrencyId>("id");
        QTest::addColumn<qint32>("units");
        QTest::addColumn<Pieces>("pieces");
        QTest::newRow("pounds") << CurrencyId::GBP << 388 << Pieces{100, 100, 100, 50, 20, 10, 5, 1, 1, 1};
        QTest::newRow("rand") << CurrencyId::ZAR << 1780 << Pieces{1000, 500, 200, 50, 20, 10};
        QTest::newRow("rupees") << CurrencyId::INR << 188 << Pieces{100, 50, 20, 10, 5, 2, 1};
        QTest::newRow("Canadian 23c falls short: no penny") << CurrencyId::CAD << 23 << Pieces{10, 10};
        QTest::newRow("negative") << CurrencyId::NZD << -50 << Pieces{};
        QTest::newRow("zero") << CurrencyId::EUR << 0 << Pieces{};
    }
    void fewestPiecesAtTheEdges()
    {
        QFETCH(CurrencyId, id);
        QFETCH(qint32, units);
        QTEST(fewestPieces(currency(id), units), "pieces");
    }

    void fewestPiecesOfALargeAmount()
    {
        for (const Currency &c : currencies()) {
            // Far past any order, short of a vector of millions of pieces.
            const qint32 most = cashRounded(c, 99999999);
            const Pieces pieces = fewestPieces(c, most);
            QCOMPARE(sumOf(pieces), most);
            QVERIFY(canMake(c, most));
        }
    }

    // Buttons that leave amounts out: no 5 with 25 and 10 (5 and 15 cannot
    // be made), and a step the smallest button does not divide.
    void amountsTheButtonsCannotMake()
    {
        Currency gaps = currency(CurrencyId::CAD);
        gaps.buttons = {1000, 500, 200, 100, 50, 25, 10};
        QVERIFY(makesEveryAmountUpTo(gaps, 4));
        QVERIFY(!makesEveryAmountUpTo(gaps, 5));
        QVERIFY(!makesEveryAmountUpTo(gaps, int32Max));
        QVERIFY(!canMake(gaps, 5));
        QVERIFY(!canMake(gaps, 15));
        QVERIFY(canMake(gaps, 35));
        QVERIFY(canMake(gaps, 45));
        QVERIFY(!canMake(gaps, -10));
        QVERIFY(canMake(gaps, 2147483645));

        Currency coarse = currency(CurrencyId::NZD);
        coarse.cashRounding.step = 5;
        QVERIFY(makesEveryAmountUpTo(coarse, 4));
        QVERIFY(!makesEveryAmountUpTo(coarse, 5));
        QVERIFY(makesEveryAmountUpTo(coarse, -1));
    }

    // Every last digit, as the central banks' tables give them, then signs and limits.
    void cashRoundingOfATotal_data()
    {
        QTest::addColumn<CurrencyId>("id");
        QTest::addColumn<qint32>("amount");
        QTest::addColumn<qint32>("rounded");
        const int toFive[10] = {0, 0, 0, 5, 5, 5, 5, 5, 10, 10};
        const int toTen[10] = {0, 0, 0, 0, 0, 0, 10, 10, 10, 10}; // an exact 5 goes down
        for (CurrencyId id : {CurrencyId::CAD, CurrencyId::EUR, CurrencyId::AUD})
            for (int digit = 0; digit <= 9; ++digit)
                QTest::addRow("%s 4.9%d", currency(id).key, digit) << id << 490 + digit << 490 + toFive[digit];
        for (CurrencyId id : {CurrencyId::NZD, CurrencyId::ZAR})
            for (int digit = 0; digit <= 9; ++digit)
                QTest::addRow("%s 4.9%d", currency(id).key, digit) << id << 490 + digit << 490 + toTen[digit];
        for (CurrencyId id : {CurrencyId::USD, CurrencyId::GBP, CurrencyId::INR})
            for (qint32 amount : {int32Min, -7, 0, 3, 497, int32Max})
                QTest::addRow("%s %d untouched", currency(id).key, amount) << id << amount << amount;
        QTest::newRow("CAD budget example: 4.92 pays 4.90") << CurrencyId::CAD << 492 << 490;
        QTest::newRow("CAD 0.02 to nothing") << CurrencyId::CAD << 2 << 0;
        QTest::newRow("CAD negative mirrors: -0.13") << CurrencyId::CAD << -13 << -15;
        QTest::newRow("CAD negative mirrors: -0.12") << CurrencyId::CAD << -12 << -10;
        QTest::newRow("NZD negative half: -0.45") << CurrencyId::NZD << -45 << -40;
        QTest::newRow("NZD -0.46") << CurrencyId::NZD << -46 << -50;
        QTest::newRow("CAD largest ends in 7: down") << CurrencyId::CAD << int32Max << 2147483645;
        QTest::newRow("CAD 2147483643 up to the last multiple") << CurrencyId::CAD << 2147483643 << 2147483645;
        QTest::newRow("NZD largest would round up past it") << CurrencyId::NZD << int32Max << 2147483640;
        QTest::newRow("NZD smallest would round past it") << CurrencyId::NZD << int32Min << -2147483640;
        QTest::newRow("CAD smallest would round past it") << CurrencyId::CAD << int32Min << -2147483645;
        QTest::newRow("ZAR 2147483645 half down") << CurrencyId::ZAR << 2147483645 << 2147483640;
    }
    void cashRoundingOfATotal()
    {
        QFETCH(CurrencyId, id);
        QFETCH(qint32, amount);
        QTEST(cashRounded(currency(id), amount), "rounded");
    }

    void totalsAtTheTill_data()
    {
        QTest::addColumn<CurrencyId>("id");
        QTest::addColumn<qint32>("subtotal");
        QTest::addColumn<qint32>("withTax");
        QTest::addColumn<qint32>("atTill");
        // $1.83 + $2.86 with 5% GST is $4.9245: $4.92, paid in cash $4.90.
        QTest::newRow("CAD budget example") << CurrencyId::CAD << 469 << 492 << 490;
        QTest::newRow("CAD half a cent of tax goes up") << CurrencyId::CAD << 30 << 32 << 30;
        QTest::newRow("CAD under half a cent goes down") << CurrencyId::CAD << 29 << 30 << 30;
        QTest::newRow("CAD 0.10 + 0.005") << CurrencyId::CAD << 10 << 11 << 10;
        QTest::newRow("CAD 0.15 + 0.0075") << CurrencyId::CAD << 15 << 16 << 15;
        QTest::newRow("CAD 0.45 + 0.0225") << CurrencyId::CAD << 45 << 47 << 45;
        QTest::newRow("CAD negative mirrors") << CurrencyId::CAD << -30 << -32 << -30;
        QTest::newRow("CAD largest saturates") << CurrencyId::CAD << int32Max << int32Max << 2147483645;
        QTest::newRow("CAD smallest saturates") << CurrencyId::CAD << int32Min << int32Min << -2147483645;
        QTest::newRow("GBP adds nothing") << CurrencyId::GBP << 237 << 237 << 237;
        QTest::newRow("EUR adds nothing, then 5c") << CurrencyId::EUR << 237 << 237 << 235;
        QTest::newRow("AUD") << CurrencyId::AUD << 238 << 238 << 240;
        QTest::newRow("NZD 2.35 pays 2.30") << CurrencyId::NZD << 235 << 235 << 230;
        QTest::newRow("ZAR 2.36 pays 2.40") << CurrencyId::ZAR << 236 << 236 << 240;
        QTest::newRow("INR") << CurrencyId::INR << 45 << 45 << 45;
        QTest::newRow("USD as ever") << CurrencyId::USD << 45 << 48 << 48;
    }
    void totalsAtTheTill()
    {
        QFETCH(CurrencyId, id);
        QFETCH(qint32, subtotal);
        QTEST(totalWithTax(currency(id), subtotal), "withTax");
        QTEST(totalAtTill(currency(id), subtotal), "atTill");
    }

    void moneyTexts_data()
    {
        QTest::addColumn<CurrencyId>("id");
        QTest::addColumn<qint32>("units");
        QTest::addColumn<QString>("text");
        QTest::newRow("pounds") << CurrencyId::GBP << 235 << u"£2.35"_s;
        QTest::newRow("pence alone") << CurrencyId::GBP << 5 << u"£0.05"_s;
        QTest::newRow("negative pounds") << CurrencyId::GBP << -29 << u"-£0.29"_s;
        QTest::newRow("euros") << CurrencyId::EUR << 1000 << u"€10.00"_s;
        QTest::newRow("rand") << CurrencyId::ZAR << 1230 << u"R12.30"_s;
        QTest::newRow("Canadian") << CurrencyId::CAD << 0 << u"$0.00"_s;
        QTest::newRow("rupees") << CurrencyId::INR << 235 << u"₹235"_s;
        QTest::newRow("no rupees") << CurrencyId::INR << 0 << u"₹0"_s;
        QTest::newRow("negative rupees") << CurrencyId::INR << -29 << u"-₹29"_s;
        QTest::newRow("most rupees") << CurrencyId::INR << int32Max << u"₹2147483647"_s;
        QTest::newRow("fewest rupees") << CurrencyId::INR << int32Min << u"-₹2147483648"_s;
        QTest::newRow("most rand") << CurrencyId::ZAR << int32Max << u"R21474836.47"_s;
        QTest::newRow("fewest rand") << CurrencyId::ZAR << int32Min << u"-R21474836.48"_s;
    }
    // Written, read back (in units and as the counter's doubles), compared.
    void moneyTexts()
    {
        QFETCH(CurrencyId, id);
        QFETCH(qint32, units);
        QFETCH(QString, text);
        const Currency &c = currency(id);
        QCOMPARE(moneyText(c, units), text);
        QCOMPARE(moneyText(c, majorOf(c, units)), text);
        QCOMPARE(moneyTextUnits(c, text), units);
        QCOMPARE(changeUnits(c, majorOf(c, units), text), 0);
        QVERIFY(paidCovers(c, text, text));
        QCOMPARE(paidCovers(c, moneyText(c, qint32(units / 2)), text), units <= 0);
    }

    void amountsOfMajorUnits()
    {
        const Currency &rupees = currency(CurrencyId::INR);
        QCOMPARE(unitsOf(rupees, 12.0), 12);
        QCOMPARE(unitsOf(rupees, -3.0), -3);
        QCOMPARE(unitsOf(rupees, 1e12), int32Max);
        QCOMPARE(moneyText(rupees, 2.6), u"₹3"_s);
        QCOMPARE(moneyText(rupees, std::numeric_limits<double>::quiet_NaN()), u"₹0"_s);
        const Currency &pounds = currency(CurrencyId::GBP);
        QCOMPARE(unitsOf(pounds, 0.29), 29);
        QCOMPARE(unitsOf(pounds, -0.29), -29);
        QCOMPARE(changeUnits(pounds, 4.55, u"£5.00"_s), 45);
        QCOMPARE(changeUnits(pounds, 4.55, u"£4.00"_s), -55);
    }

    void pieceTexts_data()
    {
        QTest::addColumn<CurrencyId>("id");
        QTest::addColumn<qint32>("piece");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("name");
        QTest::newRow("US quarter") << CurrencyId::USD << 25 << u"$.25"_s << u"quarter"_s;
        QTest::newRow("US five") << CurrencyId::USD << 500 << u"$5"_s << u"5 dollar bill"_s;
        QTest::newRow("Canadian quarter") << CurrencyId::CAD << 25 << u"25¢"_s << u"25 cent coin"_s;
        QTest::newRow("Canadian toonie") << CurrencyId::CAD << 200 << u"$2"_s << u"2 dollar coin"_s;
        QTest::newRow("Canadian ten") << CurrencyId::CAD << 1000 << u"$10"_s << u"10 dollar bill"_s;
        QTest::newRow("penny") << CurrencyId::GBP << 1 << u"1p"_s << u"1 penny coin"_s;
        QTest::newRow("20p") << CurrencyId::GBP << 20 << u"20p"_s << u"20 pence coin"_s;
        QTest::newRow("£2") << CurrencyId::GBP << 200 << u"£2"_s << u"2 pound coin"_s;
        QTest::newRow("£5") << CurrencyId::GBP << 500 << u"£5"_s << u"5 pound note"_s;
        QTest::newRow("50c") << CurrencyId::EUR << 50 << u"50c"_s << u"50 cent coin"_s;
        QTest::newRow("€1") << CurrencyId::EUR << 100 << u"€1"_s << u"1 euro coin"_s;
        QTest::newRow("€5") << CurrencyId::EUR << 500 << u"€5"_s << u"5 euro note"_s;
        QTest::newRow("R5") << CurrencyId::ZAR << 500 << u"R5"_s << u"5 rand coin"_s;
        QTest::newRow("R10") << CurrencyId::ZAR << 1000 << u"R10"_s << u"10 rand note"_s;
        QTest::newRow("₹5") << CurrencyId::INR << 5 << u"₹5"_s << u"5 rupee coin"_s;
        QTest::newRow("₹10, coin and note: the note") << CurrencyId::INR << 10 << u"₹10"_s << u"10 rupee note"_s;
        QTest::newRow("no such piece") << CurrencyId::GBP << 150 << u"£1.50"_s << u"£1.50"_s;
        QTest::newRow("no such coin") << CurrencyId::NZD << 5 << u"5c"_s << u"$0.05"_s;
    }
    void pieceTexts()
    {
        QFETCH(CurrencyId, id);
        QFETCH(qint32, piece);
        QTEST(pieceText(currency(id), piece), "face");
        QTEST(pieceName(currency(id), piece), "name");
    }

    // A family that never chooses plays exactly the game it always had.
    void usDollarsAsTheGameAlwaysWas()
    {
        const Currency &us = usDollars();
        QCOMPARE(us.id, CurrencyId::USD);
        QCOMPARE(us.buttons, counterMoney);
        QCOMPARE(priceCaption(us), u"Price in Cents"_s);
        std::vector<qint32> amounts{int32Min, int32Min + 1, -20452226, int32Max - 1, int32Max};
        for (qint32 a = -3000; a <= 30000; ++a)
            amounts.push_back(a);
        for (qint32 a = 20452000; a <= 20453000; ++a) // where the tax leaves 32 bits
            amounts.push_back(a);
        for (qint32 a : amounts) {
            const double dollars = centsToDollars(a);
            const QString text = centsText(a);
            if (moneyText(us, a) != text || moneyText(us, dollars) != shop::moneyText(dollars)
                || totalAtTill(us, a) != shop::totalWithTax(a) || totalWithTax(us, a) != shop::totalWithTax(a)
                || fewestPieces(us, a) != shop::fewestPieces(a) || pieceText(us, a) != shop::pieceText(a)
                || pieceName(us, a) != shop::pieceName(a) || moneyTextValue(us, text) != shop::moneyTextValue(text)
                || unitsOf(us, dollars) != dollarsToCents(dollars)
                || changeUnits(us, dollars, u"$1.00"_s) != changeCents(dollars, u"$1.00"_s)
                || paidCovers(us, u"$1.00"_s, text) != shop::paidCovers(u"$1.00"_s, text))
                QFAIL(qPrintable(u"US dollars differ at %1 cents"_s.arg(a)));
        }
        for (double d : {0.29, -0.29, 1234.5, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN()})
            QCOMPARE(moneyText(us, d), shop::moneyText(d));
        // Texts the counter never writes are read as the counter reads them.
        for (const QString &t : {u"-$x"_s, u"$"_s, QString(), u"£2.35"_s, u"-5"_s, u"$-3"_s})
            QCOMPARE(moneyTextValue(us, t), shop::moneyTextValue(t));
    }
};

// QCoreApplication takes the process locale from the environment, as on a desktop.
ZINGAROO_TEST_MAIN_APP(TestCurrency, QCoreApplication)
#include "tst_currency.moc"
