#include "voice/player.h"

#include "voice/pulseoutput.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <stdlib.h> // on_exit
#include <vector>

namespace voice {

namespace {

// How long past a clip's own length a wait goes on before the output is
// given up as stuck.
constexpr int giveUpMarginMs = 900;
// A wait's timer this much past its time was not run because the game
// itself stood still.
constexpr qint64 lateMs = 500;
// The audio thread gives an output whose sound stopped up at
// soundAwayLimitMs; a wait for it goes on this much longer, so that it ends
// by that rather than by its own bound.
constexpr qint64 awaySlackMs = 300;
// How long the quitting program waits for the audio thread to let go of the
// output.
constexpr int exitWaitMs = 400;
// The stream's playback position is an estimate between the server's
// reports; a clip counts as heard this much after its end, so a
// wait never ends while its last samples are still coming out. PulseAudio's
// estimate is close; PipeWire's was seen up to 22 ms ahead of the sound, and
// waiting that much longer everywhere made every call return some 45 ms after
// the sound had ended.
constexpr qint64 heardMarginUs = 15000;
constexpr qint64 heardMarginAheadUs = 40000;

// The waits for the voice on the GUI thread. While one runs, presses are
// held back here rather than in the window system: an event loop that
// excludes user input keeps the quit key and the close box waiting too (3.8 s
// for a long change sentence). Held presses go to their windows, in order,
// once no wait runs any more: the handler that spoke has returned.
class SpeechWaits : public QObject
{
public:
    void run(QEventLoop &loop)
    {
        if (m_hushed)
            return;
        if (m_loops.empty())
            QCoreApplication::instance()->installEventFilter(this);
        m_loops.push_back(&loop);
        loop.exec();
        m_loops.erase(std::find(m_loops.begin(), m_loops.end(), &loop));
        if (m_loops.empty()) {
            QCoreApplication::instance()->removeEventFilter(this);
            scheduleRelease();
        }
    }

    void hush()
    {
        if (m_loops.empty())
            return;
        m_hushed = true;
        for (QEventLoop *loop : m_loops)
            loop->quit();
        // What was pressed before the quit still counts (the change counted
        // and OK pressed just before Ctrl+Q is a customer served): handled
        // now, with the voice silent, before the program saves and ends.
        m_flushing = true;
        while (sendOldestHeld()) {}
        m_flushing = false;
        scheduleRelease();
    }

    bool hushed() const { return m_hushed; }

    std::function<bool(QObject *, QEvent *)> passes;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (m_loops.empty() || m_flushing || !heldBack(event->type()) || (passes && passes(receiver, event)))
            return false;
        // A move on its own only changes a hover; after a held press it
        // belongs to it (a drag) and keeps its place.
        if (event->type() == QEvent::MouseMove && m_held.empty())
            return false;
        m_held.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

private:
    static bool heldBack(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
        }
    }

    // From the event loop, not from the end of the wait: the handler may
    // speak again right away, and its next wait holds the presses on.
    void scheduleRelease()
    {
        QTimer::singleShot(0, this, [this] { release(); });
    }

    void release()
    {
        if (!m_loops.empty() || m_releasing)
            return; // the end of the running wait comes back here
        m_hushed = false;
        m_releasing = true;
        // A held press may start a handler that speaks: what is pressed
        // meanwhile is held behind the presses still waiting here.
        while (m_loops.empty() && sendOldestHeld()) {}
        m_releasing = false;
    }

    // Hands the oldest press held back on to where it was going; false when
    // none is left.
    bool sendOldestHeld()
    {
        if (m_held.empty())
            return false;
        Held next = std::move(m_held.front());
        m_held.erase(m_held.begin());
        if (next.receiver)
            QCoreApplication::sendEvent(next.receiver, next.event.get());
        return true;
    }

    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<QEventLoop *> m_loops;
    std::vector<Held> m_held;
    bool m_hushed = false;
    bool m_releasing = false;
    bool m_flushing = false;
};

SpeechWaits &speechWaits()
{
    static SpeechWaits *waits = new SpeechWaits; // outlives the application object
    return *waits;
}

// Everything that talks to the sound stack, on the audio thread: the output
// stream from opening to closing, and the clips queued on it. Nothing here
// waits on the sound server; the server's answers come back as signals of the
// output. It reports back by id: a clip taken by the output, a clip heard,
// clips that could not be played, and whether the output works.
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
            if (m_out.isOpen() && !m_out.hasQueued() && m_pending.empty()) {
                dropOutput();
                // A probe let go before the server asked for anything learnt
                // nothing: the next clip probes again, rather than never.
                if (!m_pulled)
                    emit outputState(false, m_openGeneration);
            }
        });
        connect(&m_out, &PulseOutput::taken, this, &AudioWorker::clipTaken);
        // Said again: those clips end later, and their new ends come with
        // taken() as they go to the server again.
        connect(&m_out, &PulseOutput::saidAgainFrom, this, [this](quint64 id) {
            while (!m_pending.empty() && m_pending.back().first >= id)
                m_pending.pop_back();
        });
        connect(&m_out, &PulseOutput::pulling, this, [this] {
            m_pulled = true;
            emit outputState(true, m_openGeneration);
        });
        connect(&m_out, &PulseOutput::failed, this, [this] { lost(false); });
    }

    void play(const QByteArray &pcm, quint64 id, quint64 generation)
    {
        if (id <= m_cancelledUpTo.load())
            return;
        m_idle.stop();
        if (!ensureOutput(generation)) {
            // No server to talk to: this clip is over at once, and the next
            // one tries again (the server may be back by then).
            m_lastSettled = std::max(m_lastSettled, id);
            emit failed(id, false);
            return;
        }
        m_out.enqueue(pcm, id);
        m_out.noteRunning();
        m_lastQueued = id;
        if (!m_heardTimer.isActive())
            m_heardTimer.start(stallCheckMs);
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
        if (!m_out.hasQueued() && m_pending.empty())
            m_idle.start();
    }

    // Whether the server has answered on the current stream lately. Asked
    // from the waiting side too.
    bool serverAnswering() const { return m_out.msSinceAnswer() < answerMs; }
    // Whether the server has answered at all on the current stream.
    bool serverEverAnswered() const { return m_out.msSinceAnswer() != std::numeric_limits<qint64>::max(); }
    // How long the current stream has gone without the server taking
    // samples: the sound has stopped that long. Asked from the waiting side.
    qint64 msSinceSound() const { return m_out.msSinceRequest(); }

    void shutdown()
    {
        m_heardTimer.stop();
        m_idle.stop();
        m_pending.clear();
        m_out.shutdown();
        QThread::currentThread()->quit();
    }

signals:
    void taken(quint64 id);
    void heard(quint64 id);
    // Clips up to id end unheard: the server went away or refused (stuck
    // false), or stopped playing without a word (stuck true).
    void failed(quint64 id, bool stuck);
    void outputState(bool working, quint64 generation);

private:
    // Feeding silence costs a little CPU all the time; an idle game should
    // cost none, so the stream is let go after a second with nothing to say
    // and opened afresh for the next clip.
    static constexpr int idleReleaseMs = 1000;
    // How often a stream with clips queued is looked at when no clip is due.
    static constexpr int stallCheckMs = 250;
    // A server silent this long on a live stream is not answering.
    static constexpr int answerMs = 500;

    bool ensureOutput(quint64 generation)
    {
        if (m_out.isOpen())
            return true;
        m_pending.clear();
        m_openGeneration = generation;
        m_pulled = false;
        return m_out.open();
    }

    void clipTaken(quint64 id, qint64 endUSecs)
    {
        if (id <= m_lastSettled)
            return; // heard already, and said again after a pause
        m_pending.push_back({id, endUSecs + (m_out.positionExact() ? heardMarginUs : heardMarginAheadUs)});
        emit taken(id);
        m_heardTimer.start(0);
    }

    // A clip has been heard once the stream's playback position has passed
    // the clip's end. Checked again just when that is due, so the wait ends
    // within a few milliseconds of the sound and costs no polling.
    void checkHeard()
    {
        if (!m_out.isOpen())
            return;
        m_out.noteRunning();
        const bool stoodStill = m_sinceCheck.isValid() && m_sinceCheck.elapsed() > stallCheckMs + lateMs;
        m_sinceCheck.start();
        if (stoodStill) {
            // This thread was not run for a while (the game was stopped): the
            // server's requests and answers of that time are only now on
            // their way, and its silence says nothing yet.
            m_out.forgiveSilence();
        } else if ((!m_pending.empty() || m_out.hasQueued()) && m_out.msSinceRequest() > soundAwayLimitMs) {
            // The sound stopped with something still to say (a sink
            // suspended, a server stopped) and has not come back within the
            // limit. Letting the stream go drops what it holds, so the rest
            // of the sentence never comes out later, out of context.
            lost(true);
            return;
        }
        const qint64 played = m_out.playedUSecs();
        while (!m_pending.empty() && played >= 0 && m_pending.front().second <= played) {
            const quint64 id = m_pending.front().first;
            m_pending.pop_front();
            m_lastSettled = std::max(m_lastSettled, id);
            emit heard(id);
        }
        if (!m_pending.empty()) {
            const qint64 dueMs = played < 0 ? 5 : (m_pending.front().second - played) / 1000;
            m_heardTimer.start(int(std::clamp<qint64>(dueMs, 1, 20)));
        } else if (m_out.hasQueued()) {
            m_heardTimer.start(stallCheckMs);
        } else {
            m_idle.start();
        }
    }

    void lost(bool stuck)
    {
        dropOutput();
        if (m_lastQueued > m_lastSettled) {
            m_lastSettled = m_lastQueued;
            emit failed(m_lastQueued, stuck);
        }
        emit outputState(false, m_openGeneration);
    }

    void dropOutput()
    {
        m_heardTimer.stop();
        m_idle.stop();
        m_pending.clear();
        m_out.close();
    }

    std::atomic<quint64> &m_cancelledUpTo;
    QElapsedTimer m_sinceCheck;
    quint64 m_lastQueued = 0;
    quint64 m_lastSettled = 0; // every clip up to it was heard or reported failed
    quint64 m_openGeneration = 0;
    bool m_pulled = false; // the server asked the current output for samples
    PulseOutput m_out{Sound::sampleRate, this};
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
        if (!s || speechWaits().hushed() || !startThread())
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
                waitFor([this, previous] { return m_takenUpTo >= previous || m_failedUpTo >= previous; },
                        previousMs + giveUpMarginMs, previous);
        } else {
            waitFor([this, id] { return over(id); }, s->durationMs() + giveUpMarginMs, id);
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
        if (!m_down && !over(id))
            waitFor([this, id] { return over(id); }, m_sentenceLastMs + giveUpMarginMs, id);
    }

    // Whatever is queued is not wanted any more; the output is let go at
    // once (which silences it), and the next clip opens a new one.
    void stop() override
    {
        if (!m_worker || m_lastId == 0)
            return;
        ++m_generation;
        m_probing = false;
        m_cancelledUpTo.store(std::max(m_cancelledUpTo.load(), m_lastId));
        m_failedUpTo = std::max(m_failedUpTo, m_lastId);
        QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->giveUp(); });
        emit changed();
    }

    // Lets go of the audio thread as the program ends (the quit, or the
    // application object's end in programs without an event loop). A thread
    // that does not come back within exitWaitMs is not waited for.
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
        // The thread is still inside the sound library. Destroying it would
        // abort, and so would the library's own teardown at exit while the
        // thread holds its lock. The process ends as soon as main has
        // returned, with main's own status (a failing program stays failed),
        // before any of that teardown runs: handlers registered last run first.
        on_exit(&AudioPlayer::endProcess, nullptr);
    }

    static AudioPlayer *s_instance;

private:
    static void endProcess(int status, void *)
    {
        std::fflush(nullptr);
        std::_Exit(status);
    }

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
        connect(m_worker, &AudioWorker::failed, this, [this](quint64 id, bool stuck) {
            if (id <= m_cancelledUpTo.load())
                return; // given up on already
            if (stuck) {
                goDown();
                return;
            }
            // The server went away (or is not there): these clips are over
            // now, not at their bound, and the next clip tries again.
            m_failedUpTo = std::max(m_failedUpTo, id);
            emit changed();
        });
        connect(m_worker, &AudioWorker::outputState, this, [this](bool working, quint64 gen) {
            if (gen != m_generation)
                return; // about an output given up since
            m_probing = false;
            if (working)
                m_down = false;
        });
        // The program's own quit comes first; the post routine covers
        // programs that end without an event loop (tests).
        connect(app, &QCoreApplication::aboutToQuit, this, &AudioPlayer::shutdown);
        qAddPostRoutine(&AudioPlayer::shutdown);
        m_thread->start();
        return true;
    }

    // Waits until done() or until ms have passed. A server that never
    // answered on this output is given up at the clip's own length: that
    // press then takes no longer than a heard one. Where the sound stopped
    // on an output that played, the wait goes on until it has been stopped
    // for soundAwayLimitMs (the audio thread gives the output up then), and
    // at most that much longer in all. An output that has not even taken
    // clip id by the end, and whose sound stopped, is given up; otherwise
    // the time only ends the wait.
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
        const qint64 lengthMs = std::max<qint64>(0, ms - giveUpMarginMs);
        QElapsedTimer clock;
        clock.start();
        qint64 dueMs = lengthMs;
        bool inMargin = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        connect(&deadline, &QTimer::timeout, &loop, [&] {
            if (clock.elapsed() > dueMs + lateMs) {
                // The timer is long overdue: the game itself was stopped (a
                // debugger, a machine asleep, SIGSTOP), not the server; the
                // server's answers are still on their way. Wait afresh.
                dueMs = clock.elapsed() + ms;
                inMargin = true;
                deadline.start(int(ms));
                return;
            }
            if (!inMargin && !done() && !m_down && !(m_worker && m_worker->serverEverAnswered())) {
                timedOut = true;
                loop.quit();
                return;
            }
            if (!inMargin) {
                inMargin = true;
                dueMs = clock.elapsed() + giveUpMarginMs;
                deadline.start(giveUpMarginMs);
                return;
            }
            if (!done() && !m_down && m_worker && m_worker->serverEverAnswered()) {
                // Waited for until the audio thread has given the output up
                // (a little after the limit), or the sound came back.
                const qint64 leftMs = std::min(soundAwayLimitMs + awaySlackMs - m_worker->msSinceSound(),
                                               ms + soundAwayLimitMs + awaySlackMs - clock.elapsed());
                if (leftMs > 0) {
                    dueMs = clock.elapsed() + leftMs;
                    deadline.start(int(leftMs));
                    return;
                }
            }
            timedOut = true;
            loop.quit();
        });
        deadline.start(int(lengthMs));
        speechWaits().run(loop);
        // A server that still answers and plays is only slow (the clip comes
        // out late, and later clips queue behind it); one that went silent,
        // or stopped playing, is stuck.
        if (timedOut && !done() && !m_down && m_takenUpTo < id
            && !(m_worker && m_worker->serverAnswering() && m_worker->msSinceSound() < soundAwayLimitMs))
            goDown();
    }

    bool over(quint64 id) const { return m_heardUpTo >= id || m_failedUpTo >= id; }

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
    quint64 m_failedUpTo = 0; // ended unheard, the server gone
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

OutputCounts outputCounts()
{
    return {PulseOutput::underflows(), PulseOutput::silencesBetweenClips()};
}

void setPlayer(SoundPlayer *p)
{
    installed = p;
}

void runSpeechWait(QEventLoop &loop)
{
    speechWaits().run(loop);
}

void setPassingWhileSpeaking(std::function<bool(QObject *, QEvent *)> passes)
{
    speechWaits().passes = std::move(passes);
}

void hush()
{
    speechWaits().hush();
    // Only a player that exists has anything to stop.
    if (installed)
        installed->stop();
    else if (AudioPlayer::s_instance)
        AudioPlayer::s_instance->stop();
}

bool hushed()
{
    return speechWaits().hushed();
}

} // namespace voice

#include "player.moc"
