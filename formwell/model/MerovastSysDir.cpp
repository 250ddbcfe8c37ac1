/*
 * Builds the paths of the system data folder and its picture folder once each from the program's
 * folder, and opens files in the former. Both end in a slash, so a file name is simply appended.
 */
#include "formwell/model/MerovastSysDir.h"

#include "corestone/services/vlGetAppDir.h"
#include "platform/archive/CFile.h"
#include "platform/folders/AppFolders.h"

CMerovastSysDir::CMerovastSysDir()
    : m_dir(QString(misc::vlGetAppDir()) + QStringLiteral("/Merovast Sys/"))
{
}

CMerovastSysDir& CMerovastSysDir::Singleton()
{
    static CMerovastSysDir dir;
    return dir;
}

QString CMerovastSysDir::GetPictureDir() const
{
    static const QString pictures = QString(misc::vlGetAppDir()) + QStringLiteral("/Merovast Sys/图形/");
    return pictures;
}

bool CMerovastSysDir::OpenFile(const QString& name, platform::CFile& file, unsigned flags)
{
    if (file.Open(platform::resolveFileName(m_dir + name), flags))
        return true;
    // The caller gets a closed file object back after a failed Open.
    file.Close();
    return false;
}
