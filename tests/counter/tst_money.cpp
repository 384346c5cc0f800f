// The family's money at the counter: File → Money dresses the money buttons,
// the money texts, Total's tax and cash rounding, the payment and the change
// in the money chosen; the choice is kept in its own file; customers pay
// with that money.
#include "counter/customer.h"
#include "counter/parentgate.h"
#include "counter/tables.h"
#include "counterfixture.h"
#include "shop/currency.h"
#include "shop/customer.h"
#include "shop/customerfile.h"
#include "shop/moneyfile.h"
#include "shop/players.h"
#include "support/testmain.h"
#include "ui/menus.h"

#include <QAction>
#include <QMenuBar>

using namespace fixture;
using namespace Qt::StringLiterals;

namespace {

QAction *menuItem(const QString &name)
{
    return menus::findItem(GUI::instance()->menuBar(), name);
}

bool choose(const char *key)
{
    QAction *item = menuItem(u"Money"_s + QLatin1String(key));
    if (!item)
        return false;
    item->trigger();
    return true;
}

QString checkedMoney()
{
    QStringList checked;
    for (const shop::Currency &money : shop::currencies())
        if (QAction *item = menuItem(u"Money"_s + QLatin1String(money.key)); item && item->isChecked())
            checked << QLatin1String(money.key);
    return checked.join(u',');
}

QString canvasFor(qint32 units)
{
    for (int n = 9; n <= 15; ++n)
        if (counter::moneyButtonUnits(n) == units)
            return u"Canvas%1"_s.arg(n);
    return {};
}

QLabel *label(const char *name)
{
    return control<QLabel>(QLatin1String(name));
}

bool shown(const char *name)
{
    QLabel *l = label(name);
    return l && !l->isHidden();
}

} // namespace

class TestMoney : public QObject
{
    Q_OBJECT
    voice::RecordingPlayer rec;

    static QByteArray prefsWith(const QByteArray &burger)
    {
        return "#Item1 " + burger
               + "\n#Item2 10\n#Item3 5\n#Item4 15\n#Item5 25\n#Item6 5\n#Item7 10\n#Item8 10\n#SoundFlag SoundOn\n";
    }

private Q_SLOTS:
    void initTestCase()
    {
        voice::setPlayer(&rec);
        // The money is chosen with customers on as a grown-up would, past
        // the gate; the real one would wait for a person.
        counter::setGateAnswerer([](QWidget *) { return true; });
    }
    void cleanupTestCase()
    {
        voice::setPlayer(nullptr);
        counter::setGateAnswerer(nullptr);
    }
    void cleanup()
    {
        closeGame();
        QFile::remove(prefModule::moneyFilePath());
        QFile::remove(prefModule::customersFilePath());
        QFile::remove(prefModule::playersFilePath());
    }

    void buttonsFollowTheChoice_data()
    {
        QTest::addColumn<QString>("key");
        // The amount paid after pressing the seven buttons in turn, and
        // what a screen reader calls the first and the last.
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("caption");
        QTest::newRow("USD") << "USD"
                             << "$5.00 $6.00 $6.50 $6.75 $6.85 $6.90 $6.91"
                             << "Five dollar bill"
                             << "Penny"
                             << "Price in Cents";
        QTest::newRow("CAD") << "CAD"
                             << "$10.00 $15.00 $17.00 $18.00 $18.25 $18.35 $18.40"
                             << "10 dollar bill"
                             << "5 cent coin"
                             << "Price in Cents";
        QTest::newRow("GBP") << "GBP"
                             << "£5.00 £6.00 £6.50 £6.70 £6.80 £6.85 £6.86"
                             << "5 pound note"
                             << "1 penny coin"
                             << "Price in Pence";
        QTest::newRow("EUR") << "EUR"
                             << "€5.00 €7.00 €8.00 €8.50 €8.70 €8.80 €8.85"
                             << "5 euro note"
                             << "5 cent coin"
                             << "Price in Cents";
        QTest::newRow("AUD") << "AUD"
                             << "$5.00 $7.00 $8.00 $8.50 $8.70 $8.80 $8.85"
                             << "5 dollar note"
                             << "5 cent coin"
                             << "Price in Cents";
        QTest::newRow("NZD") << "NZD"
                             << "$10.00 $15.00 $17.00 $18.00 $18.50 $18.70 $18.80"
                             << "10 dollar note"
                             << "10 cent coin"
                             << "Price in Cents";
        QTest::newRow("INR") << "INR"
                             << "₹100 ₹150 ₹170 ₹180 ₹185 ₹187 ₹188"
                             << "100 rupee note"
                             << "1 rupee coin"
                             << "Price in Rupees";
        QTest::newRow("ZAR") << "ZAR"
                             << "R10.00 R15.00 R17.00 R18.00 R18.50 R18.70 R18.80"
                             << "10 rand note"
                             << "10 cent coin"
                             << "Price in Cents";
    }
    void buttonsFollowTheChoice()
    {
        QFETCH(QString, key);
        QFETCH(QString, running);
        startGame();
        QCOMPARE(checkedMoney(), u"USD"_s);
        QVERIFY(choose(key.toLatin1().constData()));
        QCOMPARE(checkedMoney(), key);
        QCOMPARE(text("AmtPaid"), shop::moneyText(shop::currentCurrency(), qint32(0)));
        QStringList paid;
        for (int n = 9; n <= 15; ++n) {
            QVERIFY(press(u"Canvas%1"_s.arg(n)));
            paid << text("AmtPaid");
        }
        QCOMPARE(paid.join(u' '), running);
        QTEST(control("Canvas9")->accessibleName(), "first");
        QTEST(control("Canvas15")->accessibleName(), "last");
        QTEST(label("StaticText14")->text(), "caption");
        // The letter keys stay with the buttons' places: F is the largest.
        QVERIFY(control("Canvas9")->toolTip().contains(u"key F"_s));
    }

    void wholeOrder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("burger");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("due");  // after Total
        QTest::addColumn<QString>("note"); // the tax note
        QTest::addColumn<QString>("cash"); // the cash amount, or none
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<bool>("okBeforeLast");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("change");
        // VAT in the prices: Total adds nothing, and pence are paid.
        QTest::newRow("GBP") << "GBP" << QByteArray("250") << QStringList{u"BevelButton1"_s, u"BevelButton2"_s}
                             << "£2.60"
                             << "Prices include VAT." << QString() << QStringList{u"£1"_s, u"£1"_s, u"50p"_s, u"10p"_s}
                             << false << "£2.60"
                             << "£0.00";
        // GST added at the till, then the cash total rounded to 5¢: $4.22
        // is $4.20 in cash, which $4.20 pays.
        QTest::newRow("CAD, rounded down")
            << "CAD" << QByteArray("402") << QStringList{u"BevelButton1"_s} << "$4.22"
            << "Total includes 5% GST."
            << "$4.20" << QStringList{u"$2"_s, u"$2"_s, u"10¢"_s, u"10¢"_s} << false << "$4.20"
            << "$0.00";
        // $4.22 with 2¢ short covers the cash amount: OK before the last piece.
        QTest::newRow("CAD, rounded up") << "CAD" << QByteArray("399") << QStringList{u"BevelButton1"_s} << "$4.19"
                                         << "Total includes 5% GST."
                                         << "$4.20" << QStringList{u"$5"_s, u"$1"_s} << true << "$6.00"
                                         << "$1.80";
        QTest::newRow("NZD") << "NZD" << QByteArray("118") << QStringList{u"BevelButton1"_s, u"BevelButton3"_s}
                             << "$1.23"
                             << "Prices include GST."
                             << "$1.20" << QStringList{u"$1"_s, u"20c"_s} << false << "$1.20"
                             << "$0.00";
        QTest::newRow("INR") << "INR" << QByteArray("40") << QStringList{u"BevelButton1"_s, u"BevelButton1"_s} << "₹80"
                             << "Prices include GST." << QString() << QStringList{u"₹100"_s} << false << "₹100"
                             << "₹20";
    }
    void wholeOrder()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, burger);
        QFETCH(QStringList, items);
        QFETCH(QString, cash);
        QFETCH(QStringList, pieces);
        QFETCH(bool, okBeforeLast);
        startGame(prefsWith(burger));
        QVERIFY(choose(key.toLatin1().constData()));
        rec.heard.clear();
        QVERIFY(pressAll(items));
        QVERIFY(press("BevelButton9"));
        QTEST(text("EditField1"), "due");
        QVERIFY(taxNoteShown());
        QTEST(label("StaticText5")->text(), "note");
        QCOMPARE(shown("CashDue"), !cash.isEmpty());
        if (!cash.isEmpty()) {
            QCOMPARE(label("CashDue")->text(), cash);
            QVERIFY(label("CashDueCaption")->text().startsWith(text("EditField1")));
        }
        const shop::Currency &money = shop::currentCurrency();
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i + 1 == pieces.size())
                QCOMPARE(okEnabled(), okBeforeLast);
            QString canvas;
            for (int n = 9; n <= 15; ++n)
                if (shop::pieceText(money, counter::moneyButtonUnits(n)) == pieces[i])
                    canvas = u"Canvas%1"_s.arg(n);
            QVERIFY2(!canvas.isEmpty(), qPrintable(pieces[i]));
            QVERIFY(press(canvas));
        }
        QTEST(text("AmtPaid"), "paid");
        QVERIFY(okEnabled());
        QVERIFY(press("OK"));
        QTEST(text("Change"), "change");
        // Any item after Total puts the cash amount away with the tax note.
        QVERIFY(press("BevelButton2"));
        QVERIFY(!shown("CashDue"));
        QVERIFY(!taxNoteShown());
    }

    void chosenMidOrderStartsFresh()
    {
        startGame(prefsWith("15"));
        QVERIFY(pressAll({"BevelButton1", "BevelButton1", "BevelButton9"}));
        QVERIFY(pay({"$1"}));
        QVERIFY(okEnabled());
        rec.heard.clear();
        QVERIFY(choose("GBP"));
        QCOMPARE(text("EditField1"), u"£0.00"_s);
        QCOMPARE(text("AmtPaid"), u"£0.00"_s);
        QCOMPARE(text("Change"), u"£0.00"_s);
        QCOMPARE(quantityFields(), u"0 0 0 0 0 0 0 0"_s);
        QVERIFY(!okEnabled());
        QVERIFY(!taxNoteShown());
        QCOMPARE(rec.heard, QStringList());
        // The order taken afresh is in pounds, and back in dollars as before.
        QVERIFY(pressAll({"BevelButton1", "BevelButton9"}));
        QCOMPARE(text("EditField1"), u"£0.15"_s);
        QVERIFY(choose("USD"));
        QCOMPARE(checkedMoney(), u"USD"_s);
        QCOMPARE(label("StaticText5")->text(), u"Total includes 5% State tax."_s);
        QVERIFY(pressAll({"BevelButton1", "BevelButton9"}));
        QCOMPARE(text("EditField1"), u"$0.16"_s);
        QCOMPARE(control("Canvas12")->accessibleName(), u"Quarter"_s);
    }

    void choiceSurvivesARestart()
    {
        startGame();
        QVERIFY(choose("CAD"));
        QCOMPARE(readFile(prefModule::moneyFilePath()), u"#Money CAD\n"_s);
        closeGame();
        // Started again as the game starts: only the preferences are new.
        shop::setCurrentCurrency(shop::CurrencyId::USD);
        prefModule::resetToProgramStart();
        auto *gui = new GUI();
        gui->Event_Open();
        gui->show();
        QCOMPARE(checkedMoney(), u"CAD"_s);
        QCOMPARE(text("EditField1"), u"$0.00"_s);
        QVERIFY(press("Canvas15"));
        QCOMPARE(text("AmtPaid"), u"$0.05"_s);
        // The preferences file keeps its eleven lines.
        gui->savePreferences();
        QCOMPARE(readFile(prefModule::prefsFilePath()).count(u'\n'), 11);
    }

    void customersPayInARoundingMoney_data()
    {
        QTest::addColumn<int>("level");
        for (int level = shop::firstLevel; level <= shop::lastLevel; ++level)
            QTest::addRow("NZD level %d", level) << level;
    }
    void customersPayInARoundingMoney()
    {
        QFETCH(int, level);
        QFile f(prefModule::customersFilePath());
        QDir().mkpath(prefModule::prefsFolder());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#Customers On\n#CustomerLevel " + QByteArray::number(level) + "\n#Seed 7\n");
        f.close();
        startGame();
        QVERIFY(choose("NZD"));
        counter::CustomerDesk *desk = GUI::instance()->customers;
        const shop::Currency &nzd = shop::currentCurrency();
        for (int customer = 0; customer < 6; ++customer) {
            QCOMPARE(desk->stage(), counter::CustomerDesk::Stage::Ordering);
            const shop::CustomerOrder order = desk->order();
            QVERIFY(!order.isEmpty());
            QCOMPARE(order.total % 10, 0);
            for (qint32 piece : order.cashPieces) {
                if (level == 1)
                    QCOMPARE(piece, 100); // the $1 coin
                else
                    QVERIFY2(shop::isNote(nzd, piece), qPrintable(shop::pieceText(nzd, piece)));
            }
            if (level == 3)
                QVERIFY(order.change() >= 100);
            for (int n = 1; n <= 8; ++n)
                for (qint32 k = 0; k < order.quantities[static_cast<std::size_t>(n - 1)]; ++k)
                    QVERIFY(press(u"BevelButton%1"_s.arg(n)));
            QVERIFY(press("BevelButton9"));
            QCOMPARE(desk->stage(), counter::CustomerDesk::Stage::Counting);
            QCOMPARE(text("AmtPaid"), shop::moneyText(nzd, order.cash));
            QCOMPARE(label("CashDue")->text(), shop::moneyText(nzd, order.total));
            for (qint32 piece : shop::fewestPieces(nzd, order.change())) {
                const QString canvas = canvasFor(piece);
                QVERIFY2(!canvas.isEmpty(), qPrintable(shop::pieceText(nzd, piece)));
                QVERIFY(press(canvas));
            }
            QCOMPARE(text("Change"), shop::moneyText(nzd, order.change()));
            QVERIFY(press("OK"));
            QCOMPARE(desk->stage(), counter::CustomerDesk::Stage::Served);
            QCOMPARE(desk->remembered().tally.rightFirstTime, customer + 1);
            QVERIFY(press("BevelButton11"));
        }
        // The menu names the level's money.
        QCOMPARE(menuItem(u"CustomerLevel1"_s)->text(), u"Level &1: One Dollar"_s);
        QVERIFY(choose("GBP"));
        QCOMPARE(menuItem(u"CustomerLevel1"_s)->text(), u"Level &1: One Pound"_s);
        QCOMPARE(menuItem(u"CustomerLevel2"_s)->text(), u"Level &2: Five Pounds"_s);
        // A new customer came with pounds, without a word.
        QCOMPARE(desk->stage(), counter::CustomerDesk::Stage::Ordering);
    }
};

ZINGAROO_TEST_MAIN(TestMoney)
#include "tst_money.moc"
