/*
 * Passes log calls on to the writer m_current points at, so turning logging on or off only swaps
 * that pointer between two singletons. The forwarding methods call through it without a null
 * check, since it is set at construction and each switch sets it again.
 */
#include "corestone/mylog/WriteLogToFile.h"

#include "corestone/mylog/AceWriteLog.h"
#include "corestone/mylog/EmptyWriteLog.h"

#include <QObject>
#include <QVariant>

namespace mylog {

CWriteLogToFile::CWriteLogToFile()
    : m_current(&CAceWriteLog::Singleton())
{
}

CWriteLogToFile& CWriteLogToFile::Singleton()
{
    static CWriteLogToFile writer;
    return writer;
}

void CWriteLogToFile::OpenLog()
{
    m_current = &CAceWriteLog::Singleton();
}

void CWriteLogToFile::CloseLog()
{
    m_current = &CEmptyWriteLog::Singleton();
}

void CWriteLogToFile::Update(QObject* box, bool refresh)
{
    if (refresh) {
        RefreshWnd(box);
        return;
    }
    // A null box reads as unchecked and turns logging off.
    if (box && box->property("checked").toBool())
        OpenLog();
    else
        CloseLog();
}

void CWriteLogToFile::EnableTimeStamp(bool on)
{
    m_current->EnableTimeStamp(on);
}

void CWriteLogToFile::Output(const QString& text)
{
    m_current->Output(text);
}

void CWriteLogToFile::OutputAnsi(const QByteArray& text)
{
    m_current->OutputAnsi(text);
}

void CWriteLogToFile::RefreshWnd(QObject* box) const
{
    m_current->RefreshWnd(box);
}

} // namespace mylog
