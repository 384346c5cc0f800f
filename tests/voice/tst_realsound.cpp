// The real player through a real sound server: a chained amount is played into
// the test server's null sink, recorded from its monitor, and every clip must
// come out whole, in order, and without silence added between clips; the call
// returns only once the last clip has come out.
// Skips, saying so, when no test sound server was started (ZINGAROO_TEST_SINK
// unset); fails when one was started but does not answer.
#include "shop/state.h"
#include "speechcapture.h"
#include "support/testmain.h"
#include "voice/player.h"
#include "voice/speak.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <memory>
#include <vector>

class TestRealSound : public QObject
{
    Q_OBJECT

    QString sink;

private slots:
    void initTestCase()
    {
        sink = qEnvironmentVariable("ZINGAROO_TEST_SINK");
        if (sink.isEmpty())
            QSKIP("ZINGAROO_TEST_SINK is not set: no test sound server, real sound not tested");
        // The test command started a server for this test: one that does not
        // answer is a failure, not a reason to pass quietly.
        QVERIFY2(!QMediaDevices::defaultAudioOutput().isNull(),
                 "ZINGAROO_TEST_SINK is set but no sound server answers: no audio output");
        QVERIFY2(speechcapture::Recorder::available(), "ZINGAROO_TEST_SINK is set but parec is not installed");
        // The clips are found by the program's own rule, <bin>/../Resources.
        voice::setResourcesFolder(QString());
        QVERIFY2(voice::sound(voice::Clip::SndOK), qPrintable(voice::resourcesFolder()));
        voice::setPlayer(nullptr);
        // Wakes the output; a fresh null sink runs at a long latency for its
        // first seconds, which would only slow the test down.
        voice::playAndWait(voice::Clip::SndOK);
        QTest::qWait(1500);
    }

    // Also with both cores kept busy by other programs. The bound there is
    // loose on purpose (the machine running the tests is shared); the strict
    // figure, over many runs, is the speech bench's.
    void amountComesOutWholeInOrderWithoutGaps_data()
    {
        QTest::addColumn<int>("busyLoops");
        QTest::addColumn<double>("maxGapMs");
        QTest::newRow("idle") << 0 << 30.0;
        QTest::newRow("two busy loops") << 2 << 150.0;
    }
    void amountComesOutWholeInOrderWithoutGaps()
    {
        QFETCH(int, busyLoops);
        QFETCH(double, maxGapMs);
        std::vector<std::unique_ptr<QProcess>> loops;
        for (int i = 0; i < busyLoops; ++i) {
            loops.push_back(std::make_unique<QProcess>());
            loops.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            QVERIFY(loops.back()->waitForStarted());
        }
        const auto stopLoops = qScopeGuard([&] {
            for (auto &p : loops) {
                p->kill();
                p->waitForFinished();
            }
        });
        QElapsedTimer clock;
        clock.start();
        speechcapture::Recorder recorder(sink);
        QVERIFY(recorder.start(&clock));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.samples() > speechcapture::rate / 10, 10000);

        // Timers (and so repaints) keep running while the amount is said.
        int timerTicks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++timerTicks; });
        ticker.start(50);

        prefModule::MySound = true;
        prefModule::PleaseFlag = true;
        voice::SpeakPrice(1234); // $12.34: twelve dollars thirty four cents please
        const double returnedMs = double(clock.nsecsElapsed()) / 1e6;
        QVERIFY2(timerTicks > 0, "timers stopped while speaking");

        // Until the tail of the last clip has come through the server.
        QTRY_VERIFY_WITH_TIMEOUT(speechcapture::soundThenQuiet(recorder.pcm()), 15000);
        recorder.stop();

        const voice::Clip said[] = {voice::Clip::SndTwelve, voice::Clip::SndDollars, voice::Clip::SndThirty,
                                    voice::Clip::SndFour,   voice::Clip::SndCents,   voice::Clip::SndPlease};
        QVector<QByteArray> clips;
        double clipsMs = 0;
        for (voice::Clip c : said) {
            clips.append(voice::sound(c)->pcm);
            clipsMs += voice::sound(c)->durationMs();
        }
        const QVector<qint16> rec = recorder.pcm();
        const QVector<speechcapture::Found> found = speechcapture::findClips(rec, clips);
        QCOMPARE(found.size(), clips.size());
        QString report;
        for (int i = 0; i < found.size(); ++i)
            report += QStringLiteral("%1: at %2 ms, match %3, gap %4 ms\n")
                          .arg(voice::clipName(said[i]))
                          .arg(found[i].startSample * 1000 / speechcapture::rate)
                          .arg(found[i].match, 0, 'f', 3)
                          .arg(found[i].gapMs, 0, 'f', 1);
        qInfo().noquote() << report;
        for (int i = 0; i < found.size(); ++i) {
            // Whole: the clip's waveform is found in full. (A server that
            // resamples at a stream's start leaves the first clip a little
            // off, 0.89 seen; a piece lost shows as a negative gap after it,
            // and its clip falls to 0.84 or below.)
            QVERIFY2(found[i].match > 0.85, qPrintable(report));
            // In order and back to back: no more than maxGapMs between the
            // end of one clip (its own padding included) and the next.
            QVERIFY2(found[i].gapMs <= maxGapMs && found[i].gapMs >= -2, qPrintable(report));
        }
        // Heard before the call returned: the recording's clock is that of
        // parec's reads, a few milliseconds late at most, never early.
        const qint64 lastSample = found.last().startSample + clips.last().size() / 2 - 1;
        const double endMs = recorder.timeOfSample(lastSample);
        qInfo("returned %.1f ms after the last sample reached the sink", returnedMs - endMs);
        QVERIFY2(returnedMs >= endMs - 5,
                 qPrintable(QStringLiteral("returned %1 ms before the end of the sound").arg(endMs - returnedMs)));
        QVERIFY2(returnedMs <= endMs + 300,
                 qPrintable(QStringLiteral("returned %1 ms after the end of the sound").arg(returnedMs - endMs)));

        const double spokenMs =
            double(found.last().startSample - found.first().startSample) * 1000 / speechcapture::rate
            + voice::sound(said[5])->durationMs();
        QVERIFY2(spokenMs >= clipsMs - 15 && spokenMs <= clipsMs + maxGapMs * (clips.size() - 1),
                 qPrintable(QStringLiteral("speech %1 ms, clips %2 ms").arg(spokenMs).arg(clipsMs)));
    }

    // Two clips said by two calls, as a press that is not one sentence says
    // them: the second waits for the first to be heard, and then only behind
    // what little silence the stream holds while nothing is said (a stream
    // kept a quarter of a second ahead with silence made every such clip
    // that much late).
    void separateCallsFollowClosely()
    {
        QElapsedTimer clock;
        clock.start();
        speechcapture::Recorder recorder(sink);
        QVERIFY(recorder.start(&clock));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.samples() > speechcapture::rate / 10, 10000);
        voice::playAndWait(voice::Clip::SndOK);
        voice::playAndWait(voice::Clip::SndFries);
        QTRY_VERIFY_WITH_TIMEOUT(speechcapture::soundThenQuiet(recorder.pcm()), 15000);
        recorder.stop();
        const QVector<speechcapture::Found> found = speechcapture::findClips(
            recorder.pcm(), {voice::sound(voice::Clip::SndOK)->pcm, voice::sound(voice::Clip::SndFries)->pcm});
        QCOMPARE(found.size(), 2);
        qInfo("\"fries\" came %.1f ms after the end of \"OK\"", found[1].gapMs);
        QVERIFY2(found[0].match > 0.85 && found[1].match > 0.85, "a clip did not come out whole");
        // (50-65 ms here on PulseAudio; PipeWire's period adds to it.)
        QVERIFY2(found[1].gapMs >= 0 && found[1].gapMs <= 200, qPrintable(QString::number(found[1].gapMs)));
    }
};

ZINGAROO_TEST_MAIN(TestRealSound)
#include "tst_realsound.moc"
