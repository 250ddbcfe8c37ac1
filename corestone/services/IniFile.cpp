/*
 * Forwards ini-file reads and writes to the private-profile functions, with the path as the
 * object's sole state. The listing methods filter what comes back before appending it to the
 * caller's vector.
 */
#include "corestone/services/IniFile.h"

#include "platform/profile/PrivateProfile.h"

#include <QStringList>

namespace misc {

CIniFile::CIniFile(const QString& path)
    : m_path(path)
{
}

CIniFile::~CIniFile() = default;

QString CIniFile::GetKeyValue(const QString& key, const QString& section)
{
    return platform::profile::getString(m_path, section, key);
}

int CIniFile::SetKey(const QString& value, const QString& key, const QString& section)
{
    return platform::profile::writeString(m_path, section, key, value) ? 1 : 0;
}

int CIniFile::IsSectionExists(const QString& section) const
{
    // Judged by its keys, so a section that yields no key names counts as missing.
    return platform::profile::keyNames(m_path, section).isEmpty() ? 0 : 1;
}

void CIniFile::GetSectionNames(std::vector<QString>& names) const
{
    for (const QString& name : platform::profile::sectionNames(m_path)) {
        if (!name.isEmpty())
            names.push_back(name);
    }
}

void CIniFile::GetSectionData(const QString& section, std::vector<std::pair<QString, QString>>& pairs) const
{
    for (const QString& line : platform::profile::section(m_path, section)) {
        const qsizetype equals = line.indexOf(u'=');
        // indexOf gives -1 without '=' and 0 for an empty key; both are skipped. The first '='
        // splits, so "a=b=c" gives (a, b=c).
        if (equals <= 0)
            continue;
        pairs.emplace_back(line.left(equals), line.mid(equals + 1));
    }
}

} // namespace misc
