/*
 * Builds dated log paths below a base folder, which Init must set first: an empty base would make
 * them relative to the working directory.
 */
#include "corestone/mylog/LogDirectory.h"

#include "corestone/services/CreateMultiLayerDir.h"

#include <QDateTime>

namespace mylog {

CLogDirectory& CLogDirectory::Singleton()
{
    static CLogDirectory directory;
    return directory;
}

void CLogDirectory::Init(const QString& base)
{
    CreateMultiLayerDir(base);
    m_base = base;
}

QString CLogDirectory::GetYMD_Dir(const QDateTime& t) const
{
    return m_base + t.toLocalTime().toString(QStringLiteral("yyyy/MM/dd/"));
}

QString CLogDirectory::CreateY_M_D_Dir(const QDateTime& t) const
{
    const QString dir = GetYMD_Dir(t);
    CreateMultiLayerDir(dir);
    return dir;
}

QString CLogDirectory::PathNameByCurrentTime() const
{
    // One clock reading serves folder and name, so a start at midnight cannot mix two days.
    const QDateTime now = QDateTime::currentDateTime();
    return CreateY_M_D_Dir(now) + now.toString(QStringLiteral("hh'h'mm'm'ss's'")) + QStringLiteral(".txt");
}

} // namespace mylog
