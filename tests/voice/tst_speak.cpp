// Spoken amounts: the clips SpeakPrice chains for an amount, in order, and
// the customers' amounts, in every family's money.
#include "shop/currency.h"
#include "shop/state.h"
#include "support/testmain.h"
#include "voice/player.h"
#include "voice/speak.h"

#include <QtTest>

#include <limits>

class TestSpeak : public QObject
{
    Q_OBJECT

    voice::RecordingPlayer recorder;
    shop::CurrencyId moneyBefore = shop::CurrencyId::USD;

    // "Twelve Dollars" -> {"SndTwelve", "SndDollars"}
    static QStringList clips(const QString &words)
    {
        QStringList out;
        for (const QString &w : words.split(u' ', Qt::SkipEmptyParts))
            out << QStringLiteral("Snd") + w;
        return out;
    }

    // A row of the money tables: the amount in the money's smallest units,
    // what SpeakAmount says, and what SpeakCountedTo says (the same unless
    // given).
    static void moneyColumns()
    {
        QTest::addColumn<QString>("money");
        QTest::addColumn<qint32>("amount");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("counted");
    }
    static void money(const char *key, qint32 amount, const char *said, const char *counted = nullptr)
    {
        QTest::addRow("%s %d", key, amount) << QString::fromLatin1(key) << amount << QString::fromLatin1(said)
                                            << QString::fromLatin1(counted ? counted : said);
    }
    // The money rows are checked on every speaker: outside the US the counter
    // says what the customers say, then "please" while PleaseFlag is true
    // (the change is said without it); nothing at all with sound off.
    void checkMoney()
    {
        QFETCH(QString, money);
        QFETCH(qint32, amount);
        QFETCH(QString, said);
        QFETCH(QString, counted);
        const shop::Currency *c = shop::currencyByKey(money);
        QVERIFY(c);
        shop::setCurrentCurrency(c->id);

        voice::SpeakAmount(amount);
        QCOMPARE(recorder.heard, clips(said));
        recorder.heard.clear();
        voice::SpeakCountedTo(amount);
        QCOMPARE(recorder.heard, clips(counted));
        recorder.heard.clear();
        voice::SpeakPrice(amount);
        QCOMPARE(recorder.heard, said.isEmpty() ? QStringList() : clips(said + QStringLiteral(" Please")));
        recorder.heard.clear();
        prefModule::PleaseFlag = false;
        voice::SpeakPrice(amount);
        QCOMPARE(recorder.heard, clips(said));
        recorder.heard.clear();
        prefModule::MySound = false;
        voice::SpeakAmount(amount);
        voice::SpeakCountedTo(amount);
        voice::SpeakPrice(amount);
        QCOMPARE(recorder.heard, QStringList());
    }

private slots:
    void init()
    {
        moneyBefore = shop::currentCurrency().id;
        recorder.heard.clear();
        voice::setPlayer(&recorder);
        prefModule::MySound = true;
        prefModule::PleaseFlag = true;
    }
    void cleanup()
    {
        voice::setPlayer(nullptr);
        shop::setCurrentCurrency(moneyBefore);
    }

    void speakPrice_data()
    {
        QTest::addColumn<qint32>("amount");
        QTest::addColumn<bool>("please");
        QTest::addColumn<QString>("words");

        QTest::newRow("$0.00") << 0 << true << "";
        QTest::newRow("$0.00 no please") << 0 << false << "";
        QTest::newRow("$0.01") << 1 << true << "One Cents Please";
        QTest::newRow("$0.07") << 7 << true << "Seven Cents Please";
        QTest::newRow("$0.10") << 10 << true << "Ten Cents Please";
        QTest::newRow("$0.15") << 15 << true << "Fifteen Cents Please";
        QTest::newRow("$0.19") << 19 << true << "Nineteen Cents Please";
        QTest::newRow("$0.20") << 20 << true << "Twenty Cents Please";
        QTest::newRow("$0.21") << 21 << true << "Twenty One Cents Please";
        QTest::newRow("$0.99") << 99 << true << "Ninety Nine Cents Please";
        QTest::newRow("$1.00") << 100 << true << "One Dollars Please";
        QTest::newRow("$1.15") << 115 << true << "One Dollars Fifteen Cents Please";
        QTest::newRow("$9.99") << 999 << true << "Nine Dollars Ninety Nine Cents Please";
        QTest::newRow("$12.34") << 1234 << true << "Twelve Dollars Thirty Four Cents Please";
        QTest::newRow("$45.67") << 4567 << true << "Forty Five Dollars Sixty Seven Cents Please";
        QTest::newRow("$58.80") << 5880 << true << "Fifty Eight Dollars Eighty Cents Please";
        QTest::newRow("$99.99") << 9999 << true << "Ninety Nine Dollars Ninety Nine Cents Please";
        QTest::newRow("$100.00") << 10000 << true << "One Hundred Dollars Please";
        QTest::newRow("$100.05") << 10005 << true << "One Hundred Dollars Five Cents Please";
        QTest::newRow("$101.00") << 10100 << true << "One Hundred One Dollars Please";
        QTest::newRow("$123.45") << 12345 << true << "One Hundred Twenty Three Dollars Forty Five Cents Please";
        QTest::newRow("$200.99") << 20099 << true << "Two Hundred Dollars Ninety Nine Cents Please";
        QTest::newRow("$1234.56") << 123456 << true << "Twelve Hundred Thirty Four Dollars Fifty Six Cents Please";
        QTest::newRow("$1500.00") << 150000 << true << "Fifteen Hundred Dollars Please";
        QTest::newRow("$9999.99") << 999999 << true
                                  << "Ninety Nine Hundred Ninety Nine Dollars Ninety Nine Cents Please";
        // $10000 and more: the hundreds part is itself said in hundreds.
        QTest::newRow("$10000.00") << 1000000 << true << "One Hundred Hundred Dollars Please";
        QTest::newRow("$10000.01") << 1000001 << true << "One Hundred Hundred Dollars One Cents Please";
        QTest::newRow("$12345.67") << 1234567 << true
                                   << "One Hundred Twenty Three Hundred Forty Five Dollars "
                                      "Sixty Seven Cents Please";
        QTest::newRow("$50500.00") << 5050000 << true << "Five Hundred Five Hundred Dollars Please";
        QTest::newRow("largest") << std::numeric_limits<qint32>::max() << true
                                 << "Twenty One Hundred Forty Seven Hundred Forty Eight Hundred "
                                    "Thirty Six Dollars Forty Seven Cents Please";
        // The change, said by OK with PleaseFlag false.
        QTest::newRow("change $0.29") << 29 << false << "Twenty Nine Cents";
        QTest::newRow("change $15.00") << 1500 << false << "Fifteen Dollars";
        QTest::newRow("change $100.05") << 10005 << false << "One Hundred Dollars Five Cents";
        // Negative amounts have negative parts, of which only the unit words are said.
        QTest::newRow("-$1.50") << -150 << true << "Dollars Cents Please";
        QTest::newRow("-$0.29") << -29 << true << "Cents Please";
        QTest::newRow("-$1.00") << -100 << false << "Dollars";
        QTest::newRow("-$100.00") << -10000 << true << "Hundred Please";
        QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << true << "Hundred Dollars Cents Please";
    }
    void speakPrice()
    {
        QFETCH(qint32, amount);
        QFETCH(bool, please);
        QFETCH(QString, words);
        prefModule::PleaseFlag = please;
        voice::SpeakPrice(amount);
        QCOMPARE(recorder.heard, clips(words));
    }

    // The customers' amounts and the count-up, as people say them: "one
    // dollar", never "one dollars"; between the pieces of a count-up no unit
    // after the dollars.
    void customersAmounts_data()
    {
        QTest::addColumn<qint32>("amount");
        QTest::addColumn<QString>("said");    // SpeakAmount
        QTest::addColumn<QString>("counted"); // SpeakCountedTo
        QTest::newRow("$0.00") << 0 << ""
                               << "";
        QTest::newRow("-$0.05") << -5 << ""
                                << "";
        QTest::newRow("$0.01") << 1 << "One Cents"
                               << "One";
        QTest::newRow("$0.42") << 42 << "Forty Two Cents"
                               << "Forty Two";
        QTest::newRow("$1.00") << 100 << "OneDollar"
                               << "OneDollar";
        QTest::newRow("$1.25") << 125 << "OneDollar Twenty Five Cents"
                               << "OneDollar Twenty Five";
        QTest::newRow("$2.00") << 200 << "Two Dollars"
                               << "Two Dollars";
        QTest::newRow("$3.65") << 365 << "Three Dollars Sixty Five Cents"
                               << "Three Dollars Sixty Five";
        QTest::newRow("$20.05") << 2005 << "Twenty Dollars Five Cents"
                                << "Twenty Dollars Five";
        QTest::newRow("$100.00") << 10000 << "One Hundred Dollars"
                                 << "One Hundred Dollars";
        QTest::newRow("$19.99") << 1999 << "Nineteen Dollars Ninety Nine Cents"
                                << "Nineteen Dollars Ninety Nine";
        QTest::newRow("$12345.67") << 1234567 << "One Hundred Twenty Three Hundred Forty Five Dollars Sixty Seven Cents"
                                   << "One Hundred Twenty Three Hundred Forty Five Dollars Sixty Seven";
    }
    void customersAmounts()
    {
        QFETCH(qint32, amount);
        QFETCH(QString, said);
        QFETCH(QString, counted);
        voice::SpeakAmount(amount);
        QCOMPARE(recorder.heard, clips(said));
        recorder.heard.clear();
        voice::SpeakCountedTo(amount);
        QCOMPARE(recorder.heard, clips(counted));
        recorder.heard.clear();
        prefModule::MySound = false;
        voice::SpeakAmount(amount);
        voice::SpeakCountedTo(amount);
        QCOMPARE(recorder.heard, QStringList());
    }

    // Dollars outside the US: the customers' words everywhere, "one dollar"
    // and "one cent" even at the counter; Canada says large numbers the US
    // way, Australia and New Zealand with "and" after the hundreds.
    void otherDollars_data()
    {
        moneyColumns();
        money("CAD", 0, "");
        money("CAD", -35, "");
        money("CAD", 1, "One Cent", "One");
        money("CAD", 5, "Five Cents", "Five");
        money("CAD", 35, "Thirty Five Cents", "Thirty Five");
        money("CAD", 100, "OneDollar");
        money("CAD", 101, "OneDollar One Cent", "OneDollar One");
        money("CAD", 235, "Two Dollars Thirty Five Cents", "Two Dollars Thirty Five");
        money("CAD", 1000, "Ten Dollars");
        money("CAD", 1999, "Nineteen Dollars Ninety Nine Cents", "Nineteen Dollars Ninety Nine");
        money("CAD", 10000, "One Hundred Dollars");
        money("CAD", 10105, "One Hundred One Dollars Five Cents", "One Hundred One Dollars Five");
        money("CAD", 1234567, "Twelve Thousand Three Hundred Forty Five Dollars Sixty Seven Cents",
              "Twelve Thousand Three Hundred Forty Five Dollars Sixty Seven");
        money(
            "CAD", std::numeric_limits<qint32>::max(),
            "Twenty One Million Four Hundred Seventy Four Thousand Eight Hundred Thirty Six Dollars Forty Seven Cents",
            "Twenty One Million Four Hundred Seventy Four Thousand Eight Hundred Thirty Six Dollars Forty Seven");
        money("AUD", 1, "One Cent", "One");
        money("AUD", 100, "OneDollar");
        money("AUD", 235, "Two Dollars Thirty Five Cents", "Two Dollars Thirty Five");
        money("AUD", 10105, "One Hundred And One Dollars Five Cents", "One Hundred And One Dollars Five");
        money("AUD", 100500, "One Thousand And Five Dollars");
        money("NZD", 35, "Thirty Five Cents", "Thirty Five");
        money("NZD", 10105, "One Hundred And One Dollars Five Cents", "One Hundred And One Dollars Five");
        money("NZD", std::numeric_limits<qint32>::max(),
              "Twenty One Million Four Hundred And Seventy Four Thousand Eight Hundred And Thirty Six Dollars "
              "Forty Seven Cents",
              "Twenty One Million Four Hundred And Seventy Four Thousand Eight Hundred And Thirty Six Dollars "
              "Forty Seven");
    }
    void otherDollars() { checkMoney(); }

    // Pounds: "two pounds thirty five", pence alone with their word.
    void pounds_data()
    {
        moneyColumns();
        money("GBP", 0, "");
        money("GBP", -235, "");
        money("GBP", 1, "OnePenny", "One");
        money("GBP", 5, "Five Pence", "Five");
        money("GBP", 35, "Thirty Five Pence", "Thirty Five");
        money("GBP", 100, "OnePound");
        money("GBP", 101, "OnePound One");
        money("GBP", 235, "Two Pounds Thirty Five");
        money("GBP", 1000, "Ten Pounds");
        money("GBP", 1999, "Nineteen Pounds Ninety Nine");
        money("GBP", 10000, "One Hundred Pounds");
        money("GBP", 10105, "One Hundred And One Pounds Five");
        money("GBP", 100500, "One Thousand And Five Pounds");
        money("GBP", 123456, "One Thousand Two Hundred And Thirty Four Pounds Fifty Six");
        money("GBP", 100000000, "One Million Pounds");
        money("GBP", std::numeric_limits<qint32>::max(),
              "Twenty One Million Four Hundred And Seventy Four Thousand Eight Hundred And Thirty Six Pounds "
              "Forty Seven");
    }
    void pounds() { checkMoney(); }

    // Irish euro: "euro" and "cent" have no plural.
    void euro_data()
    {
        moneyColumns();
        money("EUR", 0, "");
        money("EUR", 1, "One Cent", "One");
        money("EUR", 5, "Five Cent", "Five");
        money("EUR", 35, "Thirty Five Cent", "Thirty Five");
        money("EUR", 100, "One Euro");
        money("EUR", 101, "One Euro One");
        money("EUR", 235, "Two Euro Thirty Five");
        money("EUR", 1000, "Ten Euro");
        money("EUR", 1999, "Nineteen Euro Ninety Nine");
        money("EUR", 10000, "One Hundred Euro");
        money("EUR", 23500, "Two Hundred And Thirty Five Euro");
        money("EUR", std::numeric_limits<qint32>::max(),
              "Twenty One Million Four Hundred And Seventy Four Thousand Eight Hundred And Thirty Six Euro "
              "Forty Seven");
    }
    void euro() { checkMoney(); }

    // Rand: no plural; its cents have one, and follow the rand as in the US.
    void southAfricanRand_data()
    {
        moneyColumns();
        money("ZAR", 0, "");
        money("ZAR", 1, "One Cent", "One");
        money("ZAR", 5, "Five Cents", "Five");
        money("ZAR", 35, "Thirty Five Cents", "Thirty Five");
        money("ZAR", 100, "One Rand");
        money("ZAR", 101, "One Rand One Cent", "One Rand One");
        money("ZAR", 235, "Two Rand Thirty Five Cents", "Two Rand Thirty Five");
        money("ZAR", 1000, "Ten Rand");
        money("ZAR", 1999, "Nineteen Rand Ninety Nine Cents", "Nineteen Rand Ninety Nine");
        money("ZAR", 10000, "One Hundred Rand");
        money("ZAR", std::numeric_limits<qint32>::max(),
              "Twenty One Million Four Hundred And Seventy Four Thousand Eight Hundred And Thirty Six Rand "
              "Forty Seven Cents",
              "Twenty One Million Four Hundred And Seventy Four Thousand Eight Hundred And Thirty Six Rand "
              "Forty Seven");
    }
    void southAfricanRand() { checkMoney(); }

    // Rupees: whole rupees, counted up with their word; lakh and crore.
    void rupees_data()
    {
        moneyColumns();
        money("INR", 0, "");
        money("INR", -5, "");
        money("INR", 1, "OneRupee");
        money("INR", 5, "Five Rupees");
        money("INR", 35, "Thirty Five Rupees");
        money("INR", 100, "One Hundred Rupees");
        money("INR", 101, "One Hundred And One Rupees");
        money("INR", 235, "Two Hundred And Thirty Five Rupees");
        money("INR", 1000, "One Thousand Rupees");
        money("INR", 1999, "One Thousand Nine Hundred And Ninety Nine Rupees");
        money("INR", 2005, "Two Thousand And Five Rupees");
        money("INR", 10000, "Ten Thousand Rupees");
        money("INR", 100000, "One Lakh Rupees");
        money("INR", 1000005, "Ten Lakh And Five Rupees");
        money("INR", 12345678, "One Crore Twenty Three Lakh Forty Five Thousand Six Hundred And Seventy Eight Rupees");
        money("INR", std::numeric_limits<qint32>::max(),
              "Two Hundred And Fourteen Crore Seventy Four Lakh Eighty Three Thousand Six Hundred And Forty Seven "
              "Rupees");
    }
    void rupees() { checkMoney(); }

    void soundOffSaysNothing_data()
    {
        QTest::addColumn<qint32>("amount");
        QTest::newRow("$0.01") << 1;
        QTest::newRow("$12.34") << 1234;
        QTest::newRow("$12345.67") << 1234567;
        QTest::newRow("-$1.50") << -150;
    }
    void soundOffSaysNothing()
    {
        QFETCH(qint32, amount);
        prefModule::MySound = false;
        voice::SpeakPrice(amount);
        QCOMPARE(recorder.heard, QStringList());
    }

    // Every number the hundreds, dollars and cents parts can take is said with
    // the right clips: 1-19 one clip, tens alone, tens and a unit.
    void speakNumberOneToNinetyNine()
    {
        static const char *units[] = {"One",     "Two",     "Three",     "Four",     "Five",    "Six",      "Seven",
                                      "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen", "Fourteen",
                                      "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
        static const char *tens[] = {"Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
        for (int n = -1; n <= 99; ++n) {
            recorder.heard.clear();
            voice::SpeakNumber(n);
            QString expected;
            if (n >= 1 && n < 20)
                expected = QString::fromLatin1(units[n - 1]);
            else if (n >= 20)
                expected = QString::fromLatin1(tens[n / 10 - 2])
                           + (n % 10 ? QStringLiteral(" ") + QString::fromLatin1(units[n % 10 - 1]) : QString());
            QVERIFY2(recorder.heard == clips(expected), qPrintable(QString::number(n)));
        }
    }
};

ZINGAROO_TEST_MAIN(TestSpeak)
#include "tst_speak.moc"
