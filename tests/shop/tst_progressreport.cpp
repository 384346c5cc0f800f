// The parent's report of a child's customers: the kinds of change, the days
// in local time, the latest customers and the spreadsheet file.
#include "shop/progress.h"
#include "support/testmain.h"

#include <QtTest>

using namespace shop;

// Lets std::vector<qint32> serve as a QTest column for the cash pieces.
Q_DECLARE_METATYPE(std::vector<qint32>)

namespace {

// Builds a customer at 16:05 UTC whose expected change is cash - total, with one count of the
// fewest pieces. So 345 paid from 500 gives 155, counted right first time.
ServedCustomer customer(const QString &money, qint32 total, qint32 cash, std::vector<qint32> cashPieces)
{
    ServedCustomer c;
    c.when = QDateTime(QDate(2026, 12, 13), QTime(16, 5), QTimeZone::utc());
    c.player = QStringLiteral("p1");
    c.money = money;
    c.total = total;
    c.cash = cash;
    c.cashPieces = std::move(cashPieces);
    c.expectedChange = cash - total;
    c.counts = {fewestPieces(moneyOf(c), c.expectedChange)};
    return c;
}

// Parses an ISO text; the trailing Z makes the time UTC.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// This zone is one hour ahead of UTC in winter and two in summer, and the day and CSV tests depend
// on both.
const QTimeZone berlin("Europe/Berlin");

} // namespace

class TestProgressReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each kind in the money's own words; a customer may be of several
    // kinds, or of none.
    void kinds_data()
    {
        QTest::addColumn<QString>("money");
        QTest::addColumn<qint32>("total");
        QTest::addColumn<qint32>("cash");
        QTest::addColumn<std::vector<qint32>>("pieces");
        QTest::addColumn<QStringList>("names");
        // Amounts are in the money's smallest unit, so 500 paid for a 500 total means no change.
        QTest::newRow("exact money") << "USD" << 500 << 500 << std::vector<qint32>{500}
                                     << QStringList{"No change (exact money)"};
        // 30 cents back is a quarter and a nickel.
        QTest::newRow("quarter under a dollar")
            << "USD" << 70 << 100 << std::vector<qint32>{100} << QStringList{"Change that needs quarters"};
        // 20 cents is two dimes, which is none of the named kinds.
        QTest::newRow("dimes only") << "USD" << 80 << 100 << std::vector<qint32>{100} << QStringList{};
        // 25 cents is one quarter and stays under a dollar.
        QTest::newRow("up to the whole dollar only")
            << "USD" << 475 << 500 << std::vector<qint32>{500} << QStringList{"Change that needs quarters"};
        // 155 back needs a one-dollar bill and more, so it crosses the dollar.
        QTest::newRow("across a dollar, with a bill")
            << "USD" << 345 << 500 << std::vector<qint32>{500}
            << QStringList{"Change across a dollar", "Change that needs a bill"};
        // Exactly 100 back needs a bill, but the test does not count it as across a dollar.
        QTest::newRow("whole total") << "USD" << 400 << 500 << std::vector<qint32>{500}
                                     << QStringList{"Change that needs a bill"};
        QTest::newRow("from a $20") << "USD" << 1234 << 2000 << std::vector<qint32>{2000}
                                    << QStringList{"Change across a dollar", "Change that needs a bill",
                                                   "Change from $20"};
        // One customer can be several kinds: exact money, paid with a $20.
        QTest::newRow("exact with a $20") << "USD" << 2000 << 2000 << std::vector<qint32>{2000}
                                          << QStringList{"No change (exact money)", "Change from $20"};
        QTest::newRow("20p coins") << "GBP" << 60 << 100 << std::vector<qint32>{100}
                                   << QStringList{"Change that needs 20p coins"};
        // In pounds, 155 is a £1 coin, 50p and 5p, so no note is needed.
        QTest::newRow("a pound is a coin")
            << "GBP" << 345 << 500 << std::vector<qint32>{500} << QStringList{"Change across a pound"};
        QTest::newRow("from £20") << "GBP" << 1500 << 2000 << std::vector<qint32>{2000}
                                  << QStringList{"Change that needs a note", "Change from £20"};
        QTest::newRow("euro") << "EUR" << 1245 << 2000 << std::vector<qint32>{2000}
                              << QStringList{"Change across a euro", "Change that needs a note", "Change from €20"};
        QTest::newRow("Canadian quarters")
            << "CAD" << 50 << 100 << std::vector<qint32>{100} << QStringList{"Change that needs 25¢ coins"};
        QTest::newRow("rupees") << "INR" << 155 << 500 << std::vector<qint32>{500}
                                << QStringList{"Change across ₹100", "Change that needs a note", "Change from ₹500"};
        // An unknown money is treated as dollars, giving the quarter kind for 30 back.
        QTest::newRow("unknown money is dollars")
            << "XYZ" << 70 << 100 << std::vector<qint32>{100} << QStringList{"Change that needs quarters"};
    }
    void kinds()
    {
        QFETCH(QString, money);
        QFETCH(qint32, total);
        QFETCH(qint32, cash);
        QFETCH(std::vector<qint32>, pieces);
        QFETCH(QStringList, names);
        const ServedCustomer c = customer(money, total, cash, pieces);
        QStringList got;
        // The names come in the order changeKindsOf returns them.
        for (ChangeKind kind : changeKindsOf(c))
            got << changeKindName(kind, moneyOf(c));
        QCOMPARE(got, names);
    }

    // The hard amounts count customers and misses per kind and money, in a
    // fixed order; a skipped customer is a miss.
    void hardAmounts()
    {
        ServedCustomer right = customer(QStringLiteral("USD"), 345, 500, {500});
        ServedCustomer missed = right;
        missed.misses = 1;
        ServedCustomer skipped = customer(QStringLiteral("USD"), 1234, 2000, {2000});
        skipped.skipped = true;
        ServedCustomer pounds = customer(QStringLiteral("GBP"), 1500, 2000, {2000});
        // Across a dollar and needs a bill each cover the right, missed and skipped customers. The
        // misses are the missed one and the skipped one, so both rows read 2/3. The pounds
        // customer adds a note and from £20 without a miss. Rows follow a fixed kind order, not
        // arrival order.
        const ProgressReport report = progressReport({right, pounds, missed, skipped}, QDate(2026, 12, 13), berlin);
        QStringList rows;
        for (const HardAmount &a : report.hardAmounts)
            rows << QStringLiteral("%1 %2/%3").arg(a.name).arg(a.misses).arg(a.customers);
        QCOMPARE(rows, (QStringList{"Change across a dollar 2/3", "Change that needs a bill 2/3",
                                    "Change that needs a note 0/1", "Change from $20 1/1", "Change from £20 0/1"}));
    }

    // A customer counts on the local day it came, wherever the clock's
    // offset stood that day; the four weeks end today.
    void days_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("day"); // -1: not in the four weeks
        const QDate today(2026, 12, 13);
        // At UTC+1, 22:59:59 UTC is 23:59:59 local yesterday, index 26. One second later is local
        // midnight today, the last index, 27.
        QTest::newRow("a second before local midnight") << utc("2026-12-12T22:59:59Z") << today << 26;
        QTest::newRow("local midnight, still yesterday in UTC") << utc("2026-12-12T23:00:00Z") << today << 27;
        // 23:30 UTC on the eve of the first day is 00:30 local on it, index 0. An hour earlier is
        // 23:30 local the day before, outside the weeks.
        QTest::newRow("first day's first minutes") << utc("2026-11-15T23:30:00Z") << today << 0;
        QTest::newRow("the evening before the first day") << utc("2026-11-15T22:30:00Z") << today << -1;
        // 23:30 UTC today is already 00:30 tomorrow locally, so it falls after the last day.
        QTest::newRow("tomorrow") << utc("2026-12-13T23:30:00Z") << today << -1;
        // Summer time (UTC+2) within the four weeks of a winter day.
        QTest::newRow("summer time midnight") << utc("2026-10-20T22:30:00Z") << QDate(2026, 11, 10) << 7;
    }
    // Every customer here is level 2. In the summer row, UTC+2 makes 22:30 UTC 00:30 local the
    // next day, index 7; a one-hour offset would give 23:30 and index 6.
    void days()
    {
        QFETCH(QDateTime, when);
        QFETCH(QDate, today);
        QFETCH(int, day);
        ServedCustomer c = customer(QStringLiteral("USD"), 70, 100, {100});
        c.when = when;
        c.level = 2;
        const ProgressReport report = progressReport({c}, today, berlin);
        QCOMPARE(int(report.days.size()), progressDays);
        // The first day is progressDays - 1 days before today, so today is always the last entry.
        QCOMPARE(report.days.front().date, today.addDays(1 - progressDays));
        QCOMPARE(report.days.back().date, today);
        for (int i = 0; i < progressDays; ++i) {
            const ProgressDay &d = report.days[std::size_t(i)];
            ProgressDay expected{d.date};
            // The customer's day holds one customer, right first time, none skipped, and a level
            // count of 1 in the level-2 slot.
            if (i == day)
                expected = ProgressDay{d.date, 1, 1, 0, {0, 1, 0}};
            QCOMPARE(d, expected);
        }
        QCOMPARE(report.customers, day < 0 ? 0 : 1);
    }

    // One day's count: right first time, skipped and levels apart.
    void dayCounts()
    {
        std::vector<ServedCustomer> list;
        // The level counts {2, 1, 3} show that the level-9 customer is counted with level 3.
        for (int level : {1, 1, 3, 2, 3, 9}) {
            ServedCustomer c = customer(QStringLiteral("USD"), 70, 100, {100});
            c.level = level;
            list.push_back(c);
        }
        list[1].misses = 1;
        list[2].skipped = true;
        list[3].shownRight = true;
        list[3].misses = 2;
        const ProgressReport report = progressReport(list, QDate(2026, 12, 13), berlin);
        // Customers 0, 4 and 5 are right first time. Customer 1 missed once, customer 2 was
        // skipped and customer 3 was shown the change.
        QCOMPARE(report.days.back(), (ProgressDay{QDate(2026, 12, 13), 6, 3, 1, {2, 1, 3}}));
    }

    void verdicts_data()
    {
        QTest::addColumn<int>("misses");
        QTest::addColumn<bool>("shownRight");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("first count") << 0 << false << false << "Right first time";
        QTest::newRow("one miss") << 1 << false << false << "Right after 1 miss";
        // Being shown the change outranks the number of misses.
        QTest::newRow("shown") << 2 << true << false << "Shown the change";
        // Being skipped outranks the miss before it.
        QTest::newRow("skipped after a miss") << 1 << false << true << "Skipped";
    }
    void verdicts()
    {
        QFETCH(int, misses);
        QFETCH(bool, shownRight);
        QFETCH(bool, skipped);
        QFETCH(QString, verdict);
        ServedCustomer c = customer(QStringLiteral("USD"), 70, 100, {100});
        c.misses = misses;
        c.shownRight = shownRight;
        c.skipped = skipped;
        QCOMPARE(verdictText(c), verdict);
    }

    // The latest customers newest first, no more than the table holds, in
    // their own money's texts and local time.
    void latest()
    {
        std::vector<ServedCustomer> list;
        // Dollar customers a minute apart, with totals of 100 + i, and after them one later pounds
        // customer.
        for (int i = 0; i < latestCustomers + 5; ++i) {
            ServedCustomer c = customer(QStringLiteral("USD"), 100 + i, 500, {500});
            c.when = c.when.addSecs(60 * i);
            list.push_back(c);
        }
        ServedCustomer pounds = customer(QStringLiteral("GBP"), 345, 500, {500});
        pounds.when = utc("2026-12-13T17:30:00Z");
        pounds.counts = {{100}, {100, 50, 5}};
        pounds.misses = 1;
        list.push_back(pounds);
        // The pounds customer at 17:30 UTC is newest, 18:30 in Berlin. Next comes dollar customer
        // i = latestCustomers + 4, shown as $1.24. With the oldest kept being $1.06, the table
        // holds 20 and the six oldest drop out.
        const ProgressReport report = progressReport(list, QDate(2026, 12, 13), berlin);
        QCOMPARE(int(report.latest.size()), latestCustomers);
        const CustomerLine &first = report.latest.front();
        QCOMPARE(first.when, QDateTime(QDate(2026, 12, 13), QTime(18, 30), berlin));
        QCOMPARE(first.when.time(), QTime(18, 30));
        // The counted column shows the last of the two counts, its pieces joined by commas.
        QCOMPARE(QStringList({first.total, first.cash, first.change, first.counted, first.verdict}),
                 QStringList({"£3.45", "£5.00", "£1.55", "£1, 50p, 5p", "Right after 1 miss"}));
        QCOMPARE(report.latest[1].total, "$1.24");
        QCOMPARE(report.latest.back().total, "$1.06");
    }

    void emptyHistory()
    {
        // With no customers every day is still present, and the CSV holds only its heading row,
        // ending in CRLF.
        const ProgressReport report = progressReport({}, QDate(2026, 12, 13), berlin);
        QCOMPARE(int(report.days.size()), progressDays);
        QCOMPARE(report.customers, 0);
        QVERIFY(report.hardAmounts.empty());
        QVERIFY(report.latest.empty());
        QCOMPARE(progressCsv({}, QStringLiteral("Anna"), berlin),
                 QByteArray("\xEF\xBB\xBF"
                            "Date,Child,Level,Money,Total,Cash,Cash pieces,Expected change,Counts,Misses,"
                            "Hint shown,Shown the change,Skipped,Result\r\n"));
    }

    // A name is quoted where a spreadsheet would split it, and set off where
    // it would run as a formula.
    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Anna"
                               << "Anna";
        // A field holding a comma, a quote or a line break is quoted, with inner quotes doubled.
        QTest::newRow("comma") << "Smith, Jo"
                               << "\"Smith, Jo\"";
        QTest::newRow("quotes") << "Jo \"JJ\" Smith"
                                << "\"Jo \"\"JJ\"\" Smith\"";
        QTest::newRow("line break") << "Jo\r\nSmith"
                                    << "\"Jo\r\nSmith\"";
        // A leading =, +, -, @ or tab gets an apostrophe in front. Here the inner quotes then
        // force quoting around the whole field.
        QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                                 << "\"'=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("plus") << "+1"
                              << "'+1";
        QTest::newRow("minus") << "-2+3"
                               << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        // An equals sign that is not first is left alone.
        QTest::newRow("inside") << "Ann=2"
                                << "Ann=2";
        QTest::newRow("empty") << ""
                               << "";
    }
    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(csvText(text), field);
    }

    // The file as a spreadsheet reads it: oldest first, local times with
    // their offsets (summer and winter), the counter's money texts.
    void csvFile()
    {
        ServedCustomer summer = customer(QStringLiteral("GBP"), 345, 500, {500});
        summer.when = utc("2026-07-01T08:00:00Z");
        summer.level = 2;
        summer.counts = {{100}, {100, 50, 5}};
        summer.misses = 1;
        summer.hintShown = true;
        ServedCustomer winter = customer(QStringLiteral("USD"), 1234, 2000, {2000});
        winter.when = utc("2026-12-13T16:05:00Z");
        winter.level = 3;
        winter.skipped = true;
        winter.counts = {};
        // The child's name needs both the apostrophe and quoting, and it repeats on every row.
        const QByteArray csv = progressCsv({summer, winter}, QStringLiteral("=Jo, \"JJ\""), berlin);
        // Rows run oldest first, the summer time at +02:00 and the winter time at +01:00. Counts
        // are joined by "; " and pieces by ", ", so the field is quoted. The skipped customer has
        // no counts, so its field is empty.
        const QByteArray expected = "\xEF\xBB\xBF"
                                    "Date,Child,Level,Money,Total,Cash,Cash pieces,Expected change,Counts,Misses,"
                                    "Hint shown,Shown the change,Skipped,Result\r\n"
                                    "2026-07-01T10:00:00+02:00,\"'=Jo, \"\"JJ\"\"\",2,GBP,£3.45,£5.00,£5,£1.55,"
                                    "\"£1; £1, 50p, 5p\",1,yes,no,no,Right after 1 miss\r\n"
                                    "2026-12-13T17:05:00+01:00,\"'=Jo, \"\"JJ\"\"\",3,USD,$12.34,$20.00,$20,$7.66,"
                                    ",0,no,no,yes,Skipped\r\n";
        QCOMPARE(csv, expected);
    }

    void isoTimes_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTC") << "UTC"
                             << "2026-12-13T16:05:00+00:00";
        QTest::newRow("west") << "America/New_York"
                              << "2026-12-13T11:05:00-05:00";
        QTest::newRow("half hour") << "Asia/Kolkata"
                                   << "2026-12-13T21:35:00+05:30";
    }
    void isoTimes()
    {
        QFETCH(QString, zone);
        QFETCH(QString, text);
        // The offset is written as ±hh:mm, half hours included: 16:05 UTC is 21:35 at +05:30.
        QCOMPARE(isoLocalTime(utc("2026-12-13T16:05:00Z"), QTimeZone(zone.toLatin1())), text);
    }
};

ZINGAROO_TEST_MAIN(TestProgressReport)
#include "tst_progressreport.moc"
