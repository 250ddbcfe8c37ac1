#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>

class QDateTime;

namespace mylog {

// Where the log files of the runs go: one folder per day below a base folder
// (the program passes platform::tempRoot() + "/Vorlin/Merovast/").
class CORESTONE_EXPORT CLogDirectory {
public:
    static CLogDirectory& Singleton();

    // Creates the base folder as needed and keeps it; `base` ends with a '/'.
    void Init(const QString& base);

    // The base followed by the local date of `t` as "YYYY/MM/DD/".
    QString GetYMD_Dir(const QDateTime& t) const;

    // The file of a run started now: its day folder, created as needed, and the local
    // time as "HHhMMmSSs.txt". Two starts within one second share a file.
    QString PathNameByCurrentTime() const;

private:
    CLogDirectory() = default;

    QString CreateY_M_D_Dir(const QDateTime& t) const;

    QString m_base;
};

} // namespace mylog
