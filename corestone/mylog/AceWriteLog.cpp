/*
 * Passes log lines as ANSI bytes to one of two shared line writers, with a time stamp until
 * EnableTimeStamp(false) selects the plain one. Only text that arrives as bytes is cut to a limit.
 */
#include "corestone/mylog/AceWriteLog.h"

#include "corestone/mylog/LogLineWriter.h"

#include <QObject>
#include <QVariant>

namespace mylog {
namespace {

constexpr qsizetype kNarrowLineLimit = 511;

// Cuts at the byte limit without leaving half of a double-byte character behind.
QByteArray cutAnsi(const QByteArray& text)
{
    if (text.size() <= kNarrowLineLimit)
        return text;
    qsizetype end = 0;
    while (end < kNarrowLineLimit) {
        // Walks from the start because a second byte can also be 0x81 or more. After 510 single
        // bytes, a double-byte character would end at 512, so the cut falls at 510.
        const qsizetype width = uchar(text[end]) >= 0x81 ? 2 : 1;
        if (end + width > kNarrowLineLimit)
            break;
        end += width;
    }
    return text.left(end);
}

} // namespace

CAceWriteLog::CAceWriteLog()
    : m_lineWriter(&CTimeStampLineWriter::Singleton())
{
}

CAceWriteLog& CAceWriteLog::Singleton()
{
    static CAceWriteLog writer;
    return writer;
}

void CAceWriteLog::EnableTimeStamp(bool on)
{
    // Both writers are static objects, so the pointer is never freed.
    if (on)
        m_lineWriter = &CTimeStampLineWriter::Singleton();
    else
        m_lineWriter = &CPlainLineWriter::Singleton();
}

void CAceWriteLog::Output(const QString& text)
{
    const QByteArray ansi = platform::toAnsi(text);
    m_lineWriter->WriteLine(ansi.constData());
}

void CAceWriteLog::OutputAnsi(const QByteArray& text)
{
    const QByteArray line = cutAnsi(text);
    m_lineWriter->WriteLine(line.constData());
}

void CAceWriteLog::RefreshWnd(QObject* box) const
{
    if (box)
        box->setProperty("checked", true);
}

} // namespace mylog
