/*
 * Checks that killing a process partway through saving never leaves a torn preferences file. Each
 * of 200 rounds runs the prefs_saver program on one shared temporary folder and kills it after a
 * random short wait. The file must then be either not yet written or exactly one version's text as
 * versionText rebuilds it.
 */
#include "support/testmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The exact text that the saver writes for version i.
static QString versionText(qint64 i)
{
    // Item n holds i * n, so Item1 is the version itself: version 7 has Item3 21 and position
    // 7,10.
    QString text = QStringLiteral("#Window1Position %1,10\n").arg(i % 1000);
    for (int n = 1; n <= 8; ++n)
        text += QStringLiteral("#Item%1 %2\n").arg(n).arg(i * n);
    text += QStringLiteral("#SoundFlag SoundOn\n#SaleFlag SaleOff\n");
    return text;
}

class TestPrefsKill : public QObject
{
    Q_OBJECT
private slots:
    void killedWhileSavingLeavesACompleteVersion()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zingaroo2a.txt"));
        const QString saver = QCoreApplication::applicationDirPath() + QStringLiteral("/prefs_saver");
        QVERIFY(QFile::exists(saver));
        const QRegularExpression item1(QStringLiteral("^#Item1 (\\d+)$"), QRegularExpression::MultilineOption);
        int kills = 0;
        bool saved = false; // once a file is there, no kill may take it away
        for (int round = 0; round < 200; ++round) {
            QProcess p;
            p.start(saver, {dir.path()});
            QVERIFY(p.waitForStarted());
            QVERIFY(p.waitForReadyRead(10000));
            // A random wait of up to 20 ms after the first output spreads the kills over different
            // points of the save.
            QThread::usleep(QRandomGenerator::global()->bounded(20000));
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(10000));
            ++kills;

            QFile f(path);
            if (!saved && !f.exists())
                continue; // every saver so far was killed before its first save finished
            saved = true;
            QVERIFY2(f.open(QIODevice::ReadOnly), "the preferences file is missing after a kill");
            const QString text = QString::fromUtf8(f.readAll());
            const auto m = item1.match(text);
            QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("round %1: no #Item1 line in:\n%2").arg(round).arg(text)));
            // The version comes from the Item1 line, and then the whole text must match it.
            QCOMPARE(text, versionText(m.captured(1).toLongLong()));
        }
        qInfo("kills survived: %d", kills);
    }
};

ZINGAROO_TEST_MAIN_APP(TestPrefsKill, QCoreApplication)
#include "tst_prefs_kill.moc"
