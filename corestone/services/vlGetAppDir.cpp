/*
 * Answers the two folder conversions from static strings, filling each from the platform layer at
 * the first conversion that finds it empty.
 */
#include "corestone/services/vlGetAppDir.h"

#include "platform/folders/AppFolders.h"

namespace misc {

QString vlGetAppDir::s_strDir;
QString vlGetComAppDataDir::s_strDir;

vlGetAppDir::operator QString() const
{
    if (s_strDir.isEmpty())
        s_strDir = platform::programDir();
    return s_strDir;
}

vlGetComAppDataDir::operator QString() const
{
    if (s_strDir.isEmpty())
        s_strDir = platform::commonAppDataDir();
    return s_strDir;
}

} // namespace misc
