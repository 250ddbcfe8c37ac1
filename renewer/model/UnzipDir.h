#pragma once

#include "renewer/RenewerExport.h"

#include <QString>

// Unpacks a package and hands the unpacked tree to CAppDir.
class RENEWER_EXPORT CUnzipDir {
public:
    static bool Run(const QString& packagePath, const QString& unpackDir);
};

// The program folder and the updater's own file in it, and the step that installs an unpacked
// tree there.
class RENEWER_EXPORT CAppDir {
public:
    // The updater's own file in the program folder; the waiting copy replaces its last
    // character by "_".
    static QString OwnFileName() { return QStringLiteral("renewer"); }
    static QString WaitingCopyName();
    static QString MainProgramName() { return QStringLiteral("merovast"); }

    static bool Update(const QString& unpackDir);
};
