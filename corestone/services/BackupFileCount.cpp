#include "corestone/services/BackupFileCount.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <utility>

namespace misc {
namespace {

// Replaces `to` in one step, as the rename system call does.
bool replaceFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Copies into `to`, which is a working name: a copy cut off is removed at the next save.
bool copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (source.error() != QFileDevice::NoError || target.write(chunk) != chunk.size())
            return false;
    }
    if (source.error() != QFileDevice::NoError || !target.flush())
        return false;
    target.close();
    // A backup keeps the document's permissions and time, as a copy by the system does.
    QFile copy(to);
    if (copy.open(QIODevice::ReadWrite)) {
        copy.setFileTime(source.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime);
        copy.close();
    }
    copy.setPermissions(source.permissions());
    return true;
}

CBackupFileCount::StepHook& stepHook()
{
    static CBackupFileCount::StepHook hook;
    return hook;
}

void step(int n)
{
    if (stepHook())
        stepHook()(n);
}

} // namespace

CBackupFileCount::CBackupFileCount(const QString& path, unsigned count)
    : m_count(count)
    , m_path(path)
{
    if (m_path.isEmpty() || m_count == 0)
        return;
    // Only a killed copy leaves one; what it held is still the document or a backup.
    if (IsExist(GetPartName(m_path)))
        QFile::remove(GetPartName(m_path));
}

void CBackupFileCount::SetStepHook(StepHook hook)
{
    stepHook() = std::move(hook);
}

bool CBackupFileCount::Rotate()
{
    if (m_path.isEmpty() || m_count == 0 || !IsExist(m_path))
        return true;
    // The backups move down into the nearest free name below the newest; only when none is
    // free does the oldest go. A gap left by a killed rotation is filled, not carried on.
    unsigned first = 0;
    if (IsExist(GetFileNameAt(m_path, m_count - 1))) {
        first = 1;
        for (unsigned i = m_count - 1; i-- > 0;) {
            if (!IsExist(GetFileNameAt(m_path, i))) {
                first = i + 1;
                break;
            }
        }
    } else {
        first = m_count;
    }
    for (unsigned i = first; i < m_count; ++i) {
        step(static_cast<int>(i - 1));
        RenameBakFile(GetFileNameAt(m_path, i), GetFileNameAt(m_path, i - 1));
    }
    // The copy is made under the ".part" name and renamed, so the newest backup name never
    // holds half a file.
    step(static_cast<int>(m_count - 1));
    const QString part = GetPartName(m_path);
    if (!copyFile(m_path, part))
        return false;
    step(static_cast<int>(m_count));
    if (!replaceFile(part, GetFileNameAt(m_path, m_count - 1))) {
        QFile::remove(part);
        return false;
    }
    return true;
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
    // One rename replaces `to`: no moment without either name.
    if (IsExist(from))
        replaceFile(from, to);
}

} // namespace misc
