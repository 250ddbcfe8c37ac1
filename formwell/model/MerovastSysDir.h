#pragma once

#include "formwell/FormwellExport.h"

#include <QString>

namespace platform {
class CFile;
}

// The system data folder "Merovast Sys" beside the program, which holds the common-formula
// file, and its picture folder "图形" with the drawings of the formula groups.
class FORMWELL_EXPORT CMerovastSysDir {
public:
    static CMerovastSysDir& Singleton();

    CMerovastSysDir(const CMerovastSysDir&) = default;
    CMerovastSysDir& operator=(const CMerovastSysDir&) = default;

    // The folder, ending with '/'.
    QString GetDir() const { return m_dir; }
    // The picture folder, ending with '/'; a group's drawing is <group>.pld in it.
    QString GetPictureDir() const;

    // Opens `name` of the folder (its case ignored when the exact name is missing) through
    // the file object's own Open with `flags`; false, with nothing shown or logged and the
    // file left closed, when it does not open.
    bool OpenFile(const QString& name, platform::CFile& file, unsigned flags);

private:
    CMerovastSysDir();

    QString m_dir;
};
