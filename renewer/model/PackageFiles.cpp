/*
 * Plans which archive entries are installed and under which names. The constructor fills a map
 * from target path to entry; Drop, Rename and AddPermissions change only that map, and Write later
 * looks the entry up and unpacks it from the archive. Changes must therefore come before the
 * copier asks for Files.
 */
#include "renewer/model/PackageFiles.h"

CPackageFiles::CPackageFiles(CZipExtractor& zip, const QString& origin)
    : m_zip(zip)
    , m_origin(origin)
{
    for (const CZipExtractor::Item& item : zip.Items()) {
        // A later entry of the same name replaces an earlier one, as unpacking them in order would.
        if (item.folder)
            m_folders.insert(item.relative);
        else
            m_files.insert(item.relative, {item, item.permissions ? item.permissions : 0644u});
        // Adds the parent folders, which an archive need not list: "a/b/c.txt" yields "a/b" and
        // "a". Stopping at 0 avoids an empty name for a leading slash.
        for (qsizetype slash = item.relative.lastIndexOf(u'/'); slash > 0;
             slash = item.relative.lastIndexOf(u'/', slash - 1))
            m_folders.insert(item.relative.left(slash));
    }
}

void CPackageFiles::Drop(const QString& name)
{
    // Keys differ by case, so several may match and the loop runs to the end.
    for (auto it = m_files.begin(); it != m_files.end();) {
        if (!it.key().contains(u'/') && it.key().compare(name, Qt::CaseInsensitive) == 0)
            it = m_files.erase(it);
        else
            ++it;
    }
}

bool CPackageFiles::Rename(const QString& from, const QString& to)
{
    const auto found = m_files.constFind(from);
    if (found == m_files.cend())
        return false;
    // Copied first, because erase invalidates the iterator.
    const Planned file = found.value();
    m_files.erase(found);
    m_files.insert(to, file);
    return true;
}

void CPackageFiles::AddPermissions(const QString& relative, unsigned bits)
{
    const auto found = m_files.find(relative);
    if (found != m_files.end())
        found->mode |= bits;
}

QStringList CPackageFiles::Folders() const
{
    return QStringList(m_folders.cbegin(), m_folders.cend());
}

QList<CCopySource::File> CPackageFiles::Files() const
{
    QList<File> files;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        files.append({it.key(), it->mode, it->item.time});
    return files;
}

QString CPackageFiles::Origin(const QString& relative) const
{
    const auto found = m_files.constFind(relative);
    // Messages show the name inside the archive, even after a Rename.
    return m_origin + u'/' + (found == m_files.cend() ? relative : found->item.name);
}

bool CPackageFiles::Write(const QString& relative, QIODevice& out, QString& error)
{
    const auto found = m_files.constFind(relative);
    if (found == m_files.cend())
        return false;
    if (m_zip.Write(found->item, out))
        return true;
    error = m_zip.GetErrorMessage();
    return false;
}
