// The children's file beside the preferences, and the parent's gate question.
#include "shop/gate.h"
#include "shop/players.h"
#include "shop/prefs.h"
#include "shop/state.h"
#include "support/prefsfolder.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace prefModule;
using prefsfiles::readAll;
using prefsfiles::writeFile;
using namespace Qt::StringLiterals;

namespace {
// Builds the customers' settings handed to loadPlayers: switched on, at the given level, with
// served and right-first-time counts. So customers(2, 7, 5) is level 2, seven served, five right
// first time.
CustomerSettings customers(int level, int served, int right)
{
    CustomerSettings s;
    s.on = true;
    s.level = level;
    s.tally = {served, right};
    return s;
}

// "id name level served/right" for each child, the current one starred.
QString describe(const Players &players)
{
    QStringList children;
    // Each child reads like "*1 Player 1 red star L2 7/5 0+0-". The first arg call fills %1 to %5
    // at once. Each later single arg fills the lowest placeholder left, so the calls must stay in
    // %6 to %11 order.
    for (const Player &p : players.list)
        children << u"%1%2 %3 %4 %5 L%6%7 %8/%9 %10+%11-"_s
                        .arg(p.id == players.current ? u"*"_s : QString(), p.id, p.name,
                             QString::fromLatin1(playerColours[p.colour].word),
                             QString::fromLatin1(playerPictures[p.picture]))
                        .arg(p.level)
                        .arg(p.levelFixed ? u" fixed"_s : QString())
                        .arg(p.tally.served)
                        .arg(p.tally.rightFirstTime)
                        .arg(p.streak.right)
                        .arg(p.streak.missed);
    return children.join(u" | ") + (players.gateOn() ? u" gate"_s : QString());
}
} // namespace

class TestPlayers : public QObject
{
    Q_OBJECT
    PrefsFolderPerTest dir;

private Q_SLOTS:
    // QtTest calls init before and cleanup after every test function, so each test has a
    // preferences folder of its own.
    void init() { dir.make(); }
    void cleanup() { dir.giveBack(); }

    // The first time, the child who played so far keeps level and tally,
    // and the parent's gate is on; nothing is written until there is
    // something to keep.
    void withoutAFileTheCustomersTallyIsTheFirstChilds()
    {
        // With no players file, the one default child takes level 2 and the 7/5 tally from the
        // customers' settings.
        const Players players = loadPlayers(customers(2, 7, 5));
        QCOMPARE(describe(players), u"*1 Player 1 red star L2 7/5 0+0- gate"_s);
        QVERIFY(!playersFileExists());
    }

    void savedAndReadBack()
    {
        Players players = loadPlayers(customers(1, 3, 2));
        // add returns null once no more children fit, as addAndRemove shows. The two numbers are
        // the colour and picture indexes.
        Player *anna = players.add(u"Anna"_s, 3, 1);
        QVERIFY(anna);
        anna->level = 3;
        anna->levelFixed = true;
        anna->tally = {40, 31};
        anna->streak = {2, 0};
        // Gives the first child a missed streak, so the round trip also covers that field.
        players.list.front().streak = {0, 1};
        // Saved with the gate not chosen, the children read back without " gate", as both
        // descriptions below show.
        players.gateChosen = false;
        QVERIFY(savePlayers(players));
        QCOMPARE(playersFilePath(), dir->filePath(u"zingaroo-players.txt"_s));
        QCOMPARE(loadPlayers(customers(1, 3, 2)), players);
        // The customers' file speaks for whoever played last: an older
        // version of the game may have played since.
        players.current = anna->id;
        QVERIFY(savePlayers(players));
        // Here 45 served is ahead of the 40 saved for the current child. So the child takes level
        // 2 and 45/33, and the streak restarts at 0+0-, while the fixed flag stays.
        const Players later = loadPlayers(customers(2, 45, 33));
        QCOMPARE(describe(later), u"1 Player 1 red star L1 3/2 0+1- | *2 Anna blue heart L2 fixed 45/33 0+0-"_s);
        // One that is behind (deleted, or not written on a full disk) takes
        // nothing away from the child.
        const Players behind = loadPlayers(customers(1, 0, 0));
        // Here 0 served is behind the 40 saved, so the child keeps level 3, 40/31 and 2+0-. The
        // child who is not current is untouched in both loads.
        QCOMPARE(describe(behind), u"1 Player 1 red star L1 3/2 0+1- | *2 Anna blue heart L3 fixed 40/31 2+0-"_s);
    }

    void whatAFileGives_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        // Directive names and colour and picture words match in any case. Lines before any #player
        // set the current child and the gate; later lines belong to the last #player above them.
        QTest::newRow("case, CRLF, lines in any order")
            << QByteArray("#current 1\r\n#GATE on\r\n#player 1\r\n#name Bo\r\n#player 2\r\n#LEVEL 2\r\n"
                          "#name Cy\r\n#picture MOON\r\n#colour Teal\r\n")
            << u"*1 Bo red star L1 0/0 0+0- | 2 Cy teal moon L2 0/0 0+0- gate"_s;
        // The test expects level 1 for both 9 and 0, and 0 for a negative or unreadable count.
        // Right first time is capped at served (9 becomes 5), a right streak of 99 becomes 0 and a
        // missed streak of 77 becomes 3.
        QTest::newRow("numbers out of range")
            << QByteArray("#Player 1\n#Level 9\n#Served -4\n#RightFirstTime x\n#RightInARow 99\n#Player 2\n#Level "
                          "0\n#Served 5\n#RightFirstTime 9\n#MissedInARow 77\n")
            << u"*1 Player 1 red star L1 0/0 0+0- | 2 Player 2 red star L1 5/5 0+3- gate"_s;
        QTest::newRow("unknown colour and picture, an empty name")
            << QByteArray("#Player 1\n#Name \n#Colour plaid\n#Picture dragon\n")
            << u"*1 Player 1 red star L1 0/0 0+0- gate"_s;
        // A taken or missing id gets the next number after the highest so far: the second 4
        // becomes 5, the id-less child 6.
        QTest::newRow("ids missing or taken")
            << QByteArray("#Player 4\n#Name A\n#Player 4\n#Name B\n#Player\n#Name C\n")
            << u"*4 A red star L1 0/0 0+0- | 5 B red star L1 0/0 0+0- | 6 C red star L1 0/0 0+0- gate"_s;
        QTest::newRow("an unknown current child, the gate switched off")
            << QByteArray("#Current 9\n#Gate Off\n#Player 1\n#Player 2\n")
            << u"*1 Player 1 red star L1 0/0 0+0- | 2 Player 2 red star L1 0/0 0+0-"_s;
        // Without any #player line there is still one default child, with the gate on; other lines
        // and bytes are passed over.
        QTest::newRow("no child at all") << QByteArray("#Current 1\n#Gate On\nrubbish\n\x01\xff")
                                         << u"*1 Player 1 red star L1 0/0 0+0- gate"_s;
        // The empty expected text tells whatAFileGives to check only that the list is cut to
        // mostPlayers.
        QByteArray many;
        for (int k = 1; k <= mostPlayers + 3; ++k)
            many += "#Player " + QByteArray::number(k) + "\n#Name P" + QByteArray::number(k) + "\n";
        QTest::newRow("more children than the chooser shows") << many << QString();
    }

    void whatAFileGives()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        writeFile(playersFilePath(), file);
        const Players players = loadPlayers(CustomerSettings{});
        if (expected.isEmpty())
            QCOMPARE(int(players.list.size()), mostPlayers);
        else
            QCOMPARE(describe(players), expected);
    }

    // A name is what fits on a button, and nothing typed can add a line to
    // the file.
    void namesMadeSafe_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("blanks") << u"  Anna   Lee \t"_s << u"Anna Lee"_s;
        // Line breaks become blanks, so no typed text can start a directive line. "Bo #Player 9
        // #Level 3" is 21 characters; the cut to 20 drops the 3 and the trailing blank is trimmed.
        QTest::newRow("a line of its own") << u"Bo\n#Player 9\r\n#Level 3"_s << u"Bo #Player 9 #Level"_s;
        QTest::newRow("too long") << u"Maximilian-Alexander the Great"_s << u"Maximilian-Alexander"_s;
        // The face takes two UTF-16 units, making 21. Keeping 20 would split the pair, so the
        // whole face goes.
        QTest::newRow("cut before half a character")
            << (u"Nineteen letters ok"_s + u"\U0001F600"_s) << u"Nineteen letters ok"_s;
        QTest::newRow("other scripts") << u"Ωμέγα ऋषि"_s << u"Ωμέγα ऋषि"_s;
        // Only control characters leave an empty name, which namesMadeSafe expects to read back as
        // "Player 2".
        QTest::newRow("nothing printable") << u"\u0007\n\t"_s << QString();
    }

    void namesMadeSafe()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(safePlayerName(typed), kept);
        Players players = loadPlayers(CustomerSettings{});
        // Assigning the name directly skips safePlayerName, so the save must clean it too.
        // Otherwise its raw line breaks would read back as more than two children.
        players.list.front().name = typed; // as if set by hand
        // Colour 99 and picture -1 are out of range; the read-back expects the last colour and the
        // first picture.
        players.add(typed, 99, -1);
        QVERIFY(savePlayers(players));
        const Players back = loadPlayers(CustomerSettings{});
        QCOMPARE(back.list.size(), std::size_t(2));
        QCOMPARE(back.list[1].name, kept.isEmpty() ? u"Player 2"_s : kept);
        QCOMPARE(back.list[1].colour, int(playerColours.size()) - 1);
        QCOMPARE(back.list[1].picture, 0);
    }

    // Never fewer than one child, never more than the chooser shows.
    void addAndRemove()
    {
        Players players = loadPlayers(CustomerSettings{});
        QVERIFY(!players.remove(u"1"_s));
        for (int k = 2; k <= mostPlayers; ++k)
            QVERIFY(players.add(u"P"_s, 0, 0));
        QVERIFY(!players.add(u"one too many"_s, 0, 0));
        players.current = u"3"_s;
        QVERIFY(players.remove(u"3"_s));
        QCOMPARE(players.current, u"1"_s);
        // Ids ran from 1 to mostPlayers, so the next is mostPlayers + 1 although 3 is free.
        QCOMPARE(players.add(u"again"_s, 0, 0)->id, QString::number(mostPlayers + 1)); // ids are never reused
    }

    void aFullDiskKeepsTheOldFile()
    {
        Players players = loadPlayers(customers(1, 3, 2));
        QVERIFY(savePlayers(players));
        const QByteArray before = readAll(playersFilePath());
        players.add(u"Anna"_s, 1, 1);
        // The hook is reset before any check, because a failing check returns at once and would
        // leave later saves failing.
        testing::failWriteAfterBytes = 10;
        const bool saved = savePlayers(players);
        testing::failWriteAfterBytes = -1;
        QVERIFY(!saved);
        QCOMPARE(readAll(playersFilePath()), before);
    }

    // Two-digit times one-digit, never a round ten, and not the same few
    // questions over and over, whose answers a child would learn.
    void gateQuestions()
    {
        QSet<int> tens, times;
        for (quint64 seed = 0; seed < 300; ++seed) {
            shop::Dice dice(seed);
            const shop::GateQuestion q = shop::gateQuestion(dice);
            // 12 to 98 without the eight multiples of ten leaves 79 possible values; 3 to 9 gives
            // seven.
            QVERIFY(q.tens >= 12 && q.tens <= 98 && q.tens % 10 != 0);
            QVERIFY(q.times >= 3 && q.times <= 9);
            tens.insert(q.tens);
            times.insert(q.times);
        }
        QVERIFY2(tens.size() > 60, qPrintable(QString::number(tens.size())));
        QCOMPARE(times.size(), 7);
        QCOMPARE((shop::GateQuestion{16, 7}.text()), u"What is 7 \u00D7 16?"_s);
    }

    void gateAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << u"112"_s << true;
        QTest::newRow("blanks around") << u" 112 "_s << true;
        // Digits of other scripts are read by their value, so these rows also give 112.
        QTest::newRow("Arabic-Indic digits") << u"\u0661\u0661\u0662"_s << true;
        QTest::newRow("Devanagari digits") << u"\u0967\u0967\u0968"_s << true;
        QTest::newRow("wrong") << u"111"_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("a blank inside") << u"1 12"_s << false;
        QTest::newRow("a sign") << u"+112"_s << false;
        QTest::newRow("more after it") << u"112x"_s << false;
        QTest::newRow("a decimal") << u"112.0"_s << false;
        // A long number that merely ends in 112 is refused.
        QTest::newRow("huge") << u"99999999999999999112"_s << false;
    }

    void gateAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        QCOMPARE(shop::gateAnswered(shop::GateQuestion{16, 7}, typed), opens);
    }
};

ZINGAROO_TEST_MAIN(TestPlayers)
#include "tst_players.moc"
