#pragma once
// The end of a desktop session: logging out, shutting down or closing the
// terminal sends SIGTERM or SIGHUP (Ctrl+C in a terminal SIGINT); the session
// manager may first ask the program to save. Either way nothing the player
// changed may be lost.
#include <QObject>

#include <csignal>
#include <iterator>
#include <signal.h>

class QSocketNotifier;

class SessionEnd : public QObject
{
    Q_OBJECT
public:
    // Catches SIGTERM, SIGHUP and SIGINT. A signal that was already ignored
    // when the program started stays ignored: SIGINT for a job that a script
    // starts in the background, SIGHUP under nohup. Only one SessionEnd may
    // exist at a time.
    explicit SessionEnd(QObject *parent = nullptr);
    ~SessionEnd() override;

    // Whether sig is caught by this object.
    bool catches(int sig) const;

    // Ends the program the way Quit does: the preferences are saved (a price
    // still being typed taken up first) and the event loops end with status
    // 0, even from inside a modal dialog or a wait for speech. Further calls
    // do nothing.
    void endSession();

    // The session manager's request to save: saves the preferences and goes on.
    void commitData();

private:
    void readSignals();

    static constexpr int caughtSignals[] = {SIGTERM, SIGHUP, SIGINT};
    struct Previous {
        bool installed = false;
        struct sigaction action;
    };
    Previous m_previous[std::size(caughtSignals)]{};
    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    bool m_ending = false;
};
