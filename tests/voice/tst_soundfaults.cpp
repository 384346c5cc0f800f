// The real player on a sound server that accepts the program but does not
// play: the game must go on (silently) and never wait on the server.
// Each run has a private server of its own (tools/sound-server.sh starts it
// and names the process that clients talk to), which these tests may freeze.
// Skips when run without one.
#include "shop/state.h"
#include "speechcapture.h"
#include "support/testmain.h"
#include "voice/player.h"
#include "voice/speak.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/types.h>

namespace {

// Checked against every wait: the clip's own length and at most a second.
constexpr qint64 boundMs = 1000;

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

    // The server stops before the program ever reached it: the press that
    // speaks is over after the clip's length and a second, and so is
    // everything after it, until the server answers again.
    void frozenBeforeFirstClip()
    {
        requireKind("pulseaudio");
        signalServer(SIGSTOP);
        Ticker ticker;
        const qint64 first = timed([] { voice::playAndWait(voice::Clip::SndOK); });
        QVERIFY2(first < clipMs(voice::Clip::SndOK) + boundMs, qPrintable(QString::number(first)));
        QVERIFY2(ticker.ticks > 5, "the event loop stood still during the wait");
        const qint64 later = timed([] { voice::SpeakPrice(1234); });
        qInfo("first clip (%lld ms long) gave up after %lld ms, %d ticks; a sentence after it took %lld ms",
              static_cast<long long>(clipMs(voice::Clip::SndOK)), static_cast<long long>(first), ticker.ticks,
              static_cast<long long>(later));
        QVERIFY2(later < 100, qPrintable(QString::number(later)));

        signalServer(SIGCONT);
        QVERIFY2(heardAgainWithin(40000), "no sound after the server went on again");
    }

    // The server stops in the middle of "twelve dollars thirty four cents
    // please": the call ends within a clip's length and a second of the stop.
    void frozenMidSentence()
    {
        requireKind("pulseaudio");
        voice::playAndWait(voice::Clip::SndOK); // the output is open and working
        const qint64 freezeAtMs = 1200;
        QTimer::singleShot(freezeAtMs, [] { signalServer(SIGSTOP); });
        Ticker ticker;
        const qint64 ms = timed([] { voice::SpeakPrice(1234); });
        qint64 longest = 0;
        for (voice::Clip c : {voice::Clip::SndTwelve, voice::Clip::SndDollars, voice::Clip::SndThirty,
                              voice::Clip::SndFour, voice::Clip::SndCents, voice::Clip::SndPlease})
            longest = std::max(longest, clipMs(c));
        QVERIFY2(ms < freezeAtMs + longest + boundMs, qPrintable(QString::number(ms)));
        QVERIFY2(ticker.ticks > (ms / 20) / 2, "the event loop stood still during the wait");
        const qint64 later = timed([] { voice::playAndWait(voice::Clip::SndOrder); });
        qInfo("frozen %lld ms in: the sentence returned after %lld ms (longest clip %lld ms), %d ticks; a clip "
              "after it took %lld ms",
              static_cast<long long>(freezeAtMs), static_cast<long long>(ms), static_cast<long long>(longest),
              ticker.ticks, static_cast<long long>(later));
        QVERIFY2(later < 100, qPrintable(QString::number(later)));

        signalServer(SIGCONT);
        QVERIFY2(heardAgainWithin(40000), "no sound after the server went on again");
    }

    // A pulse server that never starts a stream (no session manager): no
    // clip plays, no wait outlasts its bound, and the program still quits at
    // once.
    void serverWithoutSessionManager()
    {
        requireKind("pipewire-bare");
        Ticker ticker;
        const qint64 first = timed([] { voice::playAndWait(voice::Clip::SndOK); });
        QVERIFY2(first < clipMs(voice::Clip::SndOK) + boundMs, qPrintable(QString::number(first)));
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
        QVERIFY2(child.waitForFinished(3000), "the program did not end");
        const qint64 ms = sinceQuit.elapsed();
        const QByteArray err = child.readAllStandardError();
        qInfo("%s ended %lld ms after its quit", out.trimmed().replace('\n', ", ").constData(),
              static_cast<long long>(ms));
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(!err.contains("QThread"), err.constData());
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
