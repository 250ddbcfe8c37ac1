#include "corestone/services/BackupFileCount.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace misc {
namespace {

// Replaces `to` in one step, as the rename system call does.
bool replaceFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Copies through a temporary file, so an interrupted copy never leaves a partial ".part".
bool copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (source.error() != QFileDevice::NoError || target.write(chunk) != chunk.size())
            return false;
    }
    if (source.error() != QFileDevice::NoError || !target.commit())
        return false;
    // A backup keeps the document's permissions and time, as a copy by the system does.
    QFile copy(to);
    if (copy.open(QIODevice::ReadWrite)) {
        copy.setFileTime(source.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime);
        copy.close();
    }
    copy.setPermissions(source.permissions());
    return true;
}

} // namespace

struct CBackupFileCount::PartCopy {
    PartCopy(const QString& document, const QString& part)
        : document(document)
        , part(part)
    {
    }
    PartCopy(const PartCopy&) = delete;
    PartCopy& operator=(const PartCopy&) = delete;

    QString document;
    QString part;
    bool ran = false;

    ~PartCopy()
    {
        if (!ran && QFileInfo::exists(part))
            replaceFile(part, document);
    }
};

CBackupFileCount::CBackupFileCount(const QString& path, unsigned count)
    : m_count(count)
    , m_path(path)
{
    if (m_path.isEmpty() || m_count == 0)
        return;
    const QString part = GetPartName(m_path);
    if (copyFile(m_path, part))
        m_part = std::make_shared<PartCopy>(m_path, part);
}

void CBackupFileCount::Run(const QString& savedPath)
{
    if (m_path.isEmpty() || m_count == 0)
        return;
    if (m_part)
        m_part->ran = true;
    // Without a saved path the names would point into the working folder.
    if (!savedPath.isEmpty()) {
        if (IsExist(GetFileNameAt(savedPath, 0)))
            QFile::remove(GetFileNameAt(savedPath, 0));
        for (unsigned i = 1; i < m_count; ++i)
            RenameBakFile(GetFileNameAt(savedPath, i), GetFileNameAt(savedPath, i - 1));
    }
    // Fails, leaving the copy where it is, when it is missing or the newest backup is still there.
    QFile::rename(GetPartName(m_path), GetFileNameAt(m_path, m_count - 1));
}

QString CBackupFileCount::GetExt()
{
    return QStringLiteral("bak");
}

QString CBackupFileCount::GetPartName(const QString& path)
{
    return path + QStringLiteral(".part");
}

QString CBackupFileCount::GetFileNameAt(const QString& path, unsigned i)
{
    return path + u'.' + GetExt() + QString::number(i);
}

bool CBackupFileCount::IsExist(const QString& path)
{
    return QFileInfo::exists(path);
}

void CBackupFileCount::RenameBakFile(const QString& from, const QString& to)
{
    if (!IsExist(from))
        return;
    if (IsExist(to))
        QFile::remove(to);
    QFile::rename(from, to);
}

} // namespace misc
