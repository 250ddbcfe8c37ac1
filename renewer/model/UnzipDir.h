#pragma once

#include "renewer/RenewerExport.h"

#include <QString>

class CPackageFiles;

// Checks a package and hands its files to CAppDir.
class RENEWER_EXPORT CUnzipDir {
public:
    // Reads the package through `packageFd`, the open file whose bytes were verified, and
    // nothing else; `packagePath` only names it in messages.
    bool Run(int packageFd, const QString& packagePath);

    // Set when the check failed (nothing of the program folder touched): why, and whether
    // the package itself was at fault rather than the disk.
    QString GetUnpackError() const { return m_unpackError; }
    bool IsPackageFault() const { return m_packageFault; }

private:
    QString m_unpackError;
    bool m_packageFault = false;
};

// The program folder and the updater's own file in it, and the step that installs a package's
// files there.
class RENEWER_EXPORT CAppDir {
public:
    // The updater's own file in the program folder; the waiting copy replaces its last
    // character by "_".
    static QString OwnFileName() { return QStringLiteral("renewer"); }
    static QString WaitingCopyName();
    static QString MainProgramName() { return QStringLiteral("merovast"); }

    static bool Update(CPackageFiles& package);
};
