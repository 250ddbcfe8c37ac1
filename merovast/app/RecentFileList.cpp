/*
 * Keeps the recent project paths in memory and copies them to and from the application profile.
 * Add and Remove change memory alone, so the caller must follow them with WriteList.
 */
#include "merovast/app/RecentFileList.h"

#include "platform/appprofile/AppProfile.h"

#include <QFileInfo>

namespace merovast {
namespace {

const QString kSection = QStringLiteral("Recent File List");

QString entry(int index)
{
    // Indexes start at 0 and profile names at 1: entry(0) is "File1".
    return QStringLiteral("File") + QString::number(index + 1);
}

} // namespace

void CRecentFileList::ReadList()
{
    m_files.clear();
    for (int i = 0; i < kSize; ++i) {
        const QString path = platform::getProfileString(kSection, entry(i));
        // Skipping blanks and repeats closes gaps: entries A, blank, A, B load as A, B.
        if (!path.isEmpty() && !m_files.contains(path))
            m_files << path;
    }
}

void CRecentFileList::WriteList() const
{
    // Unused slots are written empty, or a removed file would return at the next read.
    for (int i = 0; i < kSize; ++i)
        platform::writeProfileString(kSection, entry(i), i < m_files.size() ? m_files[i] : QString());
}

void CRecentFileList::Add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing first turns a repeat into a move: adding C to A, B, C, D gives C, A, B, D.
    m_files.removeAll(absolute);
    m_files.prepend(absolute);
    while (m_files.size() > kSize)
        m_files.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

} // namespace merovast
