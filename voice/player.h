#pragma once
// Play-and-wait behind a seam: the game speaks through whatever player is
// installed; tests install one that records the clip names.
#include "voice/clips.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QEvent;
class QEventLoop;
class QObject;

namespace voice {

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Plays the clip to its end before returning: it returns once the clip
    // has been heard. Never hangs, never throws: a clip that cannot be played
    // is skipped; an output whose server never answered is given up after
    // the clip's length; one whose sound stops (a sink suspended, a server
    // stopped) is waited for up to soundAwayLimitMs, and given up then.
    virtual void playAndWait(Clip clip) = 0;

    // Sentences (see Sentence below). A player that has nothing to chain
    // ignores them.
    virtual void beginSentence() {}
    virtual void endSentence() {}

    // The program is ending: whatever is being said or queued stops now.
    virtual void stop() {}
};

// How long the voice waits for the sound to come back when it stops in the
// middle of what is being said (a sink suspended around a device change, a
// server stopped for a moment). Back within it, the sentence goes on where it
// stopped and the press that spoke returns once it has been heard; away any
// longer, the rest is dropped (none of it comes out later, out of context)
// and the game goes on silently until the sound works again. A press waits
// this long at most: long for a child, short of giving up on the game.
constexpr int soundAwayLimitMs = 5000;

// The installed player; the real one by default.
SoundPlayer &player();
// Installs another player (not owned); nullptr puts the real one back.
void setPlayer(SoundPlayer *player);

// What the real output counted over the whole run, for the speech bench:
// times the sound server ran out of samples while playing, and times a clip
// followed another on the same stream only after silence had been fed
// between them. Either is a silence added where none was asked for.
struct OutputCounts {
    quint64 underflows = 0;
    quint64 silencesBetweenClips = 0;
};
OutputCounts outputCounts();

// A wait for the voice: runs loop until it quits. Repaints, timers, signals
// and the window system's own events go on, and so do a window's close and
// whatever setPassingWhileSpeaking lets through (Quit); a press, a key or a
// click, is held back and handed to its window, in order, once the handler
// that speaks has returned, so one handler's clips never overlap another's.
// Returns at once while the voice is hushed.
void runSpeechWait(QEventLoop &loop);

// Which held-back events go through at once all the same (the quit
// shortcut); nothing does by default. Set by the application.
void setPassingWhileSpeaking(std::function<bool(QObject *receiver, QEvent *event)> passes);

// The program is ending: the voice stops at once, every running wait for it
// ends, the rest of the handler that speaks is silent, and the presses held
// back are handled now, silently, so that nothing pressed before the quit is
// lost. The voice speaks again once that handler has returned.
void hush();
bool hushed();

// Plays one clip with the installed player.
inline void playAndWait(Clip clip)
{
    player().playAndWait(clip);
}

// Clips played while a Sentence is alive are chained without a gap: each
// play-and-wait returns as soon as its clip is queued behind the previous
// one, and the Sentence's end waits until the last of them has been heard.
// Sentences nest; only the outermost one waits.
class Sentence
{
public:
    Sentence() : m_player(player()) { m_player.beginSentence(); }
    ~Sentence() { m_player.endSentence(); }
    Sentence(const Sentence &) = delete;
    Sentence &operator=(const Sentence &) = delete;

private:
    SoundPlayer &m_player;
};

// A player that only records what it was asked to say.
class RecordingPlayer : public SoundPlayer
{
public:
    void playAndWait(Clip clip) override { heard.append(clipName(clip)); }
    QStringList heard;
};

// ---------------------------------------------------------------------------
// The clips themselves.

// A clip's samples as the audio output takes them: mono, signed 16-bit,
// little-endian, at sampleRate.
struct Sound {
    static constexpr int sampleRate = 16000;
    QByteArray pcm;
    qint64 durationMs() const { return pcm.size() / 2 * 1000 / sampleRate; }
};

// The clip's accessor: the first call reads "<name>.wav" from the resources
// folder and keeps what it read; later calls return the same sound without
// touching the file. nullptr when the file was missing or unreadable; such a
// clip stays empty for the rest of the run.
const Sound *sound(Clip clip);
// Whether sound(clip) has been asked for yet (so whether its file was read).
bool soundLoadTried(Clip clip);

// The folder that holds the clips: "Resources" beside the folder of the
// executable (<dir of executable>/../Resources).
QString resourcesFolder();
// Points the clips at another folder (tests); an empty text restores the
// default. Forgets every clip loaded so far.
void setResourcesFolder(const QString &folder);

// Decodes a RIFF/WAVE file of 8- or 16-bit integer PCM, mono or stereo, at
// any rate into the form of Sound (mixed down and resampled as needed).
// Returns false for anything else or a damaged file.
bool decodeWav(const QByteArray &file, Sound &out);

} // namespace voice
