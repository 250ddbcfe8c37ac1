#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>

namespace misc {

// A program's dotted version text such as "1.2.10.3".
class CORESTONE_EXPORT CProdVersion {
public:
    explicit CProdVersion(const QString& version);

    QString GetVersionStr() const { return m_version; }
    // True when this version is later than `other`: the numbers are compared in turn from
    // the left, a number missing from the shorter text counting as 0.
    bool IsNewest(const CProdVersion& other) const;

private:
    bool DoIsNewest(const QString& mine, const QString& other) const;

    QString m_version;
};

} // namespace misc
