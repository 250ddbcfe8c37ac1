/*
 * Writes timestamped lines to a log file chosen by the day. Write compares the day's path with
 * m_path and, when they differ, ends the old file and opens the new one; Finish ends the open
 * file. One mutex guards the clock, the path and the file, so lines from different threads do not
 * mix.
 */
#include "renewer/model/UpdateLog.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/folders/AppFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QByteArray kClosingText = QByteArrayLiteral("\n===============Finish Loging================\n\n");

QByteArray twoDigits(int n)
{
    // Pads to two places, so 5 becomes "05" and names and timestamps keep a fixed width.
    return QByteArray::number(n).rightJustified(2, '0');
}

} // namespace

CUpdateLog& CUpdateLog::Singleton()
{
    static CUpdateLog log;
    return log;
}

CUpdateLog::CUpdateLog()
{
    // A start file is opened before the first line picks the day's file; it only ever
    // receives the closing text, but keeps its place.
    Open(platform::programDir() + QStringLiteral("/demo.log"));
}

CUpdateLog::~CUpdateLog()
{
    // A Finish called earlier does no harm: the file is then closed and no second closing text is
    // written.
    Finish();
}

QString CUpdateLog::DayFilePath(const QDateTime& t)
{
    const QDate d = t.date();
    return platform::tempRoot() + QStringLiteral("/Vorlin/Renewer/") + QString::number(d.year()) + u'/'
        + QString::fromLatin1(twoDigits(d.month())) + QStringLiteral("/log_") + QString::number(d.year())
        + QString::fromLatin1(twoDigits(d.month()) + twoDigits(d.day())) + QStringLiteral(".txt");
}

bool CUpdateLog::Open(const QString& path)
{
    m_path = path;
    m_file.setFileName(path);
    // Append keeps what earlier runs wrote. The folder is created only after a first failure,
    // which is normal for the first line of a month.
    if (m_file.open(QIODevice::Append))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return m_file.open(QIODevice::Append);
}

void CUpdateLog::SetClock(Clock clock)
{
    std::lock_guard guard(m_lock);
    m_clock = std::move(clock);
}

void CUpdateLog::Write(const QString& message)
{
    std::lock_guard guard(m_lock);
    // The clock is read once, so the file's day and the line's timestamp agree even around
    // midnight.
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    const QString path = DayFilePath(now);
    if (path != m_path) {
        if (m_file.isOpen()) {
            m_file.write(kClosingText);
            m_file.close();
        }
        Open(path);
    }
    if (!m_file.isOpen())
        return;
    const QDate d = now.date();
    const QTime t = now.time();
    QByteArray line = QByteArray::number(d.year()).rightJustified(4, '0') + '/' + twoDigits(d.month()) + '/'
        + twoDigits(d.day()) + ' ' + twoDigits(t.hour()) + ':' + twoDigits(t.minute()) + ':' + twoDigits(t.second())
        + ':' + QByteArray::number(t.msec()).rightJustified(3, '0') + " \t";
    // The limit is applied after the conversion, so it counts code-page bytes and not characters.
    line += platform::toAnsi(message).left(kMaxMessageBytes);
    line += '\n';
    m_file.write(line);
    // Flushed line by line, so what was logged reaches the file even if the process ends abruptly.
    m_file.flush();
}

void CUpdateLog::Finish()
{
    std::lock_guard guard(m_lock);
    if (m_file.isOpen()) {
        m_file.write(kClosingText);
        m_file.close();
    }
    // With the path forgotten, a later Write finds a difference and opens the day's file again.
    m_path.clear();
}

void WriteUpdateLog(const QString& message)
{
    CUpdateLog::Singleton().Write(message);
}
