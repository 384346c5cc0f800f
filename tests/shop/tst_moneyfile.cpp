// The family's money in its own file beside the preferences: what it
// remembers, what a damaged or unknown one gives, and that the preferences
// file is left as it was.
#include "shop/moneyfile.h"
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
using shop::CurrencyId;

// Lets CurrencyId be a QTest data column and the value QTEST compares.
Q_DECLARE_METATYPE(shop::CurrencyId)

class TestMoneyFile : public QObject
{
    Q_OBJECT
    PrefsFolderPerTest dir;

private Q_SLOTS:
    void init() { dir.make(); }
    void cleanup() { dir.giveBack(); }

    void everyMoneySavedAndReadBack()
    {
        // With no file the family's money is US dollars, the same fallback used for any unreadable
        // file.
        QCOMPARE(loadMoney(), CurrencyId::USD);
        QCOMPARE(moneyFilePath(), dir->filePath(u"zingaroo-money.txt"_s));
        // Every listed currency is written as "#Money " plus its key and a newline, and reads back
        // as the same id.
        for (const shop::Currency &c : shop::currencies()) {
            QVERIFY(saveMoney(c.id));
            QCOMPARE(readAll(moneyFilePath()), "#Money " + QByteArray(c.key) + '\n');
            QCOMPARE(loadMoney(), c.id);
        }
    }

    void whatAFileGives_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<CurrencyId>("expected");
        // Keyword and key match without regard to case, and the CR of a CRLF ending is dropped.
        QTest::newRow("case and CRLF") << QByteArray("#money gbp\r\n") << CurrencyId::GBP;
        QTest::newRow("blanks around") << QByteArray("#Money   NZD \t\n") << CurrencyId::NZD;
        QTest::newRow("no newline") << QByteArray("#Money INR") << CurrencyId::INR;
        // Lines other than #Money are passed over wherever they stand.
        QTest::newRow("other lines first") << QByteArray("hello\n#Other EUR\n#Money ZAR\n") << CurrencyId::ZAR;
        // When #Money appears twice, the last one decides.
        QTest::newRow("the last line counts") << QByteArray("#Money CAD\n#Money AUD\n") << CurrencyId::AUD;
        QTest::newRow("unknown money") << QByteArray("#Money XYZ\n") << CurrencyId::USD;
        // An unknown key on the last #Money line gives dollars, even though an earlier line held a
        // known one.
        QTest::newRow("a newer version's unknown last") << QByteArray("#Money GBP\n#Money JPY\n") << CurrencyId::USD;
        QTest::newRow("no value") << QByteArray("#Money\n") << CurrencyId::USD;
        // The value must be a key alone; a currency's name does not match.
        QTest::newRow("a name, not a key") << QByteArray("#Money British pounds\n") << CurrencyId::USD;
        QTest::newRow("empty file") << QByteArray() << CurrencyId::USD;
        // The explicit length 14 keeps the leading zero byte in the array.
        QTest::newRow("binary junk") << QByteArray("\x00\xff#Money GBP\n\x01", 14) << CurrencyId::USD;
        // A key without the #Money keyword is ignored.
        QTest::newRow("the key alone") << QByteArray("GBP\n") << CurrencyId::USD;
    }
    void whatAFileGives()
    {
        QFETCH(QByteArray, file);
        writeFile(moneyFilePath(), file);
        // QTEST fetches the "expected" column by name and compares, so it needs no QFETCH of its
        // own.
        QTEST(loadMoney(), "expected");
    }

    void preferencesFileUntouched()
    {
        loadPrefs();
        QVERIFY(savePrefs());
        const QByteArray before = readAll(prefsFilePath());
        // The preferences file is written once to get an 11-line baseline.
        QCOMPARE(before.count('\n'), 11);
        QVERIFY(saveMoney(CurrencyId::EUR));
        loadPrefs();
        QVERIFY(savePrefs());
        // A money save must neither alter the preferences file nor change what it loads back as.
        QCOMPARE(readAll(prefsFilePath()), before);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), (QStringList{u"zingaroo-money.txt"_s, u"zingaroo2a.txt"_s}));
    }

    void diskFullKeepsOldFile()
    {
        QVERIFY(saveMoney(CurrencyId::GBP));
        const QByteArray before = readAll(moneyFilePath());
        // With the write limit at 5 bytes the save is expected to fail; the limit is switched off
        // before any check.
        testing::failWriteAfterBytes = 5;
        const bool written = saveMoney(CurrencyId::NZD);
        testing::failWriteAfterBytes = -1;
        QVERIFY(!written);
        QCOMPARE(readAll(moneyFilePath()), before);
        // The earlier currency is still what loads.
        QCOMPARE(loadMoney(), CurrencyId::GBP);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{u"zingaroo-money.txt"_s});
    }

    void folderAtThePathGivesUsDollarsAndSavesNothing()
    {
        QVERIFY(QDir(dir->path()).mkdir(u"zingaroo-money.txt"_s));
        QCOMPARE(loadMoney(), CurrencyId::USD);
        QVERIFY(!saveMoney(CurrencyId::GBP));
        // The failed save leaves the directory where it was.
        QVERIFY(QFileInfo(moneyFilePath()).isDir());
    }
};

ZINGAROO_TEST_MAIN_APP(TestMoneyFile, QCoreApplication)
#include "tst_moneyfile.moc"
