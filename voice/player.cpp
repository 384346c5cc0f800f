#include "voice/player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>

namespace voice {

namespace {

// How long past a clip's own length a wait goes on before the output is
// given up as stuck.
constexpr int giveUpMarginMs = 900;
// How long the quitting program waits for the audio thread to let go of the
// output.
constexpr int exitWaitMs = 400;
// The output's played time is an estimate that runs a few milliseconds
// ahead now and then; a clip counts as heard this much after its end, so a
// wait never ends while its last samples are still coming out.
constexpr qint64 heardMarginUs = 15000;

qint64 bytesToUSecs(qint64 bytes)
{
    return bytes / 2 * 1000000 / Sound::sampleRate;
}

// The stream the audio output pulls from. It hands out the queued clips back
// to back and silence only when nothing is queued, so the output never runs
// dry in the middle of a sentence (a stream that runs dry loses the first
// milliseconds of the next clip). Opened Unbuffered: a buffered device lets
// Qt read 16 KiB ahead, which would put a third of a second of silence
// between clips. Lives on the audio thread.
class ClipStream : public QIODevice
{
public:
    using QIODevice::QIODevice;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + 4096; }

    void enqueue(const QByteArray &pcm, quint64 id) { m_queue.push_back({pcm, id}); }
    // Drops whatever is still queued (a wait that gave up).
    void discardQueued()
    {
        m_queue.clear();
        m_offset = 0;
    }
    bool hasQueued() const { return !m_queue.empty(); }

    // Called when a clip's last byte has been handed to the output, with the
    // stream position just after it. Positions are 64-bit: a long session
    // easily passes 2 GiB of samples.
    std::function<void(quint64 id, qint64 end)> clipTaken;
    // Called on the first read: the output is really pulling.
    std::function<void()> firstPull;

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        maxlen &= ~qint64(1); // whole 16-bit frames only
        if (maxlen <= 0)
            return 0;
        if (firstPull) {
            auto f = std::move(firstPull);
            firstPull = nullptr;
            f();
        }
        if (m_queue.empty()) {
            // Nothing to say: keep the stream alive with a short stretch of
            // silence, short so that a clip queued now starts soon.
            const qint64 n = std::min<qint64>(maxlen, Sound::sampleRate * 2 / 50); // 20 ms
            std::memset(data, 0, size_t(n));
            m_handed += n;
            return n;
        }
        qint64 written = 0;
        while (written < maxlen && !m_queue.empty()) {
            const QByteArray &front = m_queue.front().pcm;
            const qint64 n = std::min<qint64>(maxlen - written, front.size() - m_offset);
            std::memcpy(data + written, front.constData() + m_offset, size_t(n));
            written += n;
            m_offset += n;
            if (m_offset == front.size()) {
                const quint64 id = m_queue.front().id;
                m_queue.pop_front();
                m_offset = 0;
                if (clipTaken)
                    clipTaken(id, m_handed + written);
            }
        }
        m_handed += written;
        return written;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Queued {
        QByteArray pcm;
        quint64 id;
    };
    std::deque<Queued> m_queue;
    qint64 m_offset = 0; // into m_queue.front()
    qint64 m_handed = 0; // every byte handed to the output, silence included
};

// Everything that talks to the sound stack, on the audio thread: choosing the
// device, the QAudioSink from creation to destruction, and its stream. Any of
// these may block for a long time (or for good) on a sound server that
// accepts the connection but never answers; only this thread then waits.
// It reports back by id: a clip taken by the output, a clip heard, a clip
// that could not be played, and whether the output works.
class AudioWorker : public QObject
{
    Q_OBJECT
public:
    explicit AudioWorker(std::atomic<quint64> &cancelledUpTo) : m_cancelledUpTo(cancelledUpTo)
    {
        m_heardTimer.setSingleShot(true);
        m_heardTimer.setTimerType(Qt::PreciseTimer);
        connect(&m_heardTimer, &QTimer::timeout, this, &AudioWorker::checkHeard);
        m_idle.setSingleShot(true);
        m_idle.setInterval(idleReleaseMs);
        connect(&m_idle, &QTimer::timeout, this, [this] {
            if (m_stream && !m_stream->hasQueued() && m_pending.empty())
                dropOutput();
        });
    }

    void play(const QByteArray &pcm, quint64 id, quint64 generation)
    {
        if (id <= m_cancelledUpTo.load())
            return;
        m_idle.stop();
        if (!ensureOutput(generation)) {
            emit failed(id);
            return;
        }
        // Opening the output may have taken long enough for the wait to have
        // given up on this clip meanwhile.
        if (id <= m_cancelledUpTo.load())
            return;
        m_stream->enqueue(pcm, id);
        m_lastQueued = id;
    }

    // The waiting side gave up: whatever was queued is not wanted any more,
    // and the output is not trusted. The next clip (or probe) opens a new one.
    void giveUp() { dropOutput(); }

    // Opens an output only to learn whether it works again.
    void probe(quint64 generation)
    {
        if (!ensureOutput(generation)) {
            emit outputState(false, generation);
            return;
        }
        if (!m_stream->hasQueued() && m_pending.empty())
            m_idle.start();
    }

    void shutdown()
    {
        dropOutput();
        m_heardTimer.stop();
        m_idle.stop();
        QThread::currentThread()->quit();
    }

signals:
    void taken(quint64 id);
    void heard(quint64 id);
    void failed(quint64 id);
    void outputState(bool working, quint64 generation);

private:
    // Feeding silence costs a little CPU all the time; an idle game should
    // cost none, so the output is let go after a second with nothing to say
    // and opened afresh for the next clip. (Measured: a suspended and resumed
    // output starts sounding ~100 ms late and a restarted one now and then
    // failed to pull; a new one sounds ~20 ms after the call, and follows a
    // change of the default output device as well.)
    static constexpr int idleReleaseMs = 1000;

    bool ensureOutput(quint64 generation)
    {
        if (m_sink && m_sink->state() != QAudio::StoppedState)
            return true;
        dropOutput();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false; // no audio output at all: every clip is skipped at once
        QAudioFormat format;
        format.setSampleRate(Sound::sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return false;
        m_sink = new QAudioSink(device, format, this);
        m_stream = new ClipStream(m_sink);
        m_stream->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        m_stream->clipTaken = [this](quint64 id, qint64 end) { clipTaken(id, end); };
        m_stream->firstPull = [this, generation] { emit outputState(true, generation); };
        const quint64 serial = ++m_outputSerial;
        connect(m_sink, &QAudioSink::stateChanged, this, [this, serial](QAudio::State st) {
            // The server went away: drop the output, so that the clips still
            // waiting are reported instead of waited for. Not from inside the
            // sink's own signal, which the sink goes on to use.
            if (st == QAudio::StoppedState && m_sink->error() != QAudio::NoError)
                QMetaObject::invokeMethod(
                    this,
                    [this, serial] {
                        if (m_sink && serial == m_outputSerial)
                            lost();
                    },
                    Qt::QueuedConnection);
        });
        m_sink->start(m_stream);
        if (m_sink->state() == QAudio::StoppedState) {
            dropOutput();
            return false;
        }
        return true;
    }

    void clipTaken(quint64 id, qint64 end)
    {
        m_pending.push_back({id, bytesToUSecs(end) + heardMarginUs});
        emit taken(id);
        if (!m_heardTimer.isActive()) {
            m_lastPlayed = -1;
            m_heardTimer.start(0);
        }
    }

    // A clip has been heard once the output's played time has passed the
    // clip's end in the stream. Checked again just when that is due, so the
    // wait ends within a few milliseconds of the sound and costs no polling.
    void checkHeard()
    {
        if (!m_sink || m_pending.empty())
            return;
        const qint64 played = m_sink->processedUSecs();
        if (played != m_lastPlayed) {
            m_lastPlayed = played;
            m_sincePlayed.start();
        } else if (m_sincePlayed.elapsed() > stallMs) {
            // The output took the clip and then stopped playing (a server
            // that froze): not worth polling any longer.
            lost();
            return;
        }
        while (!m_pending.empty() && m_pending.front().second <= played) {
            const quint64 id = m_pending.front().first;
            m_pending.pop_front();
            emit heard(id);
        }
        if (!m_pending.empty()) {
            const qint64 dueMs = (m_pending.front().second - played) / 1000;
            m_heardTimer.start(int(std::clamp<qint64>(dueMs, 1, 20)));
        } else if (!m_stream->hasQueued()) {
            m_idle.start();
        }
    }

    void lost()
    {
        const bool waited = !m_pending.empty() || (m_stream && m_stream->hasQueued());
        dropOutput();
        if (waited)
            emit failed(m_lastQueued);
    }

    void dropOutput()
    {
        m_heardTimer.stop();
        m_idle.stop();
        m_pending.clear();
        if (m_sink) {
            m_sink->disconnect(this);
            m_stream->clipTaken = nullptr;
            m_stream->firstPull = nullptr;
            m_sink->stop();
            delete m_sink; // and the stream, its child
        }
        m_sink = nullptr;
        m_stream = nullptr;
    }

    // An output whose played time stands still this long is stuck.
    static constexpr int stallMs = 2000;

    std::atomic<quint64> &m_cancelledUpTo;
    quint64 m_lastQueued = 0;
    quint64 m_outputSerial = 0;
    qint64 m_lastPlayed = -1;
    QElapsedTimer m_sincePlayed;
    QAudioSink *m_sink = nullptr;
    ClipStream *m_stream = nullptr;                   // child of m_sink
    std::deque<std::pair<quint64, qint64>> m_pending; // taken, not yet heard: id, end (µs)
    // Children, so that they move to the audio thread with the worker.
    QTimer m_heardTimer{this};
    QTimer m_idle{this};
};

// The real player, on the GUI thread. It hands clips to the audio thread and
// waits in a nested event loop (repaints and timers go on; presses wait
// until the handler returns, so one handler's clips never overlap another's)
// until the clip has been heard, the output failed, or the clip's length and
// a margin have passed. Only clip bytes and the output's state cross over.
class AudioPlayer : public QObject, public SoundPlayer
{
    Q_OBJECT
public:
    void playAndWait(Clip clip) override
    {
        const Sound *s = sound(clip);
        if (!s || !startThread())
            return;
        if (m_down) {
            // The output did not answer last time: go on silently, and let
            // the audio thread find out (once) whether it works again.
            if (!m_probing) {
                m_probing = true;
                const quint64 gen = m_generation;
                QMetaObject::invokeMethod(m_worker, [w = m_worker, gen] { w->probe(gen); });
            }
            return;
        }
        const quint64 id = ++m_lastId;
        const quint64 gen = m_generation;
        QMetaObject::invokeMethod(m_worker, [w = m_worker, pcm = s->pcm, id, gen] { w->play(pcm, id, gen); });
        if (m_sentenceDepth > 0) {
            // Chained: return once the clip before this one has been taken
            // whole by the output. This clip is then already queued behind
            // it, so the stream never runs dry between them (handing the
            // next clip over only after the previous one was taken let the
            // output pull silence first now and then). The sentence's end
            // waits for the last clip to be heard.
            const quint64 previous = m_sentenceLast;
            const qint64 previousMs = m_sentenceLastMs;
            m_sentenceLast = id;
            m_sentenceLastMs = s->durationMs();
            if (previous != 0)
                waitFor([this, previous] { return m_takenUpTo >= previous; }, previousMs + giveUpMarginMs, previous);
        } else {
            waitFor([this, id] { return m_heardUpTo >= id; }, s->durationMs() + giveUpMarginMs, id);
        }
    }

    void beginSentence() override
    {
        if (m_sentenceDepth++ == 0)
            m_sentenceLast = 0;
    }

    void endSentence() override
    {
        if (--m_sentenceDepth > 0 || m_sentenceLast == 0)
            return;
        const quint64 id = m_sentenceLast;
        m_sentenceLast = 0;
        // The last clip may have only just started.
        if (!m_down && m_heardUpTo < id)
            waitFor([this, id] { return m_heardUpTo >= id; }, m_sentenceLastMs + giveUpMarginMs, id);
    }

    // Lets go of the audio thread as the program ends (the quit, or the
    // application object's end in programs without an event loop). A thread
    // that does not come back from the sound stack within exitWaitMs is not
    // waited for: the process ends there, with status 0 as the quit gives.
    static void shutdown()
    {
        AudioPlayer *p = s_instance;
        if (!p)
            return;
        p->m_shutDown = true;
        if (!p->m_thread)
            return;
        QThread *thread = p->m_thread;
        AudioWorker *worker = p->m_worker;
        p->m_thread = nullptr;
        p->m_worker = nullptr;
        QMetaObject::invokeMethod(worker, [worker] { worker->shutdown(); });
        if (thread->wait(QDeadlineTimer(exitWaitMs))) {
            delete worker;
            delete thread;
            return;
        }
        // The thread sits inside the sound stack, waiting for a server that
        // does not answer. Leaving it there is not enough: the sound
        // library's own teardown then aborts on the lock the thread still
        // holds (measured). The preferences were saved before the quit and
        // nothing else is left to do, so the process ends here.
        std::fflush(nullptr);
        std::_Exit(0);
    }

    static AudioPlayer *s_instance;

signals:
    void changed();

private:
    bool startThread()
    {
        if (m_thread)
            return true;
        QCoreApplication *app = QCoreApplication::instance();
        if (!app || m_shutDown)
            return false;
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("zingaroo audio"));
        m_worker = new AudioWorker(m_cancelledUpTo);
        m_worker->moveToThread(m_thread);
        connect(m_worker, &AudioWorker::taken, this, [this](quint64 id) {
            m_takenUpTo = std::max(m_takenUpTo, id);
            emit changed();
        });
        connect(m_worker, &AudioWorker::heard, this, [this](quint64 id) {
            m_takenUpTo = std::max(m_takenUpTo, id);
            m_heardUpTo = std::max(m_heardUpTo, id);
            emit changed();
        });
        connect(m_worker, &AudioWorker::failed, this, [this](quint64 id) {
            if (id > m_cancelledUpTo.load())
                goDown();
        });
        connect(m_worker, &AudioWorker::outputState, this, [this](bool working, quint64 gen) {
            if (gen != m_generation)
                return; // about an output given up since
            m_probing = false;
            if (working)
                m_down = false;
            else if (!m_down)
                goDown();
        });
        // The program's own quit comes first; the post routine covers
        // programs that end without an event loop (tests).
        connect(app, &QCoreApplication::aboutToQuit, this, &AudioPlayer::shutdown);
        qAddPostRoutine(&AudioPlayer::shutdown);
        m_thread->start();
        return true;
    }

    // Waits until done() or until ms have passed. An output that has not
    // even taken clip id by then is stuck and given up; one that took it and
    // is slow to play it out only ends the wait.
    void waitFor(const std::function<bool()> &done, qint64 ms, quint64 id)
    {
        if (done())
            return;
        QEventLoop loop;
        bool timedOut = false;
        connect(this, &AudioPlayer::changed, &loop, [&] {
            if (done() || m_down)
                loop.quit();
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        connect(&deadline, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        deadline.start(int(ms));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (timedOut && !done() && !m_down && m_takenUpTo < id)
            goDown();
    }

    // The output is not answering: later clips return at once until the
    // audio thread reports it working again.
    void goDown()
    {
        m_down = true;
        m_probing = false;
        ++m_generation;
        m_cancelledUpTo.store(std::max(m_cancelledUpTo.load(), m_lastId));
        if (m_worker)
            QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->giveUp(); });
        emit changed();
    }

    QThread *m_thread = nullptr; // never deleted while it may be stuck
    AudioWorker *m_worker = nullptr;
    std::atomic<quint64> m_cancelledUpTo{0};
    quint64 m_lastId = 0;
    quint64 m_takenUpTo = 0;
    quint64 m_heardUpTo = 0;
    quint64 m_generation = 1;
    bool m_down = false;
    bool m_probing = false;
    bool m_shutDown = false;
    int m_sentenceDepth = 0;
    quint64 m_sentenceLast = 0;  // the sentence's latest clip, 0 before its first
    qint64 m_sentenceLastMs = 0; // and its length
};

AudioPlayer *AudioPlayer::s_instance = nullptr;

SoundPlayer *installed = nullptr;

} // namespace

SoundPlayer &player()
{
    if (installed)
        return *installed;
    // Made on first use, so start-up opens neither the audio output nor a clip.
    if (!AudioPlayer::s_instance)
        AudioPlayer::s_instance = new AudioPlayer; // never destroyed: outlives the application object
    return *AudioPlayer::s_instance;
}

void setPlayer(SoundPlayer *p)
{
    installed = p;
}

} // namespace voice

#include "player.moc"
