#include "app/onegame.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

namespace {

const QByteArray raiseMessage = "raise\n";
const QByteArray answer = "ok\n";

// The user's private runtime folder where there is one, else the temporary
// folder (the user id in the name keeps users apart there).
QString meetingFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

} // namespace

OneGame::OneGame(const QString &preferencesFolder, QObject *parent) : QObject(parent)
{
    // One game per preferences file: the same folder reached by another
    // spelling is the same game.
    const QFileInfo folder(preferencesFolder);
    const QString path = folder.exists() ? folder.canonicalFilePath() : folder.absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString base =
        QStringLiteral("%1/zingaroo-%2-%3").arg(meetingFolder()).arg(::getuid()).arg(QString::fromLatin1(hash));
    m_serverName = base + QStringLiteral(".socket");
    m_lockPath = base + QStringLiteral(".lock");
}

OneGame::~OneGame()
{
    release();
}

OneGame::Claim OneGame::claim(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        auto lock = std::make_unique<QLockFile>(m_lockPath);
        // Never stale by age: the game may run for days. A lock whose
        // process is gone is stale all the same, and taken over.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            // Should the socket fail, later copies find no one to raise and
            // stay away all the same: the lock is what keeps them out.
            listen();
            return Claim::First;
        }
        if (lock->error() != QLockFile::LockFailedError)
            return Claim::Unguarded;
        if (askToRaise())
            return Claim::Raised;
        // The other copy is starting (locked, not listening yet) or quitting
        // (no longer listening, lock not yet removed): ask again shortly.
        if (deadline.hasExpired())
            return Claim::NoAnswer;
        QThread::msleep(50);
    }
}

bool OneGame::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a copy that crashed would refuse the name.
    QLocalServer::removeServer(m_serverName);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    if (socket->readLine() == raiseMessage) {
                        socket->write(answer);
                        socket->flush();
                        Q_EMIT raiseRequested();
                    }
                }
            });
        }
    });
    return m_server->listen(m_serverName);
}

// Blocks for at most a few seconds: this copy has no window yet.
bool OneGame::askToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(raiseMessage);
    if (!socket.waitForBytesWritten(1000))
        return false;
    // The answer comes once the running game's event loop reads the request;
    // busy speaking, it reads it after the clip. Delivered is enough: the
    // game will come to the front then. A closed connection without an
    // answer is a game that was quitting.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(3000))
            return socket.state() == QLocalSocket::ConnectedState;
    }
    return socket.readLine() == answer;
}

void OneGame::release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}
