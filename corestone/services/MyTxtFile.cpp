/*
 * Reads the first word of a small file and replaces the file's whole content. CTxtRdWtAtExeDir
 * builds a path in the program folder and hands each call to a temporary CMyTxtFile, whose Read
 * and Write work on bytes; ReadW and the text Write convert from and to the ANSI code page.
 */
#include "corestone/services/MyTxtFile.h"

#include "corestone/services/vlGetAppDir.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/file/FileReplacer.h"

#include <QFile>

namespace myfile {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

CMyTxtFile::CMyTxtFile(const QString& path)
    : m_path(path)
{
}

QString CMyTxtFile::GetPath() const
{
    return m_path;
}

QByteArray CMyTxtFile::Read()
{
    QFile file(GetPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    qsizetype begin = 0;
    // Both loops stop at the end of the data, so an empty or blank file gives an empty word; "  ab
    // cd" gives begin 2, end 4 and "ab".
    while (begin < bytes.size() && isBlank(bytes[begin]))
        ++begin;
    qsizetype end = begin;
    while (end < bytes.size() && !isBlank(bytes[end]))
        ++end;
    return bytes.mid(begin, end - begin);
}

QString CMyTxtFile::ReadW()
{
    return platform::fromAnsi(Read());
}

bool CMyTxtFile::Write(const QByteArray& text, platform::WriteError* error)
{
    return platform::replaceFileContents(GetPath(), text, error);
}

CTxtRdWtAtExeDir::CTxtRdWtAtExeDir(const QString& name)
    : m_name(name)
{
}

CTxtRdWtAtExeDir::~CTxtRdWtAtExeDir() = default;

QString CTxtRdWtAtExeDir::GetPath() const
{
    // No separator is added here, hence the leading '/' required in m_name.
    return QString(misc::vlGetAppDir()) + m_name;
}

QString CTxtRdWtAtExeDir::ReadW()
{
    return CMyTxtFile(GetPath()).ReadW();
}

bool CTxtRdWtAtExeDir::Write(const QString& text, platform::WriteError* error)
{
    return CMyTxtFile(GetPath()).Write(platform::toAnsi(text), error);
}

} // namespace myfile
