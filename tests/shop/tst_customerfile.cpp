// The customers' file beside the preferences: what it remembers, what a
// damaged file gives, and that the preferences file is left as it was.
#include "shop/customerfile.h"
#include "shop/prefs.h"
#include "shop/state.h"
#include "support/prefsfolder.h"
#include "support/testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace prefModule;
using prefsfiles::readAll;
using prefsfiles::writeFile;
using namespace Qt::StringLiterals;

// Registering CustomerSettings with the meta-type system lets it be a QTest data column, fetched
// with QFETCH and compared with QCOMPARE.
Q_DECLARE_METATYPE(prefModule::CustomerSettings)

namespace {
// Leaves seeded and seed at their defaults; a row that expects a seed sets those two fields after
// the call, as the "a seed" row does.
CustomerSettings settings(bool on, int level, int served, int right)
{
    CustomerSettings s;
    s.on = on;
    s.level = level;
    s.tally.served = served;
    s.tally.rightFirstTime = right;
    return s;
}
} // namespace

class TestCustomerFile : public QObject
{
    Q_OBJECT
    PrefsFolderPerTest dir;

private Q_SLOTS:
    // Each test function gets a fresh preferences folder before it runs, and the folder is given
    // back afterwards, so a file written by one test never reaches the next.
    void init() { dir.make(); }
    void cleanup() { dir.giveBack(); }

    void savedAndReadBackBesideThePreferences()
    {
        // With no file yet, loading gives a default-constructed CustomerSettings, the same value
        // the damaged-file rows expect.
        QCOMPARE(loadCustomers(), CustomerSettings{});
        CustomerSettings saved = settings(true, 3, 12, 9);
        QVERIFY(saveCustomers(saved));
        // The customers' file sits in the same folder as the preferences.
        QCOMPARE(customersFilePath(), dir->filePath(u"zingaroo-customers.txt"_s));
        // One "#Key value" line per field in a fixed order, each ending in a plain newline; no
        // seed line is written while seeded is false.
        QCOMPARE(readAll(customersFilePath()), "#Customers On\n#CustomerLevel 3\n#Served 12\n#RightFirstTime 9\n");
        QCOMPARE(loadCustomers(), saved);
        // The seed fields must round-trip as well once seeded is set.
        saved.seeded = true;
        saved.seed = 42;
        QVERIFY(saveCustomers(saved));
        QCOMPARE(loadCustomers(), saved);
    }

    void whatAFileGives_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<CustomerSettings>("expected");
        // Keywords and the "On" value are matched without regard to case, and the CR of a CRLF
        // ending is not taken as part of the value; a missing RightFirstTime line reads as 0.
        QTest::newRow("case and CRLF") << QByteArray("#customers ON\r\n#customerlevel 2\r\n#SERVED 4\r\n")
                                       << settings(true, 2, 4, 0);
        // A file touched by hand keeps what it says despite blanks after the values.
        QTest::newRow("trailing blanks") << QByteArray("#Customers On \n#CustomerLevel 3\t\n#Served 7  \n")
                                         << settings(true, 3, 7, 0);
        // Levels outside 1 to 3 are clamped (7 gives 3, -2 gives 1), while a word falls back to
        // the default level 1.
        QTest::newRow("level too high") << QByteArray("#CustomerLevel 7\n") << settings(false, 3, 0, 0);
        QTest::newRow("level too low") << QByteArray("#CustomerLevel -2\n") << settings(false, 1, 0, 0);
        QTest::newRow("level not a number") << QByteArray("#CustomerLevel two\n") << settings(false, 1, 0, 0);
        // Negative counts are read as 0.
        QTest::newRow("negative counts") << QByteArray("#Served -5\n#RightFirstTime -1\n") << settings(false, 1, 0, 0);
        // RightFirstTime is capped at Served, so 8 right out of 3 served reads as 3.
        QTest::newRow("more right than served")
            << QByteArray("#Served 3\n#RightFirstTime 8\n") << settings(false, 1, 3, 3);
        // A count too large for 32 bits saturates at 2147483647 instead of wrapping, and the line
        // after it is still read.
        QTest::newRow("a count past 32 bits")
            << QByteArray("#Served 99999999999\n#RightFirstTime 1\n") << settings(false, 1, 2147483647, 1);
        QTest::newRow("anything but On is off")
            << QByteArray("#Customers Yes\n#CustomerLevel 2\n") << settings(false, 2, 0, 0);
        CustomerSettings seeded = settings(true, 1, 0, 0);
        seeded.seeded = true;
        seeded.seed = 18446744073709551615ULL;
        // The seed takes the whole unsigned 64-bit range, up to its largest value.
        QTest::newRow("a seed") << QByteArray("#Customers On\n#Seed 18446744073709551615\n") << seeded;
        // A seed with trailing letters is rejected as a whole and leaves seeded false.
        QTest::newRow("a seed that is no number") << QByteArray("#Seed 12abc\n") << settings(false, 1, 0, 0);
        // The explicit length 17 keeps the leading zero byte and everything after it; without it,
        // QByteArray would stop at the zero. Nothing in these bytes is taken, so every field keeps
        // its default.
        QTest::newRow("binary junk") << QByteArray("\x00\xff#Customers On\n\x01", 17) << settings(false, 1, 0, 0);
    }

    void whatAFileGives()
    {
        QFETCH(QByteArray, file);
        QFETCH(CustomerSettings, expected);
        // The row's bytes are written raw, so loadCustomers sees exactly them.
        writeFile(customersFilePath(), file);
        QCOMPARE(loadCustomers(), expected);
    }

    void preferencesFileUntouched()
    {
        loadPrefs();
        QVERIFY(savePrefs());
        const QByteArray before = readAll(prefsFilePath());
        // Saving the preferences first gives an 11-line baseline to compare against.
        QCOMPARE(before.count('\n'), 11);
        QVERIFY(saveCustomers(settings(true, 2, 1, 1)));
        loadPrefs();
        QVERIFY(savePrefs());
        // Loading and saving the preferences again after a customers save must reproduce the
        // baseline byte for byte, so customer settings neither enter nor disturb the preferences
        // file.
        QCOMPARE(readAll(prefsFilePath()), before);
        // Exactly these two files, so no separate temporary file is left behind.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files),
                 (QStringList{u"zingaroo-customers.txt"_s, u"zingaroo2a.txt"_s}));
    }

    void diskFullKeepsOldFile()
    {
        QVERIFY(saveCustomers(settings(true, 2, 5, 4)));
        const QByteArray before = readAll(customersFilePath());
        // With the write limit at 20 bytes the save is expected to fail; -1 turns the limit off
        // again before any check, so a failing check cannot leave it on for later tests.
        testing::failWriteAfterBytes = 20;
        const bool written = saveCustomers(settings(false, 3, 6, 4));
        testing::failWriteAfterBytes = -1;
        QVERIFY(!written);
        // A failed save must leave the earlier file whole and alone in the folder.
        QCOMPARE(readAll(customersFilePath()), before);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{u"zingaroo-customers.txt"_s});
    }

    void folderAtThePathGivesDefaultsAndSavesNothing()
    {
        // A directory where the file should be: loading falls back to defaults and saving reports
        // failure.
        QVERIFY(QDir(dir->path()).mkdir(u"zingaroo-customers.txt"_s));
        QCOMPARE(loadCustomers(), CustomerSettings{});
        QVERIFY(!saveCustomers(settings(true, 2, 0, 0)));
    }
};

ZINGAROO_TEST_MAIN_APP(TestCustomerFile, QCoreApplication)
#include "tst_customerfile.moc"
