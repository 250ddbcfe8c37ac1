/*
 * Finds or makes one shared application-data folder and remembers its path, so later calls skip
 * the disk.
 */
#include "corestone/services/VorlinComAppDataDir.h"

#include "corestone/services/vlGetAppDir.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace myfile {

CVorlinComAppDataDir& CVorlinComAppDataDir::Singleton()
{
    static CVorlinComAppDataDir dir;
    return dir;
}

bool CVorlinComAppDataDir::IsExist(const QString& name) const
{
    return QFileInfo(name).isDir();
}

QString CVorlinComAppDataDir::GetDir()
{
    if (!m_dir.isEmpty())
        return m_dir;
    const QString dir = QString(misc::vlGetComAppDataDir()) + QStringLiteral("/vorlin");
    // The folder is looked up again after mkpath, and m_dir is set only once it exists.
    if (!IsExist(dir) && !(QDir().mkpath(dir) && IsExist(dir)))
        throw std::overflow_error("error:CVorlinComAppDataDir::GetDir");
    m_dir = dir;
    return m_dir;
}

} // namespace myfile
