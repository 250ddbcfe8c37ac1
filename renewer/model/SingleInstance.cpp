/*
 * Lets one updater run at a time, using a lock file to decide who is first and a local socket to
 * reach that copy. Acquire takes the lock before it touches the socket; a copy that gets false can
 * call AskFirstToComeForward, whose bare connection makes the first copy emit activationRequested.
 */
#include "renewer/model/SingleInstance.h"

#include "platform/folders/AppFolders.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

const QString CSingleInstance::kName = QStringLiteral("A50E09E4-AC0F-4b76-8932-3B1EB039F99A");

CSingleInstance::CSingleInstance(QObject* parent)
    : QObject(parent)
{
}

// Defined here because the unique_ptr members need the complete QLockFile and QLocalServer types,
// which the header only forward-declares.
CSingleInstance::~CSingleInstance() = default;

bool CSingleInstance::Acquire()
{
    m_lock = std::make_unique<QLockFile>(platform::localSocketPath(kName + QStringLiteral(".lock")));
    // Zero turns off expiry by age, so a first copy that runs for long does not lose its lock to a
    // later one.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        return false;
    // Holding the lock, a socket file left by a crashed copy is ours to replace.
    const QString path = platform::localSocketPath(kName);
    QLocalServer::removeServer(path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        // Several connections may be waiting at once, so the queue is emptied; each one asks for
        // activation.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            Q_EMIT activationRequested();
        }
    });
    m_server->listen(path);
    return true;
}

bool CSingleInstance::AskFirstToComeForward()
{
    QLocalSocket socket;
    socket.connectToServer(platform::localSocketPath(kName));
    // Waits at most one second; no data is sent, as the connection itself is the request.
    if (!socket.waitForConnected(1000))
        return false;
    socket.disconnectFromServer();
    return true;
}
