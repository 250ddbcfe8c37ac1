#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>

namespace myfile {

// The system's own folder "vorlin" in the common application-data folder; it holds
// the settings file.
class CORESTONE_EXPORT CVorlinComAppDataDir {
public:
    static CVorlinComAppDataDir& Singleton();

    // The folder, created when missing. Throws std::overflow_error
    // "error:CVorlinComAppDataDir::GetDir" when it can be neither found nor made;
    // the next call tries again.
    QString GetDir();

    // Forgets the remembered folder (tests that move the folders).
    void Reset() { m_dir.clear(); }

private:
    CVorlinComAppDataDir() = default;

    bool IsExist(const QString& name) const;

    QString m_dir;
};

} // namespace myfile
