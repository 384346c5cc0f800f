// The real player on a sound server that misbehaves or changes under it: one
// that accepts the program but does not play, one that is killed and started
// again, a default sink switched or unplugged. The game must go on (silently
// when it must), never wait on the server, and speak again where the desktop
// now plays. Each run has a private server of its own (tools/sound-server.sh
// starts it, names its processes and restarts it on request), which these
// tests may freeze, kill or rewire. Skips when run without one.
#include "shop/state.h"
#include "speechcapture.h"
#include "support/testmain.h"
#include "voice/player.h"
#include "voice/pulseoutput.h"
#include "voice/speak.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/types.h>
#include <vector>

namespace {

// A server that never answered costs a press no more than a heard clip: its
// length, and this for a loaded machine (giving up only after the margin a
// slow server gets took 900 ms more).
constexpr qint64 neverAnsweredMarginMs = 400;

QString serverKind()
{
    return qEnvironmentVariable("ZINGAROO_SOUND_SERVER_KIND");
}

void signalServer(int sig)
{
    const pid_t pid = pid_t(qEnvironmentVariableIntValue("ZINGAROO_SOUND_SERVER_PID"));
    if (pid > 0)
        ::kill(pid, sig);
}

// The wrapper's record of the server it started last: the number of starts,
// then the server's processes.
QStringList serverState()
{
    QFile f(qEnvironmentVariable("ZINGAROO_SOUND_SERVER_STATE"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
}

// As a crash looks: every process of the server at once, with no goodbye.
void killServer()
{
    const QStringList state = serverState();
    const QString pids = state.size() > 1 ? state[1] : qEnvironmentVariable("ZINGAROO_SOUND_SERVER_PIDS");
    for (const QString &pid : pids.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        ::kill(pid_t(pid.toInt()), SIGKILL);
}

// Has the wrapper start the server again (as after an update) and waits
// until it plays.
bool restartServer()
{
    const int before = serverState().value(0).toInt();
    const pid_t control = pid_t(qEnvironmentVariableIntValue("ZINGAROO_SOUND_SERVER_CONTROL"));
    if (control <= 0 || ::kill(control, SIGUSR1) != 0)
        return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        if (serverState().value(0).toInt() > before)
            return true;
        QTest::qWait(100);
    }
    return false;
}

// pactl on the private server: whether it succeeded, and what it said.
bool pactl(const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
}

qint64 clipMs(voice::Clip clip)
{
    return voice::sound(clip)->durationMs();
}

// Counts timer ticks: they go on while a clip is waited for.
struct Ticker {
    Ticker()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { ++ticks; });
        timer.start(20);
    }
    QTimer timer;
    int ticks = 0;
};

template <typename F> qint64 timed(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.elapsed();
}

// The program's quit with the audio thread stuck: the child plays a clip,
// says "quitting" and quits its event loop as the game does.
int childMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    prefModule::MySound = true;
    QTimer::singleShot(0, [] {
        const qint64 ms = timed([] { voice::playAndWait(voice::Clip::SndOK); });
        std::printf("played in %lld ms\nquitting\n", static_cast<long long>(ms));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}

} // namespace

class TestSoundFaults : public QObject
{
    Q_OBJECT

    QString sink;

    void requireKind(const char *kind)
    {
        if (serverKind() != QLatin1String(kind))
            QSKIP(qPrintable(QStringLiteral("needs a private %1 server").arg(QLatin1String(kind))));
    }

    // Plays a clip again and again until it is heard on the sink (the output
    // came back by itself), for at most timeoutMs.
    bool heardAgainWithin(qint64 timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        speechcapture::Recorder recorder(sink);
        if (!recorder.start(&clock))
            return false;
        while (clock.elapsed() < timeoutMs) {
            const qint64 from = recorder.samples();
            voice::playAndWait(voice::Clip::SndOK);
            QTest::qWait(300);
            const QVector<qint16> rec = recorder.pcm().mid(from);
            if (speechcapture::firstSound(rec.constData(), rec.size()) >= 0) {
                qInfo("heard again %lld ms after the server went on", static_cast<long long>(clock.elapsed()));
                return true;
            }
        }
        return false;
    }

    void requirePulseServer()
    {
        if (serverKind() != QLatin1String("pulseaudio") && serverKind() != QLatin1String("pipewire"))
            QSKIP("needs a private PulseAudio or PipeWire server");
    }

    // Runs f with every sink recorded, and a little longer for the tail to
    // come through; says on which sinks something was heard.
    template <typename F> QStringList heardOn(const QStringList &sinks, F f)
    {
        QElapsedTimer clock;
        clock.start();
        std::vector<std::unique_ptr<speechcapture::Recorder>> recorders;
        for (const QString &s : sinks) {
            recorders.push_back(std::make_unique<speechcapture::Recorder>(s));
            if (!recorders.back()->start(&clock))
                return {QStringLiteral("(parec did not start)")};
        }
        QTest::qWait(300);
        std::vector<qint64> from;
        for (const auto &r : recorders)
            from.push_back(r->samples());
        f();
        // A sink may hold a new stream back for a second or more before it
        // plays; the sound is then late, not lost.
        const auto heardNow = [&] {
            QStringList heard;
            for (size_t i = 0; i < recorders.size(); ++i) {
                const QVector<qint16> rec = recorders[i]->pcm().mid(from[i]);
                if (speechcapture::firstSound(rec.constData(), rec.size()) >= 0)
                    heard << sinks[int(i)];
            }
            return heard;
        };
        for (int waited = 0; waited < 4000 && heardNow().isEmpty(); waited += 100)
            QTest::qWait(100);
        QTest::qWait(500);
        return heardNow();
    }

    // A second null sink beside the first, with a low-latency reader of its
    // own (a fresh null sink runs at seconds of latency without one).
    QString addSink(const QString &name)
    {
        QString module;
        if (!pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                    QStringLiteral("sink_name=") + name},
                   &module))
            return {};
        auto *reader = new QProcess(this);
        reader->setStandardOutputFile(QProcess::nullDevice());
        reader->start(QStringLiteral("parec"),
                      {QStringLiteral("-d"), name + QStringLiteral(".monitor"), QStringLiteral("--latency-msec=10"),
                       QStringLiteral("--rate=8000"), QStringLiteral("--channels=1")});
        readers.append(reader);
        QTest::qWait(2000); // it settles to its low latency
        return module;
    }

    QList<QProcess *> readers;

private slots:
    void initTestCase()
    {
        if (serverKind().isEmpty())
            QSKIP("not run under tools/sound-server.sh: no private server to freeze");
        sink = qEnvironmentVariable("ZINGAROO_TEST_SINK");
        voice::setResourcesFolder(QString());
        QVERIFY2(voice::sound(voice::Clip::SndOK), qPrintable(voice::resourcesFolder()));
        voice::setPlayer(nullptr);
        prefModule::MySound = true;
        prefModule::PleaseFlag = true;
    }
    void cleanup() { signalServer(SIGCONT); }
    void cleanupTestCase()
    {
        for (QProcess *r : std::as_const(readers)) {
            r->kill();
            r->waitForFinished(3000);
        }
    }

    // The server stops before the program ever reached it: the press that
    // speaks is over after the clip's length and a second, and so is
    // everything after it, until the server answers again.
    void frozenBeforeFirstClip()
    {
        requireKind("pulseaudio");
        signalServer(SIGSTOP);
        Ticker ticker;
        const qint64 first = timed([] { voice::playAndWait(voice::Clip::SndOK); });
        QVERIFY2(first < clipMs(voice::Clip::SndOK) + neverAnsweredMarginMs, qPrintable(QString::number(first)));
        QVERIFY2(ticker.ticks > 5, "the event loop stood still during the wait");
        const qint64 later = timed([] { voice::SpeakPrice(1234); });
        qInfo("first clip (%lld ms long) gave up after %lld ms, %d ticks; a sentence after it took %lld ms",
              static_cast<long long>(clipMs(voice::Clip::SndOK)), static_cast<long long>(first), ticker.ticks,
              static_cast<long long>(later));
        QVERIFY2(later < 100, qPrintable(QString::number(later)));

        signalServer(SIGCONT);
        QVERIFY2(heardAgainWithin(40000), "no sound after the server went on again");
    }

    // The game itself stands still for a few seconds (a laptop put to
    // sleep, a debugger, a machine swapping): the server is fine, so the
    // first press after it is heard, not taken for a server that stopped
    // answering.
    void gameStopped_data()
    {
        QTest::addColumn<int>("stopAtMs"); // into the sentence; < 0: that long after it ended
        QTest::addColumn<int>("stopForMs");
        QTest::newRow("mid-sentence") << 800 << 3000;
        QTest::newRow("right after it spoke") << -100 << 3000;
    }
    void gameStopped()
    {
        requirePulseServer();
        QFETCH(int, stopAtMs);
        QFETCH(int, stopForMs);
        const auto stop = [stopForMs] {
            const QString pid = QString::number(QCoreApplication::applicationPid());
            QVERIFY(QProcess::startDetached(
                QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("sleep %1; kill -CONT %2").arg(stopForMs / 1000.0).arg(pid)}));
            ::raise(SIGSTOP);
        };
        voice::playAndWait(voice::Clip::SndOK); // the output is open and working
        if (stopAtMs >= 0) {
            QTimer::singleShot(stopAtMs, stop);
            const qint64 ms = timed([] { voice::SpeakPrice(1234); });
            QVERIFY2(ms > stopForMs, "the sentence ended before the game was stopped");
        } else {
            voice::SpeakPrice(1234);
            QTest::qWait(-stopAtMs);
            stop();
        }
        const QStringList heard = heardOn({sink}, [] { voice::playAndWait(voice::Clip::SndFries); });
        QCOMPARE(heard, QStringList{sink});
    }

    // A pulse server that never starts a stream (no session manager): no
    // clip plays, no wait outlasts its bound, and the program still quits at
    // once.
    void serverWithoutSessionManager()
    {
        requireKind("pipewire-bare");
        Ticker ticker;
        const qint64 first = timed([] { voice::playAndWait(voice::Clip::SndOK); });
        QVERIFY2(first < clipMs(voice::Clip::SndOK) + neverAnsweredMarginMs, qPrintable(QString::number(first)));
        QVERIFY(ticker.ticks > 5);
        const qint64 later = timed([] { voice::SpeakPrice(1234); });
        qInfo("first clip (%lld ms long) gave up after %lld ms; a sentence after it took %lld ms",
              static_cast<long long>(clipMs(voice::Clip::SndOK)), static_cast<long long>(first),
              static_cast<long long>(later));
        QVERIFY2(later < 100, qPrintable(QString::number(later)));
    }

    void quitWhileStuckIsPrompt()
    {
        requireKind("pipewire-bare");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZINGAROO_FAULTS_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        QElapsedTimer sinceQuit;
        QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains("quitting\n"), 10000);
        sinceQuit.start();
        // (waitForFinished says false for a process that has ended already.)
        QVERIFY2(child.state() == QProcess::NotRunning || child.waitForFinished(3000), "the program did not end");
        const qint64 ms = sinceQuit.elapsed();
        const QByteArray err = child.readAllStandardError();
        qInfo("%s ended %lld ms after its quit", out.trimmed().replace('\n', ", ").constData(),
              static_cast<long long>(ms));
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(!err.contains("QThread"), err.constData());
    }

    // The server crashes in the middle of "twelve dollars thirty four cents
    // please" and is started again, PulseAudio alone or PipeWire's three
    // processes: the sentence ends as soon as the sound stops, nothing
    // crashes, presses while no server runs are over at once, and the first
    // clip after the new server is up is heard on it.
    void serverKilledMidSentence()
    {
        requirePulseServer();
        voice::playAndWait(voice::Clip::SndOK); // the output is open and working
        const qint64 killAtMs = 1200;
        QElapsedTimer sinceKill;
        QTimer::singleShot(killAtMs, [&] {
            killServer();
            sinceKill.start();
        });
        const qint64 ms = timed([] { voice::SpeakPrice(1234); });
        QVERIFY2(sinceKill.isValid(), "the sentence ended before the server was killed");
        const qint64 afterKill = sinceKill.elapsed();
        const qint64 without = timed([] { voice::SpeakPrice(1234); });
        qInfo("killed %lld ms in: the sentence returned after %lld ms, %lld ms after the kill; a sentence with no "
              "server took %lld ms",
              static_cast<long long>(killAtMs), static_cast<long long>(ms), static_cast<long long>(afterKill),
              static_cast<long long>(without));
        // Noticed from the server's going, not from a wait's bound (a clip
        // and most of a second).
        QVERIFY2(afterKill < 600, qPrintable(QString::number(afterKill)));
        QVERIFY2(without < 300, qPrintable(QString::number(without)));

        QVERIFY2(restartServer(), "the server did not start again");
        const QStringList heard = heardOn({sink}, [] { voice::playAndWait(voice::Clip::SndOK); });
        QCOMPARE(heard, QStringList{sink});
    }

    // The sound stops in the middle of "twelve dollars thirty four cents
    // please" and comes back: the sink suspended and resumed (as a desktop
    // does around a device change), the server stopped and continued, or on
    // PipeWire the graph that plays the sinks. Back within the bound, the
    // sentence goes on where it stopped, ends whole, and the call returns
    // once it has been heard; away longer, the call ends at the bound and
    // the rest of the sentence never comes out. Either way the event loop
    // goes on and the game speaks again once the sound works.
    void soundInterrupted_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("awayAtMs"); // into the sentence (3.5 s; "please" from 2.96 s)
        QTest::addColumn<int>("awayMs");
        for (const char *how : {"sink suspended", "server stopped", "graph stopped"}) {
            const QString h = QString::fromLatin1(how);
            QTest::addRow("%s briefly", how) << h << 1000 << 2500;
            QTest::addRow("%s in the last word", how) << h << 3100 << 2500;
        }
        // Past the bound the way each server stops for real (the PulseAudio
        // process, PipeWire's graph); the sentence is dropped the same way
        // whatever stopped the sound, and each such row takes a quarter of a
        // minute.
        QTest::newRow("server stopped past the bound")
            << QStringLiteral("server stopped") << 1000 << voice::soundAwayLimitMs + 4000;
        QTest::newRow("graph stopped past the bound")
            << QStringLiteral("graph stopped") << 1000 << voice::soundAwayLimitMs + 4000;
    }
    void soundInterrupted()
    {
        requirePulseServer();
        QFETCH(QString, how);
        QFETCH(int, awayAtMs);
        QFETCH(int, awayMs);
        const bool finished = awayMs < voice::soundAwayLimitMs;
        if (!finished && how == QLatin1String("server stopped") && serverKind() == QLatin1String("pipewire"))
            QSKIP("on PipeWire the graph's row stops the sound past the bound");
        pid_t graph = 0;
        if (how == QLatin1String("graph stopped")) {
            // PipeWire's own daemon, the first of the wrapper's processes;
            // PulseAudio is a single process (that row is "server stopped").
            if (serverKind() != QLatin1String("pipewire"))
                QSKIP("the graph runs apart from the pulse server on PipeWire only");
            graph = pid_t(serverState().value(1).section(QLatin1Char(' '), 0, 0).toInt());
            QVERIFY(graph > 0);
        }
        const auto setAway = [&](bool away) {
            if (how == QLatin1String("sink suspended"))
                QVERIFY(
                    pactl({QStringLiteral("suspend-sink"), sink, away ? QStringLiteral("1") : QStringLiteral("0")}));
            else if (graph > 0)
                ::kill(graph, away ? SIGSTOP : SIGCONT);
            else
                signalServer(away ? SIGSTOP : SIGCONT);
        };
        const auto resume = qScopeGuard([&] { setAway(false); });
        if (how == QLatin1String("sink suspended")) {
            setAway(true);
            QString sinks;
            QVERIFY(pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}, &sinks));
            setAway(false);
            if (!sinks.contains(QStringLiteral("SUSPENDED")))
                QSKIP("this server keeps playing a null sink it was told to suspend");
        }
        qint64 longest = 0;
        for (voice::Clip c : {voice::Clip::SndTwelve, voice::Clip::SndDollars, voice::Clip::SndThirty,
                              voice::Clip::SndFour, voice::Clip::SndCents, voice::Clip::SndPlease})
            longest = std::max(longest, clipMs(c));

        voice::playAndWait(voice::Clip::SndOK); // the output is open and working
        QTest::qWait(300);
        QElapsedTimer clock;
        speechcapture::Recorder recorder(sink);
        QVERIFY(recorder.start(&clock));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.samples() > 0, 10000);
        qint64 awayFrom = 0; // what was recorded until the sound went away
        bool back = false;
        clock.start();
        QTimer::singleShot(awayAtMs, [&] {
            awayFrom = recorder.samples();
            setAway(true);
            QTimer::singleShot(awayMs, [&] {
                setAway(false);
                back = true;
            });
        });
        Ticker ticker;
        const quint64 saidAgainBefore = voice::PulseOutput::wordsSaidAgain();
        voice::SpeakPrice(1234);
        const double returnedMs = double(clock.nsecsElapsed()) / 1e6;
        const int ticks = ticker.ticks;
        // What is said after a sentence that was dropped is over at once.
        const qint64 later = finished ? -1 : timed([] { voice::playAndWait(voice::Clip::SndOrder); });
        QTRY_VERIFY_WITH_TIMEOUT(back, awayMs + 10000);
        // Until what came out after the sound returned has ended.
        QTest::qWait(1500);
        if (finished)
            QTRY_VERIFY_WITH_TIMEOUT(speechcapture::soundThenQuiet(recorder.pcm()), 10000);
        recorder.stop();
        const QVector<qint16> rec = recorder.pcm().mid(awayFrom);
        QString found;
        QVector<speechcapture::Found> rest;
        for (voice::Clip c :
             {voice::Clip::SndThirty, voice::Clip::SndFour, voice::Clip::SndCents, voice::Clip::SndPlease}) {
            rest.append(speechcapture::findClipAfter(rec, voice::sound(c)->pcm, 0));
            found += QStringLiteral(" %1 %2").arg(voice::clipName(c)).arg(rest.last().match, 0, 'f', 2);
        }
        // The end of what came out: the last sound louder than -40 dBFS.
        const double threshold = 32768.0 * 0.01;
        qint64 last = rec.size() - 1;
        while (last >= 0 && std::abs(int(rec[last])) <= threshold)
            --last;
        const double soundEndMs = last >= 0 ? recorder.timeOfSample(awayFrom + last) : -1;
        qInfo("away %d ms from %d ms in: the sentence returned after %.0f ms, its sound ended at %.0f ms, %d ticks; "
              "a clip after it took %lld ms; recorded from the interruption:%s",
              awayMs, awayAtMs, returnedMs, soundEndMs, ticks, static_cast<long long>(later), qPrintable(found));
        QVERIFY2(ticks > int(returnedMs / 20) / 2, "the event loop stood still during the wait");
        if (finished) {
            // The rest of the sentence came out, and the call returned only
            // once it had (the recording's clock is a few ms late, if at all).
            // The word the server held across the stop ("cents" here) is
            // said again from its start, whole. PipeWire's graph stopped
            // under its pulse server still garbles it now and then, beyond
            // what a client's stream can mend; the sentence goes on to its
            // end all the same.
            const bool wordAcrossTheStopKept = how != QLatin1String("graph stopped");
            if (awayAtMs < 2000) {
                QVERIFY2((rest[2].match > 0.85 || !wordAcrossTheStopKept) && rest[3].match > 0.85, qPrintable(found));
                if (wordAcrossTheStopKept)
                    QVERIFY2(voice::PulseOutput::wordsSaidAgain() > saidAgainBefore, "no word was said again");
            }
            QVERIFY2(soundEndMs > awayAtMs, "nothing came out after the sound returned");
            QVERIFY2(
                returnedMs >= soundEndMs - 50,
                qPrintable(QStringLiteral("returned %1 ms before the end of the sound").arg(soundEndMs - returnedMs)));
            QCOMPARE(heardOn({sink}, [] { voice::playAndWait(voice::Clip::SndFries); }), QStringList{sink});
        } else {
            // Given up at the bound (a generous margin for a loaded machine),
            // and nothing of the sentence's rest comes out later; what is
            // said meanwhile is over at once.
            QVERIFY2(returnedMs < awayAtMs + longest + voice::soundAwayLimitMs + 2000,
                     qPrintable(QString::number(returnedMs)));
            QVERIFY2(rest[2].match < 0.85 && rest[3].match < 0.85, qPrintable(found));
            QVERIFY2(later < 300, qPrintable(QString::number(later)));
            QVERIFY2(heardAgainWithin(20000), "no sound after the sound system came back");
        }
    }

    // The user picks another default output: the next utterance is heard
    // there, however soon after the game last spoke.
    void defaultSinkSwitched_data()
    {
        QTest::addColumn<int>("switchAfterMs"); // after the last utterance ended; < 0: while it speaks
        QTest::newRow("after the output was let go") << 1500;
        QTest::newRow("right after it spoke") << 200;
        QTest::newRow("while it speaks") << -1;
    }
    void defaultSinkSwitched()
    {
        requirePulseServer();
        static const QString other = QStringLiteral("zother");
        QString sinks;
        QVERIFY(pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}, &sinks));
        if (!sinks.contains(other))
            QVERIFY(!addSink(other).isEmpty());
        QFETCH(int, switchAfterMs);
        const auto setDefault = [](const QString &name) { QVERIFY(pactl({QStringLiteral("set-default-sink"), name})); };
        setDefault(sink);
        QCOMPARE(heardOn({sink, other}, [] { voice::playAndWait(voice::Clip::SndOK); }), QStringList{sink});
        if (switchAfterMs < 0) {
            QTimer::singleShot(400, [&] { setDefault(other); });
            voice::SpeakPrice(1234);
        } else {
            QTest::qWait(switchAfterMs);
            setDefault(other);
        }
        const QStringList heard = heardOn({sink, other}, [] { voice::playAndWait(voice::Clip::SndFries); });
        setDefault(sink);
        QCOMPARE(heard, QStringList{other});
    }

    // The sink the game speaks on disappears mid-sentence (a headset pulled
    // out): the game goes on speaking on the default that remains.
    void sinkInUseUnloaded()
    {
        requirePulseServer();
        const QString headset = QStringLiteral("zheadset");
        const QString module = addSink(headset);
        QVERIFY(!module.isEmpty());
        QVERIFY(pactl({QStringLiteral("set-default-sink"), headset}));
        QCOMPARE(heardOn({sink, headset}, [] { voice::playAndWait(voice::Clip::SndOK); }), QStringList{headset});
        qint64 ms = 0;
        const QStringList heardDuring = heardOn({sink}, [&] {
            QTimer::singleShot(800, [&] { pactl({QStringLiteral("unload-module"), module}); });
            ms = timed([] { voice::SpeakPrice(1234); });
        });
        QString remaining;
        QVERIFY(pactl({QStringLiteral("get-default-sink")}, &remaining));
        qInfo("sentence with its sink pulled out 800 ms in took %lld ms; the default is now %s",
              static_cast<long long>(ms), qPrintable(remaining));
        QCOMPARE(remaining, sink);
        // The rest of the sentence (three and a half seconds in all) came
        // out on the sink that remains, and so does what is said next.
        QCOMPARE(heardDuring, QStringList{sink});
        QVERIFY2(ms > 2500, qPrintable(QString::number(ms)));
        QCOMPARE(heardOn({sink}, [] { voice::playAndWait(voice::Clip::SndFries); }), QStringList{sink});
        QVERIFY(pactl({QStringLiteral("set-default-sink"), sink}));
    }
};

int main(int argc, char **argv)
{
    testsupport::isolateHome();
    if (qEnvironmentVariableIsSet("ZINGAROO_FAULTS_CHILD"))
        return childMain(argc, argv);
    QApplication app(argc, argv);
    TestSoundFaults tc;
    QTEST_SET_MAIN_SOURCE_PATH
    const int failures = QTest::qExec(&tc, argc, argv);
    // A player left stuck on the server ends the process as the program
    // quits; a failure must not be lost with it.
    if (failures != 0) {
        std::fflush(nullptr);
        std::_Exit(failures);
    }
    return 0;
}

#include "tst_soundfaults.moc"
