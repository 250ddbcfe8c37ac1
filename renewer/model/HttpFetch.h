#pragma once

#include "renewer/RenewerExport.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// Blocking HTTP on the calling thread: each call runs a local event loop until its reply ends,
// so the updater's worker reads as one plain sequence of requests. Environment
// proxies and the system's certificates apply. Only http and https addresses are fetched.
class RENEWER_EXPORT CHttpFetch {
public:
    CHttpFetch();
    ~CHttpFetch();

    static bool IsFetchable(const QUrl& url);

    // Reads at most `limit` bytes of the body; `overran` tells whether more followed. False on
    // a network error or a status other than 200.
    bool Get(const QUrl& url, qsizetype limit, QByteArray& body, bool& overran);

    enum class Resume { Failed, Complete, Cut, Refused };
    // Brings the file at `partPath` (never through a link) up to the resource's full length,
    // resuming from its length with a Range request: 206 from that length appends, 200 starts
    // the file again, 416 whose total equals the length means it is complete. A 416 or 206 that
    // does not fit the file's length gives Refused; it and any other answer leave the file as
    // it was.
    // `total` receives the full length when known. Each chunk of at most `chunk` bytes is
    // appended and flushed, then `afterChunk` runs with the file's new length.
    Resume Download(const QUrl& url, const QString& partPath, qint64& total, qsizetype chunk,
                    const std::function<void(qint64)>& afterChunk);

private:
    QNetworkReply* Send(const QUrl& url, qint64 from);
    static void WaitForData(QNetworkReply* reply);

    std::unique_ptr<QNetworkAccessManager> m_network;
};
