// The clip store (lazy loading, the Resources folder rule, the WAV reader) and
// the real player when there is no audio output at all.
#include "support/testmain.h"
#include "voice/player.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {

// Writes the low `bytes` bytes of v, least significant first, as RIFF fields are stored;
// le(0x1234, 2) gives 0x34 then 0x12, and any higher bits are dropped.
QByteArray le(quint32 v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
    return b;
}

// A RIFF chunk is its 4-byte id, the 32-bit body length and the body. A body of odd length gets
// one zero pad byte that the length does not count, so "INFOabc" is stored with length 7 but takes
// 8 bytes, and the next chunk starts on an even offset.
QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray c = QByteArray(id, 4) + le(quint32(body.size()), 4) + body;
    if (body.size() & 1)
        c.append('\0');
    return c;
}

// Builds the 16 bytes of a fmt chunk: tag, channels, rate, bytes per second and block align, then
// bits. For stereo 16-bit at 16000 Hz, align is 2*16/8 = 4 and the byte rate is 64000.
QByteArray fmtBody(int tag, int channels, int rate, int bits)
{
    const int align = channels * bits / 8;
    return le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) + le(bits, 2);
}

QByteArray riff(const QByteArray &chunks)
{
    // The RIFF size counts the "WAVE" tag as well as the chunks, hence the 4 added.
    return "RIFF" + le(quint32(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// Samples as the store keeps them.
QByteArray int16(std::initializer_list<int> samples)
{
    // Each value goes through qint16 and then quint16, so a negative sample keeps its
    // two's-complement bits: -1000 becomes 0xFC18, stored as 0x18 then 0xFC.
    QByteArray b;
    for (int s : samples)
        b += le(quint16(qint16(s)), 2);
    return b;
}

QString builtResources()
{
    // The folder rule checked at 151: Resources beside the directory that holds the test binary,
    // with ".." resolved by cleanPath.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
}

// "SndOK" -> "<built Resources>/SndOK.wav"
QString builtClip(const char *name)
{
    return builtResources() + u'/' + QLatin1String(name) + QStringLiteral(".wav");
}

QString wavName(const char *name)
{
    return QLatin1String(name) + QStringLiteral(".wav");
}

} // namespace

class TestPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No sound server can be reached from here: the real player must find
        // no audio output.
        qputenv("PULSE_SERVER", "unix:/nonexistent/zingaroo-no-server");
        // The unreachable server is named before this call, so any audio output the player looks
        // for afterwards finds nothing to connect to.
        voice::setPlayer(nullptr);
    }
    // An empty folder puts the store back on the folder rule (see 150-151), so one test's
    // temporary folder never reaches the next.
    void cleanup() { voice::setResourcesFolder(QString()); }

    void decodeWav_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("pcm");

        // Samples from silence to both extremes, so a row that loses the sign or swaps the bytes
        // fails the comparison.
        const QByteArray mono = int16({0, 1000, -1000, 32767, -32768});
        QTest::newRow("plain 44-byte header")
            << riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("data", mono)) << true << mono;
        QTest::newRow("other chunks first, odd one padded")
            << riff(chunk("LIST", "INFOabc") + chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("fact", le(5, 4))
                    + chunk("data", mono))
            << true << mono;
        QTest::newRow("chunks after the data")
            << riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("data", mono) + chunk("LIST", "INFO")) << true
            << mono;
        // The two channels of each frame are averaged: (100+300)/2 = 200 and (-200-400)/2 = -300.
        QTest::newRow("stereo mixed down")
            << riff(chunk("fmt ", fmtBody(1, 2, 16000, 16)) + chunk("data", int16({100, 300, -200, -400}))) << true
            << int16({200, -300});
        // 8-bit samples are unsigned around 0x80, so 0x80 gives 0, 0xff gives 127*256 and 0x00
        // gives -128*256 once widened to 16 bits.
        QTest::newRow("8-bit") << riff(chunk("fmt ", fmtBody(1, 1, 16000, 8))
                                       + chunk("data", QByteArray("\x80\xff\x00", 3)))
                               << true << int16({0, 127 * 256, -128 * 256});
        QByteArray ext =
            fmtBody(0xFFFE, 1, 16000, 16) + le(22, 2) + le(16, 2) + le(4, 4) + le(1, 2) + QByteArray(14, '\0');
        QTest::newRow("extensible PCM") << riff(chunk("fmt ", ext) + chunk("data", mono)) << true << mono;
        // The data chunk declares 100 bytes but holds only 4, so decoding keeps the two samples
        // that are there instead of failing.
        QTest::newRow("data cut short keeps what is there")
            << riff(chunk("fmt ", fmtBody(1, 1, 16000, 16))).append("data").append(le(100, 4)).append(int16({5, 6}))
            << true << int16({5, 6});
        // 8000 Hz is brought to the store's rate by putting a midpoint after each sample and
        // repeating the last one: {0, 1000} becomes {0, 500, 1000, 1000}.
        QTest::newRow("8000 Hz doubled") << riff(chunk("fmt ", fmtBody(1, 1, 8000, 16))
                                                 + chunk("data", int16({0, 1000})))
                                         << true << int16({0, 500, 1000, 1000});

        QTest::newRow("float") << riff(chunk("fmt ", fmtBody(3, 1, 16000, 32)) + chunk("data", mono)) << false
                               << QByteArray();
        QTest::newRow("24-bit") << riff(chunk("fmt ", fmtBody(1, 1, 16000, 24)) + chunk("data", mono)) << false
                                << QByteArray();
        QTest::newRow("no channels") << riff(chunk("fmt ", fmtBody(1, 0, 16000, 16)) + chunk("data", mono)) << false
                                     << QByteArray();
        QTest::newRow("no data chunk") << riff(chunk("fmt ", fmtBody(1, 1, 16000, 16))) << false << QByteArray();
        QTest::newRow("data before fmt") << riff(chunk("data", mono) + chunk("fmt ", fmtBody(1, 1, 16000, 16))) << false
                                         << QByteArray();
        QTest::newRow("fmt too short") << riff(chunk("fmt ", le(1, 2)) + chunk("data", mono)) << false << QByteArray();
        // A chunk that declares far more bytes than the file holds must be refused; skipping past
        // its stated end would point outside the buffer.
        QTest::newRow("huge chunk length")
            << riff(QByteArray("LIST") + le(0xFFFFFFF0u, 4) + "x") << false << QByteArray();
        QTest::newRow("not a WAV") << QByteArray("ID3\x03 not a wave file at all") << false << QByteArray();
        QTest::newRow("empty") << QByteArray() << false << QByteArray();
    }
    void decodeWav()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, ok);
        QFETCH(QByteArray, pcm);
        // A fresh Sound for each row; its pcm is compared only when decoding is expected to
        // succeed.
        voice::Sound s;
        QCOMPARE(voice::decodeWav(file, s), ok);
        if (ok)
            QCOMPARE(s.pcm, pcm);
    }

    // The shipped clips, found by the folder rule: every one readable, in the
    // player's format, about equally loud and evenly padded so a sentence
    // sounds even.
    void shippedClipsByFolderRule()
    {
        voice::setResourcesFolder(QString());
        QCOMPARE(voice::resourcesFolder(), builtResources());
        for (const voice::ClipInfo &info : voice::clipTable) {
            const voice::Sound *s = voice::sound(info.clip);
            QVERIFY2(s, info.name);
            // Every clip must last between 200 ms and 3 s; sound() returned a clip, so pcm holds
            // at least one sample and n below is not zero.
            QVERIFY2(s->durationMs() > 200 && s->durationMs() < 3000, info.name);
            const auto *p = reinterpret_cast<const qint16 *>(s->pcm.constData());
            const qint64 n = s->pcm.size() / 2;
            double sum = 0;
            for (qint64 i = 0; i < n; ++i)
                sum += double(p[i]) * p[i];
            // Loudness as RMS relative to full scale: an RMS of 3277 gives 20*log10(0.1) = -20
            // dBFS, inside the accepted -21 to -16.
            const double rmsDb = 20 * std::log10(std::sqrt(sum / n) / 32768);
            QVERIFY2(rmsDb > -21 && rmsDb < -16,
                     qPrintable(QStringLiteral("%1: %2 dBFS").arg(QLatin1String(info.name)).arg(rmsDb)));
            // Lead and tail, counted 40 dB below the peak, even from clip to
            // clip: a click or dead air before a word sounds like a pause in
            // the sentence.
            int peak = 0;
            for (qint64 i = 0; i < n; ++i)
                peak = std::max(peak, std::abs(int(p[i])));
            // 40 dB below the peak is a hundredth of it: with a peak of 20000 the edge is 200, and
            // quieter samples count as lead or tail.
            const double edge = peak * std::pow(10.0, -40.0 / 20);
            qint64 first = 0, last = n - 1;
            while (first < n && std::abs(int(p[first])) <= edge)
                ++first;
            // The scan stops at sample 0, so a clip with nothing above the edge still leaves last
            // inside the buffer.
            while (last > 0 && std::abs(int(p[last])) <= edge)
                --last;
            // A sample count over the rate gives milliseconds; both lead and tail must come to
            // 20-40 ms.
            const double leadMs = first * 1000.0 / voice::Sound::sampleRate;
            const double tailMs = (n - 1 - last) * 1000.0 / voice::Sound::sampleRate;
            QVERIFY2(leadMs >= 20 && leadMs <= 40 && tailMs >= 20 && tailMs <= 40,
                     qPrintable(QStringLiteral("%1: lead %2 ms, tail %3 ms")
                                    .arg(QLatin1String(info.name))
                                    .arg(leadMs)
                                    .arg(tailMs)));
        }
    }

    void loadsOnceOnFirstUseAndNeverRetries()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(builtClip("SndOK"), dir.filePath(wavName("SndOK"))));
        QVERIFY(QFile::copy(builtClip("SndFries"), dir.filePath(wavName("SndFries"))));
        voice::setResourcesFolder(dir.path());
        // The previous test loaded every clip, yet none counts as tried here: setting a folder
        // evidently starts the store over.
        for (const voice::ClipInfo &info : voice::clipTable)
            QVERIFY2(!voice::soundLoadTried(info.clip), info.name);

        const voice::Sound *ok = voice::sound(voice::Clip::SndOK);
        QVERIFY(ok);
        QVERIFY(voice::soundLoadTried(voice::Clip::SndOK));
        // Loading is per clip; asking for SndOK leaves SndFries untouched.
        QVERIFY(!voice::soundLoadTried(voice::Clip::SndFries));

        // Kept: the file is not read again.
        QVERIFY(QFile::remove(dir.filePath(wavName("SndOK"))));
        // The same pointer comes back after the file has been removed, so the first decode is kept
        // and the disk is not read again.
        QCOMPARE(voice::sound(voice::Clip::SndOK), ok);

        // Missing: empty for the rest of the run, even once the file appears.
        QVERIFY(!voice::sound(voice::Clip::SndPlease));
        QVERIFY(QFile::copy(builtClip("SndPlease"), dir.filePath(wavName("SndPlease"))));
        // The file now exists, but the failed first load is remembered.
        QVERIFY(!voice::sound(voice::Clip::SndPlease));

        // Unreadable: empty as well.
        QFile junk(dir.filePath(wavName("SndOrder")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 20 bytes: a RIFF header, then a chunk named "junk" whose length field holds more "junk"
        // bytes; there is no fmt or data chunk, so decoding fails as in the rows above.
        junk.write("RIFF\x10\0\0\0WAVEjunkjunk", 20);
        junk.close();
        QVERIFY(!voice::sound(voice::Clip::SndOrder));
    }

    void missingFolderLeavesClipsEmpty()
    {
        // A folder that does not exist still marks the clip as tried, so it is not looked for
        // again on every use.
        voice::setResourcesFolder(QStringLiteral("/nonexistent/zingaroo/Resources"));
        QVERIFY(!voice::sound(voice::Clip::SndOne));
        QVERIFY(voice::soundLoadTried(voice::Clip::SndOne));
    }

    // With no audio output the real player skips every clip at once (a wait
    // here would be the game hanging), present, missing or unreadable alike.
    void noAudioOutputReturnsAtOnce()
    {
        QTemporaryDir dir;
        for (const voice::ClipInfo &info : voice::clipTable)
            if (info.clip != voice::Clip::SndPlease)
                QFile::copy(builtClip(info.name), dir.filePath(wavName(info.name)));
        voice::setResourcesFolder(dir.path());
        qint64 clipsMs = 0;
        QElapsedTimer t;
        t.start();
        for (const voice::ClipInfo &info : voice::clipTable) {
            voice::playAndWait(info.clip);
            // Only loaded clips add to clipsMs, so the bound below is half of the sound that could
            // have been waited on.
            if (const voice::Sound *s = voice::sound(info.clip))
                clipsMs += s->durationMs();
        }
        // Returning at all is the point; far less than the clips' own length
        // shows none of them was waited for.
        QVERIFY2(t.elapsed() < clipsMs / 2,
                 qPrintable(QStringLiteral("%1 ms for %2 ms of clips").arg(t.elapsed()).arg(clipsMs)));
    }
};

ZINGAROO_TEST_MAIN(TestPlayer)
#include "tst_player.moc"
