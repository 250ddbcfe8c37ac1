/*
 * Serves scripted files over real sockets. The listening socket and its connections live on
 * m_thread, while the test thread fills the maps and reads the requests, so both sides take m_lock
 * for them. A connection collects bytes until the request head is complete; Answer then records
 * the request, copies the settings for its path, writes one response and closes.
 */
#include "TestHttpServer.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

TestHttpServer::TestHttpServer()
{
    m_thread.start();
    m_context = new QObject;
    // An object with a parent cannot change threads, so the context is made without one. Calls
    // through it then run on m_thread.
    m_context->moveToThread(&m_thread);
    // The constructor blocks until this has run, so the port is known before Url can be called.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_server = new QTcpServer(m_context);
            // Port 0 lets the system pick a free port, so servers do not collide.
            m_server->listen(QHostAddress::LocalHost, 0);
            m_port = m_server->serverPort();
            QObject::connect(m_server, &QTcpServer::newConnection, m_context, [this] {
                // One signal can stand for several waiting connections.
                while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                    auto* head = new QByteArray;
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                        *head += socket->readAll();
                        // The head may arrive in pieces, and more bytes may follow it; the
                        // property keeps the answer to one per connection.
                        if (head->contains("\r\n\r\n") && !socket->property("answered").toBool()) {
                            socket->setProperty("answered", true);
                            Answer(socket, *head);
                        }
                    });
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, head] {
                        delete head;
                        socket->deleteLater();
                    });
                }
            });
        },
        Qt::BlockingQueuedConnection);
}

TestHttpServer::~TestHttpServer()
{
    // The context must be deleted on its own thread, and it takes the listening socket along as
    // its child. The thread's loop must still be running for this, hence quit comes after.
    QMetaObject::invokeMethod(m_context, [this] { delete m_context; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString TestHttpServer::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void TestHttpServer::SetFile(const QByteArray& path, const QByteArray& body)
{
    std::lock_guard guard(m_lock);
    m_files[path] = body;
}

void TestHttpServer::SetCut(const QByteArray& path, qint64 bytes)
{
    std::lock_guard guard(m_lock);
    m_cuts[path] = bytes;
}

void TestHttpServer::SetIgnoreRange(const QByteArray& path, bool ignore)
{
    std::lock_guard guard(m_lock);
    m_ignoreRange[path] = ignore;
}

QList<TestHttpServer::Request> TestHttpServer::Requests() const
{
    std::lock_guard guard(m_lock);
    return m_requests;
}

void TestHttpServer::Answer(QTcpSocket* socket, const QByteArray& head)
{
    // Splitting at the line feed leaves a carriage return on the lines, which trimmed() removes.
    // "GET /pkg.zip HTTP/1.1" gives "/pkg.zip".
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QByteArray path = first.value(1);
    QByteArray range;
    for (const QByteArray& line : lines) {
        if (line.toLower().startsWith("range:"))
            range = line.mid(6).trimmed();
    }
    std::unique_lock guard(m_lock);
    // Requests for unknown paths are recorded too, before the 404 is decided.
    m_requests << Request{path, range};
    const bool found = m_files.contains(path);
    const QByteArray file = m_files.value(path);
    const qint64 cut = m_cuts.value(path, -1);
    const bool ignoreRange = m_ignoreRange.value(path, false);
    // The rest works on copies, so the test thread is not held up.
    guard.unlock();

    QByteArray status = "200 OK";
    QByteArray headers;
    QByteArray body = file;
    // Other forms of range do not match and get the whole file with status 200.
    static const QRegularExpression rangePattern(QStringLiteral("^bytes=(\\d+)-$"));
    const auto match = rangePattern.match(QString::fromLatin1(range));
    if (!found) {
        status = "404 Not Found";
        body = "missing";
    } else if (match.hasMatch() && !ignoreRange) {
        // With a file of 10 bytes, "bytes=4-" sends the last 6 as "bytes 4-9/10"; "bytes=10-"
        // starts past the end and gets 416.
        const qint64 from = match.captured(1).toLongLong();
        if (from >= file.size()) {
            status = "416 Range Not Satisfiable";
            headers += "Content-Range: bytes */" + QByteArray::number(file.size()) + "\r\n";
            body.clear();
        } else {
            status = "206 Partial Content";
            headers += "Content-Range: bytes " + QByteArray::number(from) + '-' + QByteArray::number(file.size() - 1)
                + '/' + QByteArray::number(file.size()) + "\r\n";
            body = file.mid(from);
        }
    }
    // The length announced is that of the uncut body. With 100 bytes and a cut at 30, the client
    // is promised 100 and receives 30, which it sees as a broken transfer.
    QByteArray response = "HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n" + headers + "\r\n";
    response += cut >= 0 ? body.left(cut) : body;
    socket->write(response);
    // Qt sends the bytes still waiting before it closes the connection.
    socket->disconnectFromHost();
}
