/*
 * Tests a history of served customers kept in an SQLite file, driving it only through History's
 * open(), record(), customers() and clear(). The test slots work in temporary folders of their
 * own. Some slots prepare the file beforehand with raw SQL through runSql or with byte edits, and
 * bytesOf reads the raw file so a test can check what reached the disk. The shared noon moment and
 * the customer() builder give a baseline customer, which the data rows then vary one field at a
 * time. Failure cases check trouble() and problem(), and check that a file History cannot use is
 * left byte for byte as it was found.
 */
#include "history/history.h"
#include "support/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using history::History;
using history::Trouble;
using shop::ServedCustomer;

// Registering these types lets QTest::addColumn and QFETCH carry them as test data columns.
Q_DECLARE_METATYPE(ServedCustomer)
Q_DECLARE_METATYPE(Trouble)

namespace {

// The 250 milliseconds make the round trips and the since comparisons depend on sub-second
// precision surviving storage.
const QDateTime noon(QDate(2024, 3, 14), QTime(12, 0, 0, 250), Qt::UTC);

// Builds a customer paid with one 1000 piece whose single count matches the change. With the
// default total of 735, expectedChange is 265, and 100+100+25+25+10+5 also makes 265. Callers pass
// distinct totals so they can tell the rows apart later.
ServedCustomer customer(const QString &player, const QDateTime &when, qint32 total = 735)
{
    ServedCustomer c;
    c.when = when;
    c.player = player;
    c.level = 2;
    c.money = QStringLiteral("USD");
    c.total = total;
    c.cash = 1000;
    c.cashPieces = {1000};
    c.expectedChange = 1000 - total;
    c.counts = {{100, 100, 25, 25, 10, 5}};
    return c;
}

// Runs statements on a connection of its own and closes it again, the way
// another program would have left the file.
void runSql(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("raw");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &s : statements)
            QVERIFY2(q.exec(s), qPrintable(s + QStringLiteral(": ") + q.lastError().text()));
    }
    // Called after the inner block, so db and q are already destroyed; Qt's removeDatabase expects
    // no live handles on the connection.
    QSqlDatabase::removeDatabase(name);
}

// The file's bytes, or a null array when there is no file.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // A file that exists but cannot be opened also gives a null array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How openFinds prepares the path before History sees it; each value is used by one row of
// openFinds_data.
enum class Setup {
    Missing,
    MissingFolder,
    EmptyFile,
    Newer,
    ForeignTable,
    Garbage,
    Truncated,
    Scribbled,
    FolderIsAFile
};

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<ServedCustomer>("c");
        const ServedCustomer plain = customer(QStringLiteral("p1"), noon);
        QTest::newRow("right first time") << plain;

        ServedCustomer missed = plain;
        // Two counts, one per try: the first makes 225 and falls short of 265, the second is
        // right, which matches misses = 1.
        missed.counts = {{100, 100, 25}, {100, 100, 25, 25, 10, 5}};
        missed.misses = 1;
        missed.hintShown = true;
        QTest::newRow("a miss, the hint, then right") << missed;

        ServedCustomer shown = missed;
        // A third count is added and shownRight is set, so misses and counts grow together.
        shown.counts.push_back({100});
        shown.misses = 2;
        shown.shownRight = true;
        shown.level = shop::lastLevel;
        QTest::newRow("shown right after two misses") << shown;

        ServedCustomer skipped = plain;
        skipped.counts.clear();
        // A skipped customer has no counts at all, unlike the exact case below, which has one
        // empty count.
        skipped.skipped = true;
        QTest::newRow("skipped, nothing counted") << skipped;

        // Paid exactly: the one count has no pieces, which is not no count.
        ServedCustomer exact = plain;
        // The chained assignment sets total and cash both to 500, so the change is 0.
        exact.total = exact.cash = 500;
        exact.cashPieces = {500};
        exact.expectedChange = 0;
        exact.counts = {{}};
        QTest::newRow("exact money, an empty count") << exact;

        ServedCustomer emptyBetween = missed;
        // Empty counts at the start and the end, so the comparison shows whether they are kept in
        // place.
        emptyBetween.counts = {{}, {25}, {}};
        emptyBetween.misses = 2;
        QTest::newRow("empty counts among others") << emptyBetween;

        ServedCustomer pounds = plain;
        pounds.money = QStringLiteral("GBP");
        pounds.total = 235;
        pounds.cash = 1000;
        // The pieces make up the 1000 cash; the change is 1000 - 235 = 765 = 500+200+50+10+5.
        pounds.cashPieces = {500, 200, 200, 100};
        pounds.expectedChange = 765;
        pounds.counts = {{500, 200, 50, 10, 5}};
        QTest::newRow("pounds") << pounds;

        ServedCustomer rupees = plain;
        rupees.money = QStringLiteral("INR");
        rupees.total = 1835;
        rupees.cash = 2000;
        rupees.cashPieces = {2000};
        // The change is 2000 - 1835 = 165 = 100+50+10+5.
        rupees.expectedChange = 165;
        rupees.counts = {{100, 50, 10, 5}};
        // The id holds a non-ASCII letter, quotes and a semicolon, and customers() must still find
        // the row by it unchanged.
        rupees.player = QStringLiteral("Zoë 'O'Neil; DROP TABLE customers");
        QTest::newRow("rupees, a player id with quotes") << rupees;

        ServedCustomer local = plain;
        // A +10:00 offset; roundTrip compares epoch milliseconds, so the stored moment must match
        // even though the zone is not UTC.
        local.when = QDateTime(QDate(2024, 7, 1), QTime(9, 30, 15, 7), QTimeZone(3600 * 10));
        QTest::newRow("time given in another zone") << local;
    }
    void roundTrip()
    {
        QFETCH(ServedCustomer, c);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("h.sqlite"));
        {
            History h(path);
            QVERIFY2(h.open(), qPrintable(h.problem()));
            QVERIFY2(h.record(c), qPrintable(h.problem()));
            QVERIFY(h.problem().isEmpty());
        }
        // A second History is opened after the first is destroyed, so the values come from the
        // file and not from the first object's memory.
        History again(path);
        QVERIFY(again.open());
        const auto back = again.customers(c.player);
        QCOMPARE(back.size(), size_t(1));
        // The time and the counts are compared on their own before the whole customer, so a
        // failure names which part differs.
        QCOMPARE(back[0].when.toMSecsSinceEpoch(), c.when.toMSecsSinceEpoch());
        QCOMPARE(back[0].counts, c.counts);
        QVERIFY(back[0] == c);
    }

    void customersOfOneChildOldestFirst()
    {
        QTemporaryDir dir;
        History h(dir.filePath(QStringLiteral("h.sqlite")));
        QVERIFY(h.open());
        // Recorded out of order, two at the same moment, another child between.
        QVERIFY(h.record(customer(QStringLiteral("a"), noon.addSecs(60), 1)));
        QVERIFY(h.record(customer(QStringLiteral("b"), noon, 2)));
        QVERIFY(h.record(customer(QStringLiteral("a"), noon, 3)));
        QVERIFY(h.record(customer(QStringLiteral("a"), noon.addDays(-1), 4)));
        QVERIFY(h.record(customer(QStringLiteral("a"), noon, 5)));
        QVERIFY(h.record(customer(QStringLiteral("A"), noon, 6)));

        // Lists the totals of a's customers since a moment; a row for any other player yields
        // {-1}, so the comparison fails visibly.
        const auto totals = [&](const QDateTime &since) {
            QList<qint32> t;
            for (const auto &c : h.customers(QStringLiteral("a"), since)) {
                if (c.player != u"a")
                    return QList<qint32>{-1};
                t << c.total;
            }
            return t;
        };
        // The expected order is 4, 3, 5, 1: by time, with the two noon rows in the order they were
        // recorded. Row 6 is left out, so player ids are matched case by case.
        QCOMPARE(totals({}), (QList<qint32>{4, 3, 5, 1}));
        QCOMPARE(totals(noon), (QList<qint32>{3, 5, 1}));                                  // since is inclusive
        // Noon seen in a -05:00 zone is the same instant, so the filter must work on the moment,
        // not the wall-clock time.
        QCOMPARE(totals(noon.toTimeZone(QTimeZone(-5 * 3600))), (QList<qint32>{3, 5, 1})); // the same moment
        // One millisecond past noon drops both noon rows and keeps only the row a minute later.
        QCOMPARE(totals(noon.addMSecs(1)), (QList<qint32>{1}));
        QCOMPARE(totals(noon.addDays(1)), QList<qint32>{});
        QVERIFY(h.customers(QStringLiteral("nobody")).empty());
    }

    void clearForgetsOneChildEverywhere()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("h.sqlite"));
        // A distinctive id, so a plain byte search of the file cannot match it by chance.
        const QString gone = QStringLiteral("forgotten-child-7f3a");
        History h(path);
        QVERIFY(h.open());
        // The two players' rows are interleaved, so the rows to remove sit among rows to keep.
        for (int i = 0; i < 200; ++i) {
            QVERIFY(h.record(customer(gone, noon.addSecs(i))));
            QVERIFY(h.record(customer(QStringLiteral("kept"), noon.addSecs(i))));
        }
        QVERIFY2(h.clear(gone), qPrintable(h.problem()));
        QVERIFY(h.customers(gone).empty());
        QCOMPARE(h.customers(QStringLiteral("kept")).size(), size_t(200));
        // Gone from the file and its log as well, not just from the answers.
        const QByteArray id = gone.toUtf8();
        QVERIFY(!bytesOf(path).contains(id));
        // For a missing -wal file bytesOf gives a null array, and contains() on it is false.
        QVERIFY(!bytesOf(path + QStringLiteral("-wal")).contains(id));
        // The kept rows may sit in either file; finding "kept" in one of them shows the byte
        // search sees stored text at all.
        QVERIFY(bytesOf(path).contains("kept") || bytesOf(path + QStringLiteral("-wal")).contains("kept"));
    }

    // What open() makes of the file it finds; a file it cannot use is left
    // exactly as it was, and record() then does nothing.
    void openFinds_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<Trouble>("trouble");
        QTest::newRow("no file yet") << Setup::Missing << true << Trouble::None;
        QTest::newRow("no folder yet") << Setup::MissingFolder << true << Trouble::None;
        QTest::newRow("an empty file") << Setup::EmptyFile << true << Trouble::None;
        QTest::newRow("made by a newer Zingaroo") << Setup::Newer << false << Trouble::Newer;
        // A sound database whose customers table has another shape is expected as Other, not
        // Damaged.
        QTest::newRow("someone else's database") << Setup::ForeignTable << false << Trouble::Other;
        QTest::newRow("not a database") << Setup::Garbage << false << Trouble::Damaged;
        QTest::newRow("a database cut short") << Setup::Truncated << false << Trouble::Damaged;
        QTest::newRow("a database with a page written over") << Setup::Scribbled << false << Trouble::Damaged;
        QTest::newRow("the folder is a file") << Setup::FolderIsAFile << false << Trouble::Folder;
    }
    void openFinds()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, opens);
        QFETCH(Trouble, trouble);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("h.sqlite"));
        switch (setup) {
        case Setup::Missing:
            break;
        case Setup::MissingFolder:
            // Two missing folder levels; the row expects open() to succeed all the same.
            path = dir.filePath(QStringLiteral("a/b/h.sqlite"));
            break;
        case Setup::EmptyFile:
            // Opened for writing only to create a zero-byte file.
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
            break;
        case Setup::Newer:
            // A table is created and filled, then user_version is set one above schemaVersion.
            runSql(path,
                   {QStringLiteral("CREATE TABLE customers (x)"), QStringLiteral("INSERT INTO customers VALUES (1)"),
                    QStringLiteral("PRAGMA user_version = %1").arg(history::schemaVersion + 1)});
            break;
        case Setup::ForeignTable:
            runSql(path, {QStringLiteral("CREATE TABLE customers (name TEXT)"),
                          QStringLiteral("INSERT INTO customers VALUES ('x')")});
            break;
        case Setup::Garbage: {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 300; ++i)
                f.write("not a database, just bytes. ");
            break;
        }
        case Setup::Truncated:
        case Setup::Scribbled: {
            {
                History full(path);
                QVERIFY(full.open());
                // 1500 customers make a file of many pages; the size check confirms it passed
                // 40000 bytes before it is damaged.
                for (int i = 0; i < 1500; ++i)
                    QVERIFY(full.record(customer(QStringLiteral("p"), noon.addSecs(i))));
            }
            QFile f(path);
            QVERIFY(f.size() > 40000);
            if (setup == Setup::Truncated) {
                // Keeps only the first half of the bytes.
                QVERIFY(f.resize(f.size() / 2));
            } else {
                QVERIFY(f.open(QIODevice::ReadWrite));
                // Integer division rounds down to a multiple of 4096. For example, a 61440-byte
                // file gives 61440/4096 = 15, /2 = 7, *4096 = 28672.
                f.seek(f.size() / 4096 / 2 * 4096); // the header of a page in the middle
                f.write(QByteArray(16, '\x55'));
            }
            break;
        }
        case Setup::FolderIsAFile: {
            // A plain file sits where the folder should be, so the parent folder of the path
            // cannot be made.
            QFile blocker(dir.filePath(QStringLiteral("zingaroo")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            path = dir.filePath(QStringLiteral("zingaroo/h.sqlite"));
            break;
        }
        }
        // Taken before History exists, and null when there is no file; it is compared again only
        // when open fails.
        const QByteArray before = bytesOf(path);

        History h(path);
        QCOMPARE(h.open(), opens);
        QCOMPARE(h.isOpen(), opens);
        QCOMPARE(h.trouble(), trouble);
        QCOMPARE(h.problem().isEmpty(), opens);
        // record() is tried either way, and it must succeed exactly when open() did.
        const bool recorded = h.record(customer(QStringLiteral("p"), noon));
        QCOMPARE(recorded, opens);
        if (opens) {
            QCOMPARE(h.customers(QStringLiteral("p")).size(), size_t(1));
        } else {
            QCOMPARE(h.trouble(), trouble); // still the reason it did not open
            QVERIFY(h.customers(QStringLiteral("p")).empty());
            // A failed open must leave the file byte for byte as it was, with no -wal file beside
            // it.
            QCOMPARE(bytesOf(path), before);
            QCOMPARE(QFile::exists(path + QStringLiteral("-wal")), false);
        }
    }

    // Another copy holding the file: play goes on within a moment, reading
    // still works, and the next customer is kept once the file is free.
    void lockedByAnotherCopy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("h.sqlite"));
        History h(path);
        QVERIFY(h.open());
        QVERIFY(h.record(customer(QStringLiteral("p"), noon, 1)));
        {
            // A separate connection on the same file, as another running copy would have.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery q(other);
            // BEGIN EXCLUSIVE takes the lock, and the uncommitted DELETE keeps it held until
            // ROLLBACK.
            QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(q.exec(QStringLiteral("DELETE FROM customers")));

            QElapsedTimer clock;
            clock.start();
            // record() must give up within a second instead of waiting for the lock, and report
            // Locked.
            QVERIFY(!h.record(customer(QStringLiteral("p"), noon, 2)));
            QCOMPARE_LT(clock.elapsed(), 1000);
            QCOMPARE(h.trouble(), Trouble::Locked);
            QVERIFY(!h.problem().isEmpty());
            // Reading still returns the one committed row while the other connection holds the
            // lock.
            QCOMPARE(h.customers(QStringLiteral("p")).size(), size_t(1));

            // ROLLBACK discards the DELETE, so the first row survives and the later count is 2.
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
        }
        // Called after the block, so other and q are destroyed before the connection is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QVERIFY(h.record(customer(QStringLiteral("p"), noon, 3)));
        QVERIFY(h.problem().isEmpty());
        const auto back = h.customers(QStringLiteral("p"));
        QCOMPARE(back.size(), size_t(2));
        QCOMPARE(back[1].total, 3);
    }

    // A file that may only be read still shows the history; customers are
    // not kept and the parent is told why.
    void readOnly_data()
    {
        QTest::addColumn<bool>("byMode");
        QTest::newRow("opened read-only") << false;
        QTest::newRow("file mode (not as root)") << true;
    }
    void readOnly()
    {
        QFETCH(bool, byMode);
        // root writes regardless of file modes, so the mode row would not test read-only access
        // and is skipped.
        if (byMode && geteuid() == 0)
            QSKIP("root writes through file modes");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("h.sqlite"));
        {
            History h(path);
            QVERIFY(h.open());
            QVERIFY(h.record(customer(QStringLiteral("p"), noon)));
        }
        const QByteArray before = bytesOf(path);
        if (byMode)
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        History h(path);
        // Only the first row asks History for read-only through setTesting; the mode row relies on
        // the file's permissions alone.
        h.setTesting({.readOnly = !byMode});
        // open() may either fail or succeed here; in both cases trouble() must be ReadOnly and the
        // file unchanged.
        if (h.open()) {
            QCOMPARE(h.customers(QStringLiteral("p")).size(), size_t(1));
            QVERIFY(!h.record(customer(QStringLiteral("p"), noon)));
        }
        QCOMPARE(h.trouble(), Trouble::ReadOnly);
        QVERIFY(!h.problem().isEmpty());
        QCOMPARE(bytesOf(path), before);
    }

    // The disk fills up: the customer that does not fit is not kept, none of
    // it, and those before it are all there.
    void diskFull()
    {
        QTemporaryDir dir;
        History h(dir.filePath(QStringLiteral("h.sqlite")));
        // A cap of 8 pages makes the file fill quickly instead of needing a full disk.
        h.setTesting({.maxPageCount = 8});
        QVERIFY(h.open());
        int kept = 0;
        // total is set to the loop index, so the last kept row has total kept - 1; the 5000 bound
        // ends the loop if the cap never takes effect.
        while (kept < 5000 && h.record(customer(QStringLiteral("p"), noon.addSecs(kept), kept)))
            ++kept;
        QVERIFY(kept > 10);
        QCOMPARE(h.trouble(), Trouble::Full);
        QVERIFY(!h.problem().isEmpty());
        const auto back = h.customers(QStringLiteral("p"));
        // The customer that failed added nothing, so the row count equals the number of successful
        // records.
        QCOMPARE(back.size(), size_t(kept));
        QCOMPARE(back.back().total, kept - 1);
        // Clearing frees room, after which recording works again.
        QVERIFY(h.clear(QStringLiteral("p")));
        QVERIFY(h.record(customer(QStringLiteral("p"), noon)));
    }

    void recordBeforeOpen()
    {
        QTemporaryDir dir;
        History h(dir.filePath(QStringLiteral("h.sqlite")));
        // record() before open() fails with NotOpen and must not create the file.
        QVERIFY(!h.record(customer(QStringLiteral("p"), noon)));
        QCOMPARE(h.trouble(), Trouble::NotOpen);
        QVERIFY(!QFile::exists(h.path()));
    }
};

ZINGAROO_TEST_MAIN_APP(TestHistory, QCoreApplication)
#include "tst_history.moc"
