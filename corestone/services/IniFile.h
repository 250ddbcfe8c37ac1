#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <utility>
#include <vector>

namespace misc {

// One ini file, read and written through the private-profile functions
// (platform/profile): every call reads the file, nothing is cut to a buffer size.
class CORESTONE_EXPORT CIniFile {
public:
    explicit CIniFile(const QString& path);
    virtual ~CIniFile();
    CIniFile(const CIniFile&) = default;
    CIniFile& operator=(const CIniFile&) = default;

    // Empty when the key is missing or empty, or the file absent.
    QString GetKeyValue(const QString& key, const QString& section);
    // Non-zero when key=value is written (file and section made as needed).
    int SetKey(const QString& value, const QString& key, const QString& section);
    // 1 when the section holds at least one key.
    int IsSectionExists(const QString& section) const;
    // Appends the section names in file order.
    void GetSectionNames(std::vector<QString>& names) const;
    // Appends one (key, value) per line of the section that has a key before its first '='.
    void GetSectionData(const QString& section, std::vector<std::pair<QString, QString>>& pairs) const;

private:
    QString m_path;
};

} // namespace misc
