/*
 * Tests loading and saving the shop preferences file, a list of "#Name value" lines in the
 * preferences folder. loadPrefs fills global settings: the window position, eight item texts and
 * the sound and sale flags. stateLine joins these into one line for comparison, and savePrefs
 * writes them back and reports whether it succeeded. Each test gets a fresh folder through init
 * and cleanup. The cases cover defaults, the reading rules, oversized or binary input and saves
 * that fail while leaving the existing file alone.
 */
#include "shop/prefs.h"
#include "shop/state.h"
#include "support/prefsfolder.h"
#include "support/testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace prefModule;
using prefsfiles::writeFile;

namespace {
// A file that cannot be opened reads as an empty string, so the comparison fails rather than
// erroring.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The loaded state in one comparable line.
QString stateLine()
{
    // Gives "top,left|item1|…|item8|sound|sale", for the defaults
    // "70,10|15|10|5|15|25|5|10|10|SoundOn|SaleOff".
    QStringList parts{QStringLiteral("%1,%2").arg(Window1Top).arg(Window1Left)};
    for (int n = 1; n <= 8; ++n)
        parts << item(n);
    parts << SoundFlag << SaleFlag;
    return parts.join(u'|');
}

// The exact eleven lines saved for the defaults, in save order, with the position written top
// first.
const char *defaultFile = "#Window1Position 70,10\n#Item1 15\n#Item2 10\n#Item3 5\n#Item4 15\n"
                          "#Item5 25\n#Item6 5\n#Item7 10\n#Item8 10\n#SoundFlag SoundOn\n"
                          "#SaleFlag SaleOff\n";
} // namespace

class TestPrefs : public QObject
{
    Q_OBJECT
    PrefsFolderPerTest dir;
    QString path() const { return dir->filePath(QStringLiteral("zingaroo2a.txt")); }

private slots:
    void init() { dir.make(); }
    void cleanup() { dir.giveBack(); }

    void defaultFolderIsTheConfigFolder()
    {
        setPrefsFolder({});
        // With no folder set, the file goes directly into the folder that XDG_CONFIG_HOME names.
        QCOMPARE(prefsFilePath(), QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("zingaroo2a.txt"));
    }

    void noFileGivesDefaults()
    {
        loadPrefs();
        QCOMPARE(stateLine(), QStringLiteral("70,10|15|10|5|15|25|5|10|10|SoundOn|SaleOff"));
    }

    void defaultsSavedAsElevenLines()
    {
        loadPrefs();
        QVERIFY(savePrefs());
        QCOMPARE(readAll(path()), QString::fromLatin1(defaultFile));
    }

    void savesIntoAMissingFolder()
    {
        // Neither a nor b exists, so the save has to create both.
        setPrefsFolder(dir->filePath(QStringLiteral("a/b")));
        loadPrefs();
        QVERIFY(savePrefs());
        QCOMPARE(readAll(dir->filePath(QStringLiteral("a/b/zingaroo2a.txt"))), QString::fromLatin1(defaultFile));
    }

    void roundTripKeepsOddTexts()
    {
        loadPrefs();
        Window1Top = -20;
        Window1Left = 35;
        Item1 = QStringLiteral("abc");
        Item2 = QStringLiteral("");
        Item3 = QString::fromUtf8("7 ½ cents");
        SoundFlag = QStringLiteral("SoundOff");
        SaleFlag = QStringLiteral("saleon");
        const QString before = stateLine();
        QVERIFY(savePrefs());
        // The globals are reset between save and load, so the compared values cannot be left over
        // from before the save.
        resetToProgramStart();
        loadPrefs();
        QCOMPARE(stateLine(), before);
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("state");
        QTest::newRow("own file") << QByteArray(defaultFile) << "70,10|15|10|5|15|25|5|10|10|SoundOn|SaleOff";
        // Names match in any case and order. Directives a file lacks leave empty fields and
        // position 0,0, not the defaults.
        QTest::newRow("other order and case")
            << QByteArray("#SALEFLAG SaleOn\n#item3 7\n#Item1 15\n#window1position 5,6\n") << "5,6|15||7|||||||SaleOn";
        // A line starting with ' is a comment, and reading continues past it.
        QTest::newRow("comment between directives")
            << QByteArray("#Item1 20\n' a comment\n#Item2 30\n") << "0,0|20|30||||||||";
        QTest::newRow("directive commented out") << QByteArray("#Item1 20\n'Item2 30\n") << "0,0|20|||||||||";
        // Reading stops at the empty line, so Item5 and SoundFlag after it are not taken.
        QTest::newRow("empty line after line 5") << QByteArray(
            "#Window1Position 1,2\n#Item1 1\n#Item2 2\n#Item3 3\n#Item4 4\n\n#Item5 5\n#SoundFlag SoundOn\n")
                                                 << "1,2|1|2|3|4||||||";
        // A first line starting with neither # nor ' ends reading, so the later #Item2 is lost.
        QTest::newRow("other first character stops") << QByteArray("Item1 4\n#Item2 5\n") << "0,0||||||||||";
        QTest::newRow("negative position") << QByteArray("#Window1Position -20,35\n") << "-20,35||||||||||";
        QTest::newRow("position without left") << QByteArray("#Window1Position 70\n") << "70,0||||||||||";
        // A position beyond int saturates to 2147483647. "-1e3" is read only up to the e, giving
        // -1.
        QTest::newRow("huge position saturates")
            << QByteArray("#Window1Position 99999999999,-1e3\n") << "2147483647,-1||||||||||";
        QTest::newRow("directive without blank skipped") << QByteArray("#Item1\n#Item2 3\n") << "0,0||3||||||||";
        // A blank with nothing after it sets an empty text, overriding the earlier 9.
        QTest::newRow("blank then nothing is empty") << QByteArray("#Item1 9\n#Item1 \n") << "0,0||||||||||";
        QTest::newRow("later directive wins") << QByteArray("#Item2 10\n#Item3 1\n#Item2 12\n") << "0,0||12|1|||||||";
        // A comma ends the value, so 1,50 keeps only 1.
        QTest::newRow("comma cuts the price") << QByteArray("#Item1 1,50\n") << "0,0|1|||||||||";
        QTest::newRow("unknown names ignored") << QByteArray("#Item9 4\n#Colour red\n#Item1 2\n") << "0,0|2|||||||||";
        QTest::newRow("CRLF") << QByteArray("#Item1 1\r\n#Item2 2\r\n") << "0,0|1|2||||||||";
        // A lone CR also ends a line.
        QTest::newRow("CR") << QByteArray("#Item1 1\r#Item2 2\r") << "0,0|1|2||||||||";
        QTest::newRow("UTF-8 price") << QByteArray("#Item1 d\xc3\xa9j\xc3\xa0\n")
                                     << QString::fromUtf8("0,0|déjà|||||||||");
        QTest::newRow("empty file") << QByteArray() << "0,0||||||||||";
    }

    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, state);
        writeFile(path(), file);
        loadPrefs();
        QCOMPARE(stateLine(), state);
    }

    void garbageNeitherCrashesNorHangs_data()
    {
        QTest::addColumn<QByteArray>("file");
        // 131 is odd, so i * 131 % 256 gives every byte value exactly once in each 256 bytes, #
        // and line ends included.
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary.append(char(i * 131 % 256));
        QTest::newRow("binary") << binary;
        QTest::newRow("invalid UTF-8") << QByteArray("#Item1 \xff\xfe\xc3\n#Item2 4\n");
        // One 8 MiB line, of which Item1 may keep at most 1 MiB characters.
        QTest::newRow("line of megabytes") << (QByteArray("#Item1 ") + QByteArray(8 << 20, '7') + "\n");
        // About 11.6 million directives, of which gDirectives may hold at most 1 << 20.
        QTest::newRow("100 MB of directives") << QByteArray("#Item2 4\n").repeated((100 << 20) / 9);
    }

    void garbageNeitherCrashesNorHangs()
    {
        QFETCH(QByteArray, file);
        writeFile(path(), file);
        loadPrefs();
        QVERIFY(Item1.size() <= (1 << 20));
        QVERIFY(gDirectives.size() <= (1 << 20));
    }

    void failedWriteKeepsOldFile()
    {
        writeFile(path(), "#Item1 42\n");
        // A folder standing where the temporary file must go makes the write fail.
        QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        loadPrefs();
        Item1 = QStringLiteral("99");
        const bool written = savePrefs();
        // Write permission returns before any check, so a failed check cannot leave the folder
        // read-only.
        QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Some users, root among them, can write regardless, so the case is skipped rather than
        // failed.
        if (written)
            QSKIP("running as a user who may write into read-only folders");
        QCOMPARE(readAll(path()), QStringLiteral("#Item1 42\n"));
    }

    void diskFullKeepsOldFile()
    {
        writeFile(path(), "#Item1 42\n");
        loadPrefs();
        Item1 = QStringLiteral("99");
        // 30 bytes is less than the new eleven-line text, so the save cannot finish.
        testing::failWriteAfterBytes = 30;
        const bool written = savePrefs();
        testing::failWriteAfterBytes = -1;
        QVERIFY(!written);
        QCOMPARE(readAll(path()), QStringLiteral("#Item1 42\n"));
        // No half-written temporary file is left beside the preferences file.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"zingaroo2a.txt"});
    }

    void pathThroughAFileGivesDefaultsAndSavesNothing()
    {
        writeFile(dir->filePath(QStringLiteral("plain")), "x");
        // The folder path runs through a plain file, so the folder can never be made.
        setPrefsFolder(dir->filePath(QStringLiteral("plain/config")));
        loadPrefs();
        QCOMPARE(stateLine(), QStringLiteral("70,10|15|10|5|15|25|5|10|10|SoundOn|SaleOff"));
        QVERIFY(!savePrefs());
        QCOMPARE(readAll(dir->filePath(QStringLiteral("plain"))), QStringLiteral("x"));
    }

    void pipeAtThePathDoesNotStallTheStart()
    {
        // A named pipe, readable and writable by the owner, takes the file's place.
        QVERIFY(::mkfifo(QFile::encodeName(path()).constData(), 0600) == 0);
        loadPrefs(); // opening a pipe for reading would wait for a writer forever
        QCOMPARE(stateLine(), QStringLiteral("70,10|15|10|5|15|25|5|10|10|SoundOn|SaleOff"));
    }

    void fileReplacedByFolderGivesDefaultsAndSavesNothing()
    {
        // A folder bears the file's name: loading must fall back to defaults, and saving must fail
        // and leave the folder.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("zingaroo2a.txt")));
        loadPrefs();
        QCOMPARE(stateLine(), QStringLiteral("70,10|15|10|5|15|25|5|10|10|SoundOn|SaleOff"));
        QVERIFY(!savePrefs());
        QVERIFY(QFileInfo(path()).isDir());
    }
};

ZINGAROO_TEST_MAIN_APP(TestPrefs, QCoreApplication)
#include "tst_prefs.moc"
