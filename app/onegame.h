#pragma once
// One game at a time for one player. A child who double-clicks the launcher
// twice must not get a second counter at the same spot, whose close would
// overwrite what the first one saved: a start while the game runs with the
// same preferences folder asks the running game to come to the front, and
// ends.
//
// The first copy holds a lock file and listens on a local socket, both named
// after the user and the preferences folder; a later copy that finds the lock
// held sends "raise" through the socket. A lock left by a copy that crashed is
// stale (its process is gone) and taken over, its socket file removed. Knows
// no window: the application object decides what "come to the front" means.
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

class OneGame : public QObject
{
    Q_OBJECT
public:
    // preferencesFolder is the folder whose file the game reads and writes.
    explicit OneGame(const QString &preferencesFolder, QObject *parent = nullptr);
    ~OneGame() override;

    enum class Claim {
        First,     // no other copy runs: this one is the game now and answers later starts
        Raised,    // another copy runs and was asked to come to the front
        NoAnswer,  // another copy holds the game but does not answer
        Unguarded, // the lock cannot be made (no temporary folder): play without the guard
    };
    // Tries for up to waitMs: a copy that is just quitting lets go in that time.
    Claim claim(int waitMs = 5000);

    // Lets go of the game: closes the socket and removes the lock. Done when
    // the event loop ends, after the preferences were saved.
    void release();

    // The socket's name and the lock file's path, for tests.
    QString serverName() const { return m_serverName; }
    QString lockPath() const { return m_lockPath; }

Q_SIGNALS:
    // A later start asked the game to come to the front.
    void raiseRequested();

private:
    bool listen();
    bool askToRaise();

    QString m_serverName;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
