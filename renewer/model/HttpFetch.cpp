/*
 * Turns Qt's asynchronous replies into blocking reads and continues partly downloaded files. Get
 * and Download send their request through Send, then alternate between WaitForData and a bounded
 * read until the reply has finished and its buffer is drained; Get collects in memory, Download
 * appends to a file. Download waits for the headers first, because the status decides whether the
 * bytes on disk are kept, dropped or already complete. The file's length is the only resume state,
 * so nothing but body bytes may go into it.
 */
#include "renewer/model/HttpFetch.h"

#include "renewer/model/ProgressNotifier.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "bytes 100-199/200" gives 100 and 200; "bytes */200" gives -1 and 200.
bool parseContentRange(const QByteArray& header, qint64& start, qint64& total)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*bytes\\s+(?:(\\d+)-\\d+|\\*)/(\\d+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromLatin1(header));
    if (!match.hasMatch())
        return false;
    start = match.capturedLength(1) ? match.captured(1).toLongLong() : -1;
    // A total too large for qint64 converts to 0, which the callers' comparisons with the file's
    // length then reject.
    total = match.captured(2).toLongLong();
    return true;
}

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

void waitForHeaders(QNetworkReply* reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The condition is tested again after each wake-up, since metaDataChanged alone does not prove
    // that a status has arrived.
    while (!reply->isFinished() && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        loop.exec();
}

} // namespace

CHttpFetch::CHttpFetch()
    : m_network(std::make_unique<QNetworkAccessManager>())
{
}

CHttpFetch::~CHttpFetch() = default;

bool CHttpFetch::IsFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QNetworkReply* CHttpFetch::Send(const QUrl& url, qint64 from)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(CRenewerPacing::Current().transferTimeoutMs);
    // Keeps the body uncompressed, so that Range offsets, the announced length and the bytes on
    // disk all count the same thing.
    request.setRawHeader("Accept-Encoding", "identity");
    if (from > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(from) + '-');
    return m_network->get(request);
}

void CHttpFetch::WaitForData(QNetworkReply* reply)
{
    // Must be tested before the loop starts: a reply that has already finished sends no further
    // signal, and exec would then never return.
    if (reply->bytesAvailable() > 0 || reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

bool CHttpFetch::Get(const QUrl& url, qsizetype limit, QByteArray& body, bool& overran)
{
    body.clear();
    overran = false;
    if (!IsFetchable(url))
        return false;
    ReplyPtr reply(Send(url, 0));
    reply->setReadBufferSize(limit + 1);
    for (;;) {
        WaitForData(reply.get());
        if (reply->bytesAvailable() > 0) {
            // Asking for one byte more than the limit is what reveals an overrun: with a limit of
            // 100, a body of 100 bytes passes and a 101st byte sets overran.
            body += reply->read(limit + 1 - body.size());
            if (body.size() > limit) {
                body.truncate(limit);
                overran = true;
                break;
            }
            continue;
        }
        if (reply->isFinished())
            break;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status == 200 && (overran || reply->error() == QNetworkReply::NoError);
}

CHttpFetch::Resume CHttpFetch::Download(const QUrl& url, const QString& partPath, qint64& total, qsizetype chunk,
                                        const std::function<void(qint64)>& afterChunk)
{
    total = -1;
    if (!IsFetchable(url))
        return Resume::Failed;
    // There is no O_TRUNC, so bytes from an earlier run survive. The type is checked on the opened
    // descriptor rather than the name, which could point elsewhere by then.
    const int fd = ::open(QFile::encodeName(partPath).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    struct stat fileStatus {};
    if (fd < 0 || ::fstat(fd, &fileStatus) != 0 || !S_ISREG(fileStatus.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return Resume::Failed;
    }
    QFile part;
    if (!part.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Resume::Failed;
    }
    const qint64 have = part.size();
    ReplyPtr reply(Send(url, have));
    reply->setReadBufferSize(chunk);
    waitForHeaders(reply.get());

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qint64 start = -1;
    if (status == 206) {
        // With 100 bytes on disk, "bytes 100-199/200" is accepted, while "bytes 0-199/200" is
        // refused because appending it would repeat the first 100 bytes.
        if (!parseContentRange(reply->rawHeader("Content-Range"), start, total) || start != have || total <= have)
            return Resume::Refused;
    } else if (status == 200) {
        bool ok = false;
        total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        // Without an announced length the end could not be recognised. The old bytes are dropped
        // only once that length is known, so a reply without one leaves the file alone.
        if (!ok || total <= 0 || !part.resize(0))
            return Resume::Failed;
    } else if (status == 416) {
        return parseContentRange(reply->rawHeader("Content-Range"), start, total) && start < 0 && total == have
                && have > 0
            ? Resume::Complete
            : Resume::Refused;
    } else {
        return Resume::Failed;
    }

    part.seek(part.size());
    for (;;) {
        WaitForData(reply.get());
        if (reply->bytesAvailable() > 0) {
            const QByteArray bytes = reply->read(chunk);
            if (part.write(bytes) != bytes.size() || !part.flush())
                return Resume::Cut;
            // Leaving before afterChunk keeps the reported length from exceeding total.
            if (part.size() > total)
                break;
            afterChunk(part.size());
            continue;
        }
        if (reply->isFinished())
            break;
    }
    // The length alone decides, not the reply's error. A shorter file is kept, and the next call
    // asks for the rest from that point.
    if (part.size() == total)
        return Resume::Complete;
    if (part.size() > total)
        part.resize(0); // a server sending more than it announced: nothing to trust
    return Resume::Cut;
}
