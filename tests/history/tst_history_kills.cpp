/*
 * Kills a separate writer process at random moments while it records customers, then checks the
 * file it leaves behind. Each round starts the writer on the same file and waits for its ready
 * line. It then lets the writer run for up to 30 ms and sends SIGKILL. The numbers the writer
 * printed are checked against an SQLite integrity check and against the rows History reads back.
 * The row count carried between rounds is the number the next writer must announce.
 */
#include "history/history.h"
#include "support/testmain.h"
#include "writtencustomer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

class TestHistoryKills : public QObject
{
    Q_OBJECT
private slots:
    // A writer killed at any moment loses at most the customer it was
    // recording: the file stays whole, every customer it reported is there
    // complete, and a new writer carries on after them.
    void killedWhileRecording()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zingaroo-history.sqlite"));
        const QString writer = QCoreApplication::applicationDirPath() + QStringLiteral("/history_writer");
        QVERIFY(QFile::exists(writer));
        qint64 rows = 0; // in the file after the last kill
        qint64 reported = 0;
        QElapsedTimer clock;
        clock.start();
        int round = 0;
        // At least 60 rounds, then more up to 80 while under 15 seconds.
        for (; round < 80 && (round < 60 || clock.elapsed() < 15000); ++round) {
            QProcess p;
            p.start(writer, {path});
            QVERIFY(p.waitForStarted());
            // Waits for the ready line, so the kill always lands after open() has finished.
            QVERIFY(p.waitForReadyRead(10000));
            QThread::usleep(QRandomGenerator::global()->bounded(30000));
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(10000));

            const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
            QCOMPARE(lines.value(0), QByteArray("ready ") + QByteArray::number(rows));
            // last starts one below rows, so a round with no numbers adds 0. For example, rows 5
            // with 5, 6 and 7 printed gives last 7 and adds 3.
            qint64 last = rows - 1;
            // Stops at the first empty line, which the final newline produces.
            for (qsizetype i = 1; i < lines.size() && !lines[i].isEmpty(); ++i) {
                QCOMPARE(lines[i], QByteArray::number(last + 1));
                ++last;
            }
            reported += last + 1 - rows;

            // The writer made the file before it said it was ready.
            QVERIFY(QFile::exists(path));
            const QString name = QStringLiteral("check");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
                QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
            }
            QSqlDatabase::removeDatabase(name);

            history::History h(path);
            QVERIFY2(h.open(), qPrintable(h.problem()));
            const auto back = h.customers(QStringLiteral("writer"));
            const qint64 printed = last + 1;
            // The file may hold one customer more than was printed, when the commit finished but
            // the print did not.
            QVERIFY2(
                qint64(back.size()) == printed || qint64(back.size()) == printed + 1,
                qPrintable(QStringLiteral("round %1: %2 rows, %3 reported").arg(round).arg(back.size()).arg(printed)));
            for (size_t i = 0; i < back.size(); ++i)
                QVERIFY2(back[i] == writtenCustomer(qint64(i)),
                         qPrintable(QStringLiteral("round %1, row %2").arg(round).arg(i)));
            // Carried forward as the number the next writer must announce.
            rows = qint64(back.size());
        }
        QVERIFY(reported > 0);
        qInfo("%d kills, %lld customers reported, %lld in the file", round, reported, rows);
    }
};

ZINGAROO_TEST_MAIN_APP(TestHistoryKills, QCoreApplication)
#include "tst_history_kills.moc"
