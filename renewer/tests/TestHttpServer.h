#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QThread>
#include <mutex>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the updater's tests, on a thread of its own so the
// job under test can block on it. It serves files from memory, answers "Range: bytes=N-" with
// 206 or 416, and can cut a response short or ignore ranges.
class TestHttpServer {
public:
    struct Request {
        QByteArray path;
        QByteArray range; // empty: none sent
    };

    TestHttpServer();
    ~TestHttpServer();

    QString Url(const QString& path) const;

    void SetFile(const QByteArray& path, const QByteArray& body);
    // Sends only the first `bytes` of the body, then closes; -1 sends it whole.
    void SetCut(const QByteArray& path, qint64 bytes);
    void SetIgnoreRange(const QByteArray& path, bool ignore);
    QList<Request> Requests() const;

private:
    void Answer(QTcpSocket* socket, const QByteArray& head);

    QThread m_thread;
    QObject* m_context = nullptr;
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    mutable std::mutex m_lock;
    QMap<QByteArray, QByteArray> m_files;
    QMap<QByteArray, qint64> m_cuts;
    QMap<QByteArray, bool> m_ignoreRange;
    QList<Request> m_requests;
};
