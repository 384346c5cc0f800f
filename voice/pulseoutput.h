#pragma once
// One playback stream on the desktop's sound server (PulseAudio, or PipeWire's
// pulse server), through the server's own client library rather than Qt
// Multimedia. Qt 6.4's pulse backend keeps one connection for the whole
// process: after the server goes away it tries again once, three seconds
// later, and never again, so a server restarted any later is never found; its
// default device is read once and goes stale; and it waits on the server
// without a bound. Here every connection is made afresh when the previous one
// broke, nothing ever waits on the server, and the stream is left to the
// server's default sink, which the server moves it along with.
#include <QByteArray>
#include <QObject>

#include <atomic>
#include <deque>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_server_info;

namespace voice {

// Lives on the audio thread; the library's own thread calls back into it and
// hands the outcome over as queued signals, so the signals arrive on the
// audio thread too, and never after close() for the stream that was closed.
class PulseOutput : public QObject
{
    Q_OBJECT
public:
    // Mono signed 16-bit little-endian samples at sampleRate.
    explicit PulseOutput(int sampleRate, QObject *parent = nullptr);
    ~PulseOutput() override;
    PulseOutput(const PulseOutput &) = delete;
    PulseOutput &operator=(const PulseOutput &) = delete;

    // Starts a stream: connects to the server first when there is no working
    // connection. Returns at once: false when no server takes the connection
    // (none running), true when the stream is on its way; it plays once the
    // server asks for samples (pulling()), or fails (failed()).
    bool open();
    // Lets the stream go (the connection stays for the next one).
    void close();
    // Lets everything go: the stream, the connection and the library's thread.
    void shutdown();
    bool isOpen() const { return m_streamWanted; }

    // Queues a clip behind the ones queued before; the server gets the clips
    // back to back, and silence only when nothing is queued.
    void enqueue(const QByteArray &pcm, quint64 id);
    bool hasQueued() const;

    // Where playback stands in the stream, in microseconds from its start
    // (what is coming out of the speakers now); -1 before the server said.
    qint64 playedUSecs() const;
    // Milliseconds since the server last asked for samples; a playing stream
    // asks every few milliseconds.
    qint64 msSinceRequest() const;
    // Milliseconds since the server last answered on the stream (its timing
    // reports come every tenth of a second while it lives). A server that
    // answers but does not ask for samples is slow (a sink holding a new
    // stream back); one that does not answer is stuck. Any thread may ask.
    qint64 msSinceAnswer() const;
    // Counts the server as having asked and answered just now (after the
    // program itself stood still, when its silence meant nothing).
    void forgiveSilence();
    // The audio thread calls this as it looks at the stream: the program
    // runs. A server that then asked for nothing for a long while stood
    // still itself, with part of a word in its buffer.
    void noteRunning();
    // Whether the server is known to report the playback position as the
    // sound comes out (PulseAudio). PipeWire's stand-in was seen up to 22 ms
    // ahead of the sound; unknown servers, and any server before it said
    // what it is, count as running ahead.
    bool positionExact() const { return m_positionExact.load(); }

    // Counts over every stream of the process, for the speech bench: times
    // the server ran out of samples while playing (each an added silence),
    // and times a clip followed another on the same stream only after some
    // silence had been fed between them.
    static quint64 underflows();
    static quint64 silencesBetweenClips();
    // Words said again from their start after the server stood still.
    static quint64 wordsSaidAgain();

signals:
    // A clip's last sample has been handed to the server; endUSecs is its
    // end in the stream.
    void taken(quint64 id, qint64 endUSecs);
    // The clips from id on go to the server again (after it stood still):
    // their ends come anew with taken().
    void saidAgainFrom(quint64 id);
    // The server asked for the first samples: the stream plays.
    void pulling();
    // The connection or the stream broke (the server went away, or took the
    // stream away); the stream is closed already.
    void failed();

private:
    struct Queued {
        QByteArray pcm;
        quint64 id;
    };
    struct Handed {
        Queued clip;
        qint64 start; // in the stream, bytes
    };
    static void contextStateCallback(pa_context *c, void *self);
    static void serverInfoCallback(pa_context *c, const pa_server_info *info, void *self);
    static void streamStateCallback(pa_stream *s, void *self);
    static void streamWriteCallback(pa_stream *s, size_t bytes, void *self);
    static void streamAnswerCallback(pa_stream *s, void *self);
    static void streamUnderflowCallback(pa_stream *s, void *self);

    bool createStreamLocked();
    void writeLocked(size_t bytes);
    qint64 bytesFor(int ms) const;
    void dropStreamLocked();
    void sayWordInFlightAgainLocked();
    void dropContextLocked();
    size_t fillLocked(char *data, size_t bytes);
    void postFailure();
    void brokeDown(quint64 serial);

    const int m_sampleRate;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    // Changed on the audio thread under the library's lock; a callback posts
    // the serial it saw, and a post for an older stream is ignored.
    std::atomic<quint64> m_serial{0};
    bool m_streamWanted = false;
    // Under the library's lock:
    std::deque<Queued> m_queue;
    qint64 m_offset = 0;         // into m_queue.front()
    std::deque<Handed> m_recent; // clips begun on this stream that the server may still hold
    qint64 m_handed = 0;         // bytes handed to the server on this stream, silence included
    bool m_firstRequest = true;
    bool m_clipEnded = false;              // a clip ended on this stream, and nothing has started since
    bool m_silenceAfterClip = false;       // and silence was fed after it
    mutable qint64 m_lastTimingAskNs = 0;  // on the audio thread
    std::atomic<qint64> m_lastTimingNs{0}; // the server's last timing report
    std::atomic<qint64> m_lastRequestNs{0};
    std::atomic<qint64> m_runningNs{0};
    std::atomic<qint64> m_lastAnswerNs{0}; // 0: no stream, or no answer yet
    std::atomic<bool> m_positionExact{false};
};

} // namespace voice
