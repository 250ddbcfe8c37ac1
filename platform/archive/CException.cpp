/*
 * Turns the cause, file name and detail kept in an exception into readable text when it is asked
 * for. The base class's what() calls the virtual GetErrorMessage and keeps the UTF-8 result in the
 * object, so derived classes supply only the message.
 */
#include "platform/archive/CException.h"

using namespace Qt::StringLiterals;

namespace platform {

CException::~CException() = default;

const char* CException::what() const noexcept
{
    // Building the text allocates and may throw, which would end the program in a noexcept
    // function; the literal is the fallback. The pointer returned from m_what holds until the next
    // what() on this object or its destruction.
    try {
        m_what = GetErrorMessage().toUtf8();
        return m_what.constData();
    } catch (...) {
        return "platform::CException";
    }
}

namespace {

// For example, "file error [cause 1]" with file "a.dat" and detail "denied" becomes "file error
// [cause 1] (a.dat): denied".
QString withDetail(QString text, const QString& fileName, const QString& detail)
{
    if (!fileName.isEmpty())
        text += u" (%1)"_s.arg(fileName);
    if (!detail.isEmpty())
        text += u": "_s + detail;
    return text;
}

} // namespace

CArchiveException::CArchiveException(int cause, const QString& fileName, const QString& detail)
    : m_cause(cause), m_strFileName(fileName), m_detail(detail)
{
}

QString CArchiveException::GetErrorMessage() const
{
    // Indexed by Cause, so the order must follow the enum; a cause added after bufferFull needs a
    // text here and a new upper bound below.
    static const char* const texts[] = {
        "no error", "archive error", "archive written while loading", "unexpected end of archive",
        "archive read while storing", "bad index in archive", "bad class in archive",
        "unsupported schema in archive", "archive buffer full",
    };
    const char* text = m_cause >= 0 && m_cause <= bufferFull ? texts[m_cause] : "archive error";
    return withDetail(QString::fromLatin1(text) + u" [cause %1]"_s.arg(m_cause), m_strFileName, m_detail);
}

CFileException::CFileException(int cause, const QString& fileName, const QString& detail)
    : m_cause(cause), m_strFileName(fileName), m_detail(detail)
{
}

QString CFileException::GetErrorMessage() const
{
    static const char* const texts[] = {
        "no error", "file error", "file not found", "bad path", "too many open files",
        "access denied", "invalid file", "cannot remove the current folder", "folder full",
        "bad seek", "input/output error", "sharing violation", "lock violation", "disk full",
        "end of file",
    };
    const char* text = m_cause >= 0 && m_cause <= endOfFile ? texts[m_cause] : "file error";
    return withDetail(QString::fromLatin1(text) + u" [cause %1]"_s.arg(m_cause), m_strFileName, m_detail);
}

CInvalidArgException::CInvalidArgException(const QString& detail)
    : m_detail(detail)
{
}

QString CInvalidArgException::GetErrorMessage() const
{
    return withDetail(u"invalid argument"_s, QString(), m_detail);
}

} // namespace platform
