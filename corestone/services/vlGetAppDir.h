#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>

namespace misc {

// The program folder, without a trailing '/': QString(misc::vlGetAppDir()).
// Asked once per process; an empty answer is asked again next time.
class CORESTONE_EXPORT vlGetAppDir {
public:
    operator QString() const;

    static QString s_strDir;
};

// The machine's common application-data folder (platform::commonAppDataDir()),
// remembered like vlGetAppDir.
class CORESTONE_EXPORT vlGetComAppDataDir {
public:
    operator QString() const;

    static QString s_strDir;
};

} // namespace misc
