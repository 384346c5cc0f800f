// Speech figures of the real player, measured through a sound server's null
// sink: the time from the call to the first sound, the silence added between
// clips, the time from the end of the sound to the return of the call, the CPU
// the program uses while speaking and while idle afterwards.
// Prints figures; never fails.
//
// The sentence is said `runs` times with the machine idle and as many times
// with both cores kept busy by two other programs; for each, the largest
// silence added between clips and the runs that lost a clip.
//
// Usage: zbench_speech [sink] [runs]   (sink defaults to $ZINGAROO_TEST_SINK, runs to 20)
#include "shop/state.h"
#include "speechcapture.h"
#include "voice/player.h"
#include "voice/speak.h"

#include <QApplication>
#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTest>
#include <QTimer>

#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

double median(QVector<double> v)
{
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Run {
    double firstSoundMs = -1; // call to the first sound of the first clip
    double maxGapMs = -1;     // largest silence added between two clips
    double totalGapMs = 0;
    double minMatch = 1;   // of the waveforms
    double minShape = 1;   // of the loudness curves
    double cpuPercent = 0; // of one core, during the call
    double callMs = 0;
    double returnAfterSoundMs = -1e9; // last sample of the last clip at the sink to the return (< 0: before)
    QString detail;                   // each clip's match and the gap before it
    quint64 underflows = 0;           // the server ran out of samples
    quint64 silences = 0;             // silence fed between two clips
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString sink = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("ZINGAROO_TEST_SINK");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    if (sink.isEmpty() || QMediaDevices::defaultAudioOutput().isNull() || !speechcapture::Recorder::available()) {
        std::printf("speech: no sound server with a null sink (or no parec); nothing measured\n");
        return 0;
    }

    prefModule::MySound = true;
    prefModule::PleaseFlag = true;
    const voice::Clip said[] = {voice::Clip::SndTwelve, voice::Clip::SndDollars, voice::Clip::SndThirty,
                                voice::Clip::SndFour,   voice::Clip::SndCents,   voice::Clip::SndPlease};
    int loadedBefore = 0;
    for (const voice::ClipInfo &info : voice::clipTable)
        loadedBefore += voice::soundLoadTried(info.clip) ? 1 : 0;
    QVector<QByteArray> clips;
    double clipsMs = 0;
    for (voice::Clip c : said) {
        clips.append(voice::sound(c) ? voice::sound(c)->pcm : QByteArray());
        clipsMs += voice::sound(c) ? voice::sound(c)->durationMs() : 0;
    }
    if (clips.contains(QByteArray())) {
        std::printf("speech: clips missing in %s; nothing measured\n", qPrintable(voice::resourcesFolder()));
        return 0;
    }
    // Where the first clip's sound begins within the clip (its padding).
    const auto *firstClip = reinterpret_cast<const qint16 *>(clips[0].constData());
    const double leadMs = speechcapture::firstSound(firstClip, clips[0].size() / 2) * 1000.0 / speechcapture::rate;

    QElapsedTimer clock;
    clock.start();
    speechcapture::Recorder recorder(sink);
    if (!recorder.start(&clock)) {
        std::printf("speech: parec did not start\n");
        return 0;
    }
    QTest::qWait(500);

    const auto speakRuns = [&](const char *label, QVector<Run> &results) {
        for (int r = 0; r <= runs; ++r) { // run 0 opens the audio output: reported apart
            // Long enough for the player to let the output go idle, as between orders.
            QTest::qWait(2000);
            // From a little before the call: the samples delivered so far may
            // lag the sound, and the first clip's quiet start can come out
            // before them.
            const qint64 from = std::max<qint64>(0, recorder.samples() - speechcapture::rate / 10);
            const double t0 = double(clock.nsecsElapsed()) / 1e6;
            const double c0 = cpuMs();
            const voice::OutputCounts before = voice::outputCounts();
            voice::SpeakPrice(1234);
            const voice::OutputCounts after = voice::outputCounts();
            const double c1 = cpuMs();
            const double t1 = double(clock.nsecsElapsed()) / 1e6;
            QTest::qWait(1200);

            Run run;
            run.underflows = after.underflows - before.underflows;
            run.silences = after.silencesBetweenClips - before.silencesBetweenClips;
            run.callMs = t1 - t0;
            run.cpuPercent = 100.0 * (c1 - c0) / std::max(1.0, t1 - t0);
            QVector<qint16> rec = recorder.pcm().mid(from);
            const qint64 on = speechcapture::firstSound(rec.constData(), rec.size());
            if (on >= 0)
                run.firstSoundMs = recorder.timeOfSample(from + on) - t0 - leadMs;
            const QVector<speechcapture::Found> found = speechcapture::findClips(rec, clips);
            for (int i = 0; i < found.size(); ++i) {
                run.detail += QStringLiteral(" %1/%2@%3")
                                  .arg(found[i].match, 0, 'f', 2)
                                  .arg(found[i].shape, 0, 'f', 2)
                                  .arg(found[i].gapMs, 0, 'f', 1);
                run.minMatch = std::min(run.minMatch, found[i].match);
                run.minShape = std::min(run.minShape, found[i].shape);
                if (i > 0) {
                    run.maxGapMs = std::max(run.maxGapMs, found[i].gapMs);
                    run.totalGapMs += found[i].gapMs;
                }
            }
            if (found.size() != clips.size())
                run.minMatch = run.minShape = -1;
            else if (found.last().startSample >= 0)
                run.returnAfterSoundMs =
                    t1 - recorder.timeOfSample(from + found.last().startSample + clips.last().size() / 2 - 1);
            if (r == 0) {
                std::printf("%s, first call (opens the audio output): first sound %.1f ms, "
                            "added gaps %.1f ms in all, returned %.1f ms after the sound, call %.0f ms\n",
                            label, run.firstSoundMs, run.totalGapMs, run.returnAfterSoundMs, run.callMs);
                continue;
            }
            results.append(run);
            std::printf("%s run %d: first sound %.1f ms, largest added gap %.1f ms, added gaps %.1f ms in all, "
                        "clips matched >= %.3f (waveform) %.3f (loudness), returned %.1f ms after the sound, "
                        "call %.0f ms, underflows %llu, silences fed between clips %llu\n"
                        "   clips (waveform/loudness match@gap ms):%s\n",
                        label, r, run.firstSoundMs, run.maxGapMs, run.totalGapMs, run.minMatch, run.minShape,
                        run.returnAfterSoundMs, run.callMs, static_cast<unsigned long long>(run.underflows),
                        static_cast<unsigned long long>(run.silences), qPrintable(run.detail));
        }
    };
    QVector<Run> results, loaded;
    speakRuns("idle", results);
    {
        // Both cores kept busy by other programs at normal priority, as on a
        // family computer that is doing something else.
        std::vector<std::unique_ptr<QProcess>> loops;
        for (int i = 0; i < 2; ++i) {
            loops.push_back(std::make_unique<QProcess>());
            loops.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            loops.back()->waitForStarted();
        }
        speakRuns("loaded", loaded);
        for (auto &p : loops) {
            p->kill();
            p->waitForFinished();
        }
    }

    // Two clips by two calls, as a handler that is not one sentence says
    // them: the second call starts once the first clip has been heard.
    QVector<double> apart;
    const QVector<QByteArray> pair{voice::sound(voice::Clip::SndOK)->pcm, voice::sound(voice::Clip::SndFries)->pcm};
    for (int r = 0; r < std::min(runs, 7); ++r) {
        QTest::qWait(1500);
        const qint64 from = recorder.samples();
        voice::playAndWait(voice::Clip::SndOK);
        voice::playAndWait(voice::Clip::SndFries);
        QTest::qWait(1200);
        const QVector<speechcapture::Found> found = speechcapture::findClips(recorder.pcm().mid(from), pair);
        if (found.size() == 2 && found[1].startSample >= 0)
            apart.append(found[1].gapMs);
    }

    // CPU of the program alone: the recorder's reading is work of this
    // process too, so it is stopped first.
    recorder.stop();
    QVector<double> cpu;
    for (int r = 0; r < std::min(runs, 7); ++r) {
        QTest::qWait(2000);
        const double t0 = double(clock.nsecsElapsed()) / 1e6;
        const double c0 = cpuMs();
        voice::SpeakPrice(1234);
        const double c1 = cpuMs();
        const double t1 = double(clock.nsecsElapsed()) / 1e6;
        cpu.append(100.0 * (c1 - c0) / std::max(1.0, t1 - t0));
        std::printf("run %d without recorder: CPU %.1f %% of a core over %.0f ms\n", r + 1, cpu.last(), t1 - t0);
    }

    // Idle: the output should have been let go; the program should use no CPU.
    QTest::qWait(1500);
    const double i0 = cpuMs();
    QElapsedTimer idle;
    idle.start();
    {
        // Not QTest::qWait: it wakes every 10 ms and would be measured itself.
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double idleCpu = 100.0 * (cpuMs() - i0) / double(idle.elapsed());

    // Stutter: the largest silence added between two clips of a sentence in
    // any run, and the runs in which a clip was not found whole in the
    // recording. The longest call beyond the clips' own length does not
    // depend on the recording: it holds the start and the return (some
    // 20 ms when nothing was added) and any silence added.
    const auto stutter = [clipsMs](const char *label, const QVector<Run> &rs) {
        double largest = 0, longest = 0;
        int lost = 0, underflowRuns = 0, silenceRuns = 0;
        quint64 underflows = 0;
        for (const Run &r : rs) {
            longest = std::max(longest, r.callMs - clipsMs);
            underflows += r.underflows;
            underflowRuns += r.underflows > 0 ? 1 : 0;
            silenceRuns += r.silences > 0 ? 1 : 0;
            if (r.minMatch < 0.85) // as the real-sound test judges a clip whole
                ++lost;
            else
                largest = std::max(largest, r.maxGapMs);
        }
        std::printf("  %-7s %2d runs: largest added gap %.1f ms, runs that lost a clip: %d, "
                    "longest call beyond the clips: %.0f ms,\n"
                    "          underflows %llu (in %d runs), runs with silence fed between clips: %d\n",
                    label, int(rs.size()), largest, lost, longest, static_cast<unsigned long long>(underflows),
                    underflowRuns, silenceRuns);
    };

    QVector<double> first, gap, after;
    int whole = 0;
    for (const Run &r : results) {
        if (r.minMatch < 0)
            continue; // a clip not found: no gap or end to measure
        ++whole;
        first.append(r.firstSoundMs);
        gap.append(r.maxGapMs);
        after.append(r.returnAfterSoundMs);
    }
    if (after.isEmpty())
        after.append(-1);
    std::printf("\n$12.34 with \"please\" (%d clips, %.0f ms of clips), median of the %d of %d runs with every "
                "clip found:\n",
                int(clips.size()), clipsMs, whole, int(results.size()));
    std::printf("  added gap between clips (largest):  %.1f ms   (target <= 10 ms)\n", median(gap));
    std::printf("  call to first sound:               %.1f ms   (target <= 50 ms)\n", median(first));
    std::printf("  end of the sound to the return:    %.1f ms (%.1f … %.1f)   (target 0 … 30 ms)\n", median(after),
                *std::min_element(after.begin(), after.end()), *std::max_element(after.begin(), after.end()));
    std::printf("  gap between two separate calls:    %.1f ms   (\"OK\" then \"fries\", no sentence)\n", median(apart));
    std::printf("  CPU while speaking:                %.1f %% of one core   (target < 3 %%)\n", median(cpu));
    std::printf("  CPU idle afterwards (3 s):         %.2f %% of one core\n", idleCpu);
    std::printf("  clips loaded before the first call: %d\n", loadedBefore);
    std::printf("\nStutter over every run (target: 0 ms added, no clip lost):\n");
    stutter("idle", results);
    stutter("loaded", loaded);
    return 0;
}
