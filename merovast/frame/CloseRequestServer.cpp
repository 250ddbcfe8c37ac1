/*
 * Listens on a local socket and runs a callback when a client sends the close request. Listen
 * claims the name, probing for a live owner when it is taken. Each connection then gathers its
 * bytes in a property of its own socket until the request appears in them. Sockets and callback
 * are served by the Qt event loop.
 */
#include "merovast/frame/CloseRequestServer.h"

#include "include/MainWindowClass.h"
#include "platform/folders/AppFolders.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

namespace merovast {
namespace {

constexpr int kProbeMs = 500;
// Nothing but the short close request comes this way.
constexpr int kMaxRequestBytes = 256;

// Blocks the caller for up to kProbeMs; the connection is dropped without sending anything.
bool someoneAnswers(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool answers = probe.waitForConnected(kProbeMs);
    probe.abort();
    return answers;
}

} // namespace

CCloseRequestServer::CCloseRequestServer(std::function<void()> onCloseRequest, QObject* parent)
    : QObject(parent)
    , m_onCloseRequest(std::move(onCloseRequest))
    , m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &CCloseRequestServer::OnNewConnection);
}

CCloseRequestServer::~CCloseRequestServer() = default;

QString CCloseRequestServer::SocketPath()
{
    return platform::localSocketPath(QString::fromUtf16(kMainWindowClass));
}

bool CCloseRequestServer::Listen()
{
    if (m_server->isListening())
        return true;
    const QString path = SocketPath();
    if (m_server->listen(path))
        return true;
    // A name in use may belong to a running program or be a leftover. Only the failed probe allows
    // the removal below, which would otherwise cut off a live server.
    if (m_server->serverError() != QAbstractSocket::AddressInUseError || someoneAnswers(path))
        return false;
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

bool CCloseRequestServer::IsListening() const
{
    return m_server->isListening();
}

void CCloseRequestServer::OnNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // With `this` as context the handler is disconnected when the server object goes, so it
        // cannot run on a dead one.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The request is one short line; a client may send it in pieces.
            const QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
            socket->setProperty("pending", pending);
            if (!pending.contains(QByteArray(kMainWindowCloseRequest))) {
                if (pending.size() > kMaxRequestBytes)
                    socket->abort();
                return;
            }
            // Emptied so that bytes arriving later do not match the same request again.
            socket->setProperty("pending", QByteArray());
            // The close prompt runs its own event loop: let this handler return first.
            QTimer::singleShot(0, this, [this] {
                if (m_onCloseRequest)
                    m_onCloseRequest();
            });
        });
    }
}

} // namespace merovast
