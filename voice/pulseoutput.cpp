#include "voice/pulseoutput.h"

#include <QElapsedTimer>
#include <QMetaObject>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace voice {

namespace {

// How far ahead of the speakers clips are handed to the server. The server
// asks for more every few milliseconds, and a thread that is late to answer
// (or a server that is late to play, on a busy machine) must find enough
// there to go on with: a stream that runs dry adds a silence in the middle of
// a sentence. The buffer's size stays as it was made: changing it on a
// playing stream made the server run dry now and then.
constexpr int bufferMs = 250;
// How often the server asks for more.
constexpr int requestMs = 20;
// Silence, fed while nothing is said so that the stream never runs dry, is
// kept no further ahead than this: a clip queued then waits behind no more.
constexpr int silenceAheadMs = 50;
// The server starts playing once this much is there.
constexpr int startMs = 20;
// A playing server asks for more every requestMs; the sound is counted as
// going on this long past its last request, and no further.
constexpr int readOnMs = 3 * requestMs;

// The server asks every requestMs while it plays, so a server that asked for
// nothing this long, while the program ran, stood still: its sink suspended,
// or the server itself stopped. Longer than the buffer: a pause shorter than
// what the server holds leaves no gap in the sound.
constexpr qint64 stoodStillNs = qint64(bufferMs + 150) * 1000000;
// How recently the audio thread must have looked at the stream for the
// program to count as running (it looks at least every quarter second while
// a clip is queued).
constexpr qint64 runningNs = 400 * 1000000LL;

std::atomic<quint64> underflowCount{0};
std::atomic<quint64> wordsSaidAgainCount{0};
std::atomic<quint64> silenceBetweenClipsCount{0};

qint64 monotonicNs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}

class LoopLocker
{
public:
    explicit LoopLocker(pa_threaded_mainloop *loop) : m_loop(loop)
    {
        if (m_loop)
            pa_threaded_mainloop_lock(m_loop);
    }
    ~LoopLocker()
    {
        if (m_loop)
            pa_threaded_mainloop_unlock(m_loop);
    }
    LoopLocker(const LoopLocker &) = delete;
    LoopLocker &operator=(const LoopLocker &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

} // namespace

PulseOutput::PulseOutput(int sampleRate, QObject *parent) : QObject(parent), m_sampleRate(sampleRate) {}

PulseOutput::~PulseOutput()
{
    shutdown();
}

bool PulseOutput::open()
{
    if (m_streamWanted)
        return true;
    if (!m_loop) {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return false;
        if (pa_threaded_mainloop_start(m_loop) < 0) {
            pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
            return false;
        }
    }
    LoopLocker lock(m_loop);
    if (m_context && !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
        dropContextLocked();
    ++m_serial;
    if (!m_context) {
        // A new connection each time the last one broke: a server started
        // since (restarted after an update, or a crash) is found again.
        pa_proplist *props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Zingaroo");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "zingaroo");
        m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), "Zingaroo", props);
        pa_proplist_free(props);
        if (!m_context)
            return false;
        pa_context_set_state_callback(m_context, &PulseOutput::contextStateCallback, this);
        // No server running: refused here and now (the library does not
        // start one; the desktop does).
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            dropContextLocked();
            return false;
        }
    }
    m_streamWanted = true;
    if (pa_context_get_state(m_context) == PA_CONTEXT_READY && !createStreamLocked()) {
        m_streamWanted = false;
        return false;
    }
    return true; // otherwise made once the connection is ready
}

void PulseOutput::close()
{
    if (!m_loop)
        return;
    LoopLocker lock(m_loop);
    ++m_serial;
    m_streamWanted = false;
    dropStreamLocked();
}

void PulseOutput::shutdown()
{
    if (!m_loop)
        return;
    close();
    {
        LoopLocker lock(m_loop);
        dropContextLocked();
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

void PulseOutput::enqueue(const QByteArray &pcm, quint64 id)
{
    LoopLocker lock(m_loop);
    m_queue.push_back({pcm, id});
    // What the server asked for and was not given (silence held back) is
    // given now, from the clip.
    if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
        const size_t writable = pa_stream_writable_size(m_stream);
        if (writable != size_t(-1))
            writeLocked(writable);
    }
}

quint64 PulseOutput::underflows()
{
    return underflowCount.load();
}

quint64 PulseOutput::silencesBetweenClips()
{
    return silenceBetweenClipsCount.load();
}

quint64 PulseOutput::wordsSaidAgain()
{
    return wordsSaidAgainCount.load();
}

void PulseOutput::noteRunning()
{
    m_runningNs.store(monotonicNs());
}

// After the server stood still with part of a word in its buffer, the word
// came out in two pieces with the pause between, or its held part was lost
// as the server caught up: either way a word a child cannot make out. What
// the server holds is dropped, and the clips go again from the start of the
// word it was playing.
void PulseOutput::sayWordInFlightAgainLocked()
{
    const pa_buffer_attr *attr = pa_stream_get_buffer_attr(m_stream);
    const size_t writable = pa_stream_writable_size(m_stream);
    if (!attr || writable == size_t(-1))
        return;
    // Where the server stands: all it was handed, less what it still holds
    // by its own count.
    const qint64 held = std::clamp<qint64>(qint64(attr->tlength) - qint64(writable), 0, m_handed);
    const qint64 at = m_handed - held;
    const auto word = std::find_if(m_recent.begin(), m_recent.end(), [at](const Handed &h) {
        return h.start < at && at < h.start + qint64(h.clip.pcm.size());
    });
    if (word == m_recent.end())
        return; // it stood still between words: nothing was cut
    pa_operation *flush = pa_stream_flush(m_stream, nullptr, nullptr);
    if (!flush)
        return;
    pa_operation_unref(flush);
    // The clip being handed over is the last one begun: its rest is in it.
    if (m_offset > 0 && !m_queue.empty())
        m_queue.pop_front();
    m_offset = 0;
    std::deque<Queued> again;
    for (auto it = word; it != m_recent.end(); ++it)
        again.push_back(it->clip);
    m_queue.insert(m_queue.begin(), again.begin(), again.end());
    const quint64 firstId = word->clip.id;
    m_recent.erase(word, m_recent.end());
    m_handed = at;
    ++wordsSaidAgainCount;
    const quint64 serial = m_serial.load();
    QMetaObject::invokeMethod(
        this,
        [this, serial, firstId] {
            if (serial == m_serial.load())
                emit saidAgainFrom(firstId);
        },
        Qt::QueuedConnection);
}

qint64 PulseOutput::bytesFor(int ms) const
{
    return qint64(m_sampleRate) * ms / 1000 * 2;
}

// Hands the server up to `bytes`: clips as far as they go, silence only up to
// silenceAheadMs ahead of the speakers.
void PulseOutput::writeLocked(size_t bytes)
{
    while (bytes >= 2) {
        size_t want = bytes;
        if (m_queue.empty()) {
            pa_usec_t played = 0;
            if (pa_stream_get_time(m_stream, &played) < 0)
                played = 0; // not playing yet
            qint64 ahead = m_handed - qint64(played) * m_sampleRate / 1000000 * 2;
            // What the server holds by its own count (the buffer it keeps,
            // less what it asks for) bounds that too. The position is an
            // estimate that can lag the sound for good after the server ran
            // dry (PipeWire, after a pause); by it alone, the silence would
            // then never be due, and a stream fed nothing stands still.
            const pa_buffer_attr *attr = pa_stream_get_buffer_attr(m_stream);
            const size_t writable = pa_stream_writable_size(m_stream);
            if (attr && writable != size_t(-1))
                ahead = std::min(ahead, qint64(attr->tlength) - qint64(writable));
            const qint64 room = bytesFor(silenceAheadMs) - ahead;
            if (room < 2)
                return;
            want = std::min(want, size_t(room));
        }
        void *data = nullptr;
        size_t n = want;
        if (pa_stream_begin_write(m_stream, &data, &n) < 0 || !data || n < 2)
            return;
        n = std::min(n, want) & ~size_t(1); // whole 16-bit frames only
        const size_t used = fillLocked(static_cast<char *>(data), n);
        if (used == 0) {
            pa_stream_cancel_write(m_stream); // only empty clips were queued
            continue;
        }
        if (pa_stream_write(m_stream, data, used, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        bytes -= std::min(bytes, used);
    }
}

bool PulseOutput::hasQueued() const
{
    LoopLocker lock(m_loop);
    return !m_queue.empty();
}

qint64 PulseOutput::playedUSecs() const
{
    LoopLocker lock(m_loop);
    pa_usec_t usec = 0;
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return -1;
    const bool known = pa_stream_get_time(m_stream, &usec) >= 0;
    // The library can be left without a valid or a moving position (after
    // the server ran dry, on a busy machine) and then waits for a timing
    // report that is not coming: every clip would wait out its bound. Ask for
    // one when the last is old, at most every 50 ms.
    const qint64 now = monotonicNs();
    if ((!known || now - m_lastTimingNs.load() > 250000000) && now - m_lastTimingAskNs > 50000000) {
        m_lastTimingAskNs = now;
        if (pa_operation *op = pa_stream_update_timing_info(m_stream, nullptr, nullptr))
            pa_operation_unref(op);
    }
    if (!known)
        return -1;
    // The library's estimate runs on between the server's reports, also
    // while the server plays nothing (stopped, or its sink suspended), and it
    // never goes back: after a pause it stays ahead of the sound by about as
    // long as the pause lasted, and clips would count as heard before they
    // are. The server's own requests say how far it can have read at most:
    // all it was handed, and what it asks for, less the buffer it keeps
    // filled; a little further only while it keeps asking.
    const pa_buffer_attr *attr = pa_stream_get_buffer_attr(m_stream);
    const size_t writable = pa_stream_writable_size(m_stream);
    if (attr && writable != size_t(-1)) {
        const qint64 sinceRequestMs = std::min<qint64>(msSinceRequest(), readOnMs);
        const qint64 readBytes = m_handed + qint64(writable) - qint64(attr->tlength) + bytesFor(int(sinceRequestMs));
        usec = std::min<pa_usec_t>(usec, pa_usec_t(std::max<qint64>(0, readBytes / 2 * 1000000 / m_sampleRate)));
    }
    return qint64(usec);
}

qint64 PulseOutput::msSinceRequest() const
{
    return (monotonicNs() - m_lastRequestNs.load()) / 1000000;
}

qint64 PulseOutput::msSinceAnswer() const
{
    const qint64 at = m_lastAnswerNs.load();
    return at == 0 ? std::numeric_limits<qint64>::max() : (monotonicNs() - at) / 1000000;
}

void PulseOutput::forgiveSilence()
{
    m_lastRequestNs.store(monotonicNs());
    if (m_lastAnswerNs.load() != 0)
        m_lastAnswerNs.store(monotonicNs());
}

void PulseOutput::streamAnswerCallback(pa_stream *, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    out->m_lastAnswerNs.store(monotonicNs());
    out->m_lastTimingNs.store(monotonicNs());
}

void PulseOutput::streamUnderflowCallback(pa_stream *s, void *self)
{
    ++underflowCount;
    // The stream waits, silent, until it has enough to start again: give it
    // that now rather than at the next request, which a waiting stream does
    // not send.
    auto *out = static_cast<PulseOutput *>(self);
    if (s == out->m_stream) {
        const size_t writable = pa_stream_writable_size(s);
        if (writable != size_t(-1))
            out->writeLocked(writable);
    }
}

// On the library's thread, its lock held.
void PulseOutput::contextStateCallback(pa_context *c, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY:
        if (pa_operation *op = pa_context_get_server_info(c, &PulseOutput::serverInfoCallback, self))
            pa_operation_unref(op);
        if (out->m_streamWanted && !out->m_stream && !out->createStreamLocked())
            out->postFailure();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        out->m_positionExact.store(false); // the next server may be another
        out->postFailure();
        break;
    default:
        break;
    }
}

// On the library's thread. PipeWire names itself "PulseAudio (on PipeWire …)".
void PulseOutput::serverInfoCallback(pa_context *, const pa_server_info *info, void *self)
{
    if (info && info->server_name)
        static_cast<PulseOutput *>(self)->m_positionExact.store(std::strcmp(info->server_name, "pulseaudio") == 0);
}

void PulseOutput::streamStateCallback(pa_stream *s, void *self)
{
    const pa_stream_state_t state = pa_stream_get_state(s);
    // The stream's callbacks are cleared before it is let go, so an end seen
    // here is the server's doing.
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        static_cast<PulseOutput *>(self)->postFailure();
}

void PulseOutput::streamWriteCallback(pa_stream *s, size_t bytes, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    const qint64 now = monotonicNs();
    const qint64 silentNs = now - out->m_lastRequestNs.exchange(now);
    out->m_lastAnswerNs.store(now);
    if (s != out->m_stream)
        return;
    if (!out->m_firstRequest && silentNs > stoodStillNs && now - out->m_runningNs.load() < runningNs)
        out->sayWordInFlightAgainLocked();
    out->writeLocked(bytes);
    if (out->m_firstRequest) {
        out->m_firstRequest = false;
        const quint64 serial = out->m_serial.load();
        QMetaObject::invokeMethod(
            out,
            [out, serial] {
                if (serial == out->m_serial.load())
                    emit out->pulling();
            },
            Qt::QueuedConnection);
    }
}

// Clips, up to the end of the last one queued; silence only when none is
// queued. Returns the bytes filled.
size_t PulseOutput::fillLocked(char *data, size_t bytes)
{
    size_t written = 0;
    const bool speaking = !m_queue.empty();
    while (written < bytes && !m_queue.empty()) {
        if (m_offset == 0) {
            if (m_silenceAfterClip)
                ++silenceBetweenClipsCount;
            m_clipEnded = m_silenceAfterClip = false;
            // A clip ended more than a buffer ago is out of the server's hands.
            const qint64 begins = m_handed + qint64(written);
            while (!m_recent.empty()
                   && m_recent.front().start + qint64(m_recent.front().clip.pcm.size())
                          < begins - bytesFor(2 * bufferMs))
                m_recent.pop_front();
            m_recent.push_back({m_queue.front(), begins});
        }
        const QByteArray &front = m_queue.front().pcm;
        const size_t n = std::min(bytes - written, size_t(front.size() - m_offset));
        std::memcpy(data + written, front.constData() + m_offset, n);
        written += n;
        m_offset += qint64(n);
        if (m_offset >= front.size()) {
            const quint64 id = m_queue.front().id;
            m_queue.pop_front();
            m_offset = 0;
            m_clipEnded = true;
            const qint64 endBytes = m_handed + qint64(written);
            const qint64 endUSecs = endBytes / 2 * 1000000 / m_sampleRate;
            const quint64 serial = m_serial.load();
            QMetaObject::invokeMethod(
                this,
                [this, serial, id, endUSecs] {
                    if (serial == m_serial.load())
                        emit taken(id, endUSecs);
                },
                Qt::QueuedConnection);
        }
    }
    if (speaking) {
        m_handed += qint64(written);
        return written;
    }
    // Nothing to say: silence keeps the stream from running dry.
    m_silenceAfterClip = m_clipEnded;
    std::memset(data, 0, bytes);
    m_handed += qint64(bytes);
    return bytes;
}

void PulseOutput::postFailure()
{
    const quint64 serial = m_serial.load();
    QMetaObject::invokeMethod(
        this, [this, serial] { brokeDown(serial); }, Qt::QueuedConnection);
}

// On the audio thread.
void PulseOutput::brokeDown(quint64 serial)
{
    if (serial != m_serial.load() || !m_loop)
        return;
    {
        LoopLocker lock(m_loop);
        ++m_serial;
        m_streamWanted = false;
        dropStreamLocked();
        if (m_context && !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
            dropContextLocked();
    }
    emit failed();
}

bool PulseOutput::createStreamLocked()
{
    pa_sample_spec format{};
    format.format = PA_SAMPLE_S16LE;
    format.rate = uint32_t(m_sampleRate);
    format.channels = 1;
    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
    m_stream = pa_stream_new_with_proplist(m_context, "Voice", &format, nullptr, props);
    pa_proplist_free(props);
    if (!m_stream)
        return false;
    // Clips queued while the connection was being made stay queued.
    m_handed = 0;
    m_firstRequest = true;
    m_clipEnded = m_silenceAfterClip = false;
    m_lastRequestNs.store(monotonicNs());
    m_lastTimingNs.store(monotonicNs());
    pa_stream_set_state_callback(m_stream, &PulseOutput::streamStateCallback, this);
    pa_stream_set_write_callback(m_stream, &PulseOutput::streamWriteCallback, this);
    pa_stream_set_latency_update_callback(m_stream, &PulseOutput::streamAnswerCallback, this);
    pa_stream_set_underflow_callback(m_stream, &PulseOutput::streamUnderflowCallback, this);
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(bufferMs) * 1000, &format));
    attr.prebuf = uint32_t(pa_usec_to_bytes(pa_usec_t(startMs) * 1000, &format));
    attr.minreq = uint32_t(pa_usec_to_bytes(pa_usec_t(requestMs) * 1000, &format));
    attr.fragsize = uint32_t(-1);
    // No device named: the server plays it on its default sink, and moves it
    // when the user picks another default or the sink goes away. The whole
    // buffer is kept on the stream, where clips wait for the device, and the
    // device itself is asked to run only one request ahead: a clip handed
    // over behind the little silence there is heard that soon, not after
    // whatever the device had taken ahead. (Left to adjust the latency, the
    // server would move half the buffer into the device.)
    const auto flags =
        pa_stream_flags_t(PA_STREAM_EARLY_REQUESTS | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
    if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        dropStreamLocked();
        return false;
    }
    return true;
}

void PulseOutput::dropStreamLocked()
{
    m_queue.clear();
    m_offset = 0;
    m_recent.clear();
    if (!m_stream)
        return;
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    pa_stream_set_latency_update_callback(m_stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(m_stream, nullptr, nullptr);
    m_lastAnswerNs.store(0);
    if (pa_stream_get_state(m_stream) == PA_STREAM_READY || pa_stream_get_state(m_stream) == PA_STREAM_CREATING)
        pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
}

void PulseOutput::dropContextLocked()
{
    dropStreamLocked();
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    if (PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
        pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

} // namespace voice
