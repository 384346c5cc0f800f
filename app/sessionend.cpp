#include "app/sessionend.h"

#include "counter/gui.h"
#include "ui/menus.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe, for the signal handler; -1 when none is installed.
volatile sig_atomic_t signalPipe = -1;

// Only a write is safe in a signal handler: the event loop reads the pipe and
// does the work. A full pipe already holds a pending wake-up, so a failed
// write loses nothing.
void onSignal(int)
{
    const int saved = errno;
    const int fd = signalPipe;
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

// The counter window's own close path is the one that saves; a window that
// refuses to close (a message box without an escape button) must not keep the
// counter window open, and so unsaved.
void closeLikeQuit()
{
    menus::quitApplication();
    if (GUI *gui = GUI::instance(); gui && gui->isVisible())
        gui->close();
}

} // namespace

SessionEnd::SessionEnd(QObject *parent) : QObject(parent)
{
    Q_ASSERT(signalPipe < 0);
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return; // the signals keep their default action
    }
    signalPipe = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::readSignals);

    for (std::size_t i = 0; i < std::size(caughtSignals); ++i) {
        const int sig = caughtSignals[i];
        struct sigaction current = {};
        if (::sigaction(sig, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // The handler stays installed for the whole run: a second signal
        // while the file is being written only adds a byte to the pipe and
        // never ends the process halfway through the save.
        action.sa_flags = SA_RESTART;
        if (::sigaction(sig, &action, &m_previous[i].action) == 0)
            m_previous[i].installed = true;
    }

#ifndef QT_NO_SESSIONMANAGER
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { commitData(); });
#endif
}

SessionEnd::~SessionEnd()
{
    for (std::size_t i = 0; i < std::size(caughtSignals); ++i) {
        if (m_previous[i].installed)
            ::sigaction(caughtSignals[i], &m_previous[i].action, nullptr);
    }
    // Only now that no handler can write to it may the descriptor go: its
    // number could be reused by a file the program opens next.
    signalPipe = -1;
    delete m_notifier;
    for (int fd : m_pipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool SessionEnd::catches(int sig) const
{
    for (std::size_t i = 0; i < std::size(caughtSignals); ++i) {
        if (caughtSignals[i] == sig)
            return m_previous[i].installed;
    }
    return false;
}

void SessionEnd::readSignals()
{
    char buffer[64];
    bool any = false;
    while (::read(m_pipe[0], buffer, sizeof buffer) > 0)
        any = true;
    if (any)
        endSession();
}

void SessionEnd::endSession()
{
    if (m_ending)
        return;
    m_ending = true;
    // Before the counter window has loaded the preferences there is nothing
    // to save, and saving the empty shop state would wipe the player's file.
    if (GUI::instance())
        closeLikeQuit();
    // Quit may have been refused by a window that does not close; the session
    // is ending all the same. This also ends every nested event loop (a modal
    // dialog, a wait for speech), and any that starts later returns at once.
    QCoreApplication::exit(0);
}

void SessionEnd::commitData()
{
    if (GUI *gui = GUI::instance(); gui && !m_ending)
        gui->savePreferences();
}
