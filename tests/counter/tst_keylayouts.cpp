// The counter's keys pressed as real keys on a real X display, under the
// keyboard layouts families use: the same physical keys must order and take
// off items whatever the layout writes on them. Run through
// support/on-x-display.sh, which gives it an Xvfb of its own; the
// layouts are switched with setxkbmap on that display only, and xdotool
// presses keys by their X keycode, as a child's finger would.
#include "counterfixture.h"
#include "support/testmain.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>

using namespace fixture;
using namespace Qt::StringLiterals;

namespace {

// X keycodes of the number row's 1 … 8 and of the keypad's 1 … 8.
const QStringList numberRow{u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s, u"16"_s, u"17"_s};
const QStringList keypad{u"87"_s, u"88"_s, u"89"_s, u"83"_s, u"84"_s, u"85"_s, u"79"_s, u"80"_s};

bool run(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    if (!ok)
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(args.join(u' ')),
                 qPrintable(QString::fromLocal8Bit(p.readAll())));
    return ok;
}

// Every key event the application sees, so that a test can wait until a key
// it sent has been handled, and say what arrived when a row fails.
class KeyLog : public QObject
{
public:
    int releases = 0;
    QStringList released;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Releases reach the window even where a press was taken up on the
        // way; each is seen once there.
        if (watched->isWindowType() && event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!key->isAutoRepeat()) {
                ++releases;
                released << QStringLiteral("%1:'%2'").arg(key->nativeScanCode()).arg(key->text());
            }
        }
        return false;
    }
};

} // namespace

class TestKeyLayouts : public QObject
{
    Q_OBJECT
    voice::RecordingPlayer rec;
    KeyLog log;

    // Presses the keys one after another and waits until the window has
    // seen each let go, so that a key that does nothing is told apart from
    // one that has not arrived yet.
    bool pressKeys(const QStringList &keys, const QString &modifier)
    {
        int expected = log.releases;
        for (const QString &key : keys) {
            const QString stroke = modifier.isEmpty() ? key : modifier + u'+' + key;
            if (!run(u"xdotool"_s, {u"key"_s, stroke}))
                return false;
            // Every key of the stroke is let go, the modifier too; the last
            // release comes after the key's press.
            expected += modifier.isEmpty() ? 1 : 2;
            if (!QTest::qWaitFor([&] { return log.releases >= expected; }, 5000)) {
                qWarning("key %s never arrived", qPrintable(stroke));
                return false;
            }
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The layout is the display's: never switch the one of a desktop.
        if (QGuiApplication::platformName() != u"xcb"_s || qEnvironmentVariableIsEmpty("ZINGAROO_PRIVATE_DISPLAY"))
            QSKIP("needs an X display of its own: run through support/on-x-display.sh");
        for (const char *tool : {"setxkbmap", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));
        }
        voice::setPlayer(&rec);
        qApp->installEventFilter(&log);
        // The keypad gives digits with Num Lock on; a fresh display starts
        // with it off, and a change of layout keeps it.
        QVERIFY(run(u"xdotool"_s, {u"key"_s, u"Num_Lock"_s}));
    }
    void cleanupTestCase()
    {
        qApp->removeEventFilter(&log);
        voice::setPlayer(nullptr);
    }
    void cleanup() { closeGame(); }

    // Layout × which keys → the quantities after pressing the eight of them
    // once each, starting from an order of two of every item.
    void itemKeys_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        const QString added = u"3 3 3 3 3 3 3 3"_s, removed = u"1 1 1 1 1 1 1 1"_s;
        for (const char *layout : {"us", "fr", "be", "de"}) {
            QTest::addRow("%s number row", layout) << QString::fromLatin1(layout) << u"row"_s << added;
            QTest::addRow("%s Shift number row", layout) << QString::fromLatin1(layout) << u"shift row"_s << removed;
            QTest::addRow("%s keypad", layout) << QString::fromLatin1(layout) << u"keypad"_s << added;
        }
        // Caps Lock is no Shift: the top row still orders (on fr it types É, È).
        QTest::newRow("fr Caps Lock number row") << u"fr"_s << u"caps row"_s << added;
        // Num Lock off: the keypad types End, Down, … and still orders.
        QTest::newRow("us keypad, Num Lock off") << u"us"_s << u"keypad numlock off"_s << added;
    }
    void itemKeys()
    {
        QFETCH(QString, layout);
        QFETCH(QString, keys);
        QFETCH(QString, expected);

        QVERIFY(run(u"setxkbmap"_s, {layout}));
        GUI *gui = startGame();
        for (int n = 1; n <= 8; ++n)
            QVERIFY(pressAll({QStringLiteral("BevelButton%1").arg(n), QStringLiteral("BevelButton%1").arg(n)}));
        QCOMPARE(quantityFields(), u"2 2 2 2 2 2 2 2"_s);
        gui->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui));
        log.released.clear();
        const bool caps = keys == u"caps row"_s;
        if (caps)
            QVERIFY(pressKeys({u"Caps_Lock"_s}, {}));
        const bool numLockOff = keys == u"keypad numlock off"_s;
        if (numLockOff)
            QVERIFY(pressKeys({u"Num_Lock"_s}, {}));
        const bool keyed = pressKeys(keys.startsWith(u"keypad"_s) ? keypad : numberRow,
                                     keys == u"shift row"_s ? u"shift"_s : QString());
        if (caps)
            QVERIFY(pressKeys({u"Caps_Lock"_s}, {}));
        if (numLockOff)
            QVERIFY(pressKeys({u"Num_Lock"_s}, {}));
        QVERIFY(keyed);
        QVERIFY2(
            quantityFields() == expected,
            qPrintable(QStringLiteral("quantities %1 after keys %2").arg(quantityFields(), log.released.join(u' '))));
    }

    // On a keyboard of one layout that types no Latin letters a whole order
    // is played with the letter keys in their English places, and Ctrl+Q in
    // Q's place quits, saving.
    void lettersWithoutALatinLayout_data()
    {
        QTest::addColumn<QString>("layout");
        for (const char *layout : {"ru", "gr", "ir"})
            QTest::newRow(layout) << QString::fromLatin1(layout);
    }
    void lettersWithoutALatinLayout()
    {
        QFETCH(QString, layout);
        QVERIFY(run(u"setxkbmap"_s, {layout}));
        GUI *gui = startGame();
        gui->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui));
        // 1, 1, T, F, O by X keycode.
        QVERIFY(pressKeys({u"10"_s, u"10"_s, u"28"_s, u"41"_s, u"32"_s}, {}));
        QCOMPARE(quantityFields(), u"2 0 0 0 0 0 0 0"_s);
        QVERIFY(taxNoteShown());
        QCOMPARE(text("AmtPaid"), u"$5.00"_s);
        QCOMPARE(text("Change"), u"$4.68"_s);

        QFile::remove(prefModule::prefsFilePath());
        QVERIFY(run(u"xdotool"_s, {u"key"_s, u"ctrl+24"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(!gui->isVisible(), 5000);
        QVERIFY(QFile::exists(prefModule::prefsFilePath()));
    }

    // The bill and coin letters go by the letter the key carries, wherever
    // the layout puts it (Q and M move on AZERTY).
    void moneyLettersFollowTheLetter_data()
    {
        QTest::addColumn<QString>("layout");
        for (const char *layout : {"us", "fr", "be", "de"})
            QTest::newRow(layout) << QString::fromLatin1(layout);
    }
    void moneyLettersFollowTheLetter()
    {
        QFETCH(QString, layout);
        QVERIFY(run(u"setxkbmap"_s, {layout}));
        GUI *gui = startGame();
        gui->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui));
        // xdotool finds each letter's key in the layout now in force.
        QVERIFY(pressKeys({u"q"_s, u"m"_s, u"d"_s}, {}));
        QCOMPARE(text("AmtPaid"), u"$1.35"_s);
    }
};

ZINGAROO_TEST_MAIN(TestKeyLayouts)
#include "tst_keylayouts.moc"
