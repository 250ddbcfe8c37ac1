#include "renewer/model/DiskObject.h"

#include "renewer/model/UpdateLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kNewSuffix = QStringLiteral(".renewer-new");

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)).trimmed();
}

// Journal lines: "D path" a folder made, "F path" a new file, "R path" a file replaced (the
// old one kept in files/), "C" all done.
class Journal {
public:
    explicit Journal(const QString& path)
        : m_file(path)
    {
    }
    bool Open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Append); }
    bool Add(char kind, const QString& relative = {})
    {
        const QByteArray line = QByteArray(1, kind) + (relative.isEmpty() ? QByteArray() : ' ' + relative.toUtf8()) + '\n';
        return m_file.write(line) == line.size() && m_file.flush() && ::fsync(m_file.handle()) == 0;
    }

private:
    QFile m_file;
};

void rollBack(const QString& target, const QString& rollbackDir)
{
    QFile journal(rollbackDir + QStringLiteral("/journal"));
    QList<QByteArray> lines;
    if (journal.open(QIODevice::ReadOnly))
        lines = journal.readAll().split('\n');
    if (std::find(lines.cbegin(), lines.cend(), QByteArray("C")) == lines.cend()) {
        std::reverse(lines.begin(), lines.end());
        for (const QByteArray& line : lines) {
            if (line.size() < 3)
                continue;
            const QString relative = QString::fromUtf8(line.mid(2));
            const QString path = target + u'/' + relative;
            const QString kept = rollbackDir + QStringLiteral("/files/") + relative;
            switch (line[0]) {
            case 'D':
                ::rmdir(native(path).constData());
                break;
            case 'F':
                QFile::remove(path + kNewSuffix);
                QFile::remove(path);
                break;
            case 'R':
                QFile::remove(path + kNewSuffix);
                if (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink())
                    std::rename(native(kept).constData(), native(path).constData());
                break;
            default:
                break;
            }
        }
    }
    QDir(rollbackDir).removeRecursively();
}

} // namespace

QString CDiskObject::RollbackDir(const QString& target)
{
    return QDir::cleanPath(target) + QStringLiteral("/.renewer-rollback");
}

bool CDiskObject::FinishInterruptedCopy(const QString& target)
{
    const QString dir = RollbackDir(target);
    if (!QFileInfo(dir).isDir())
        return false;
    WriteUpdateLog(QStringLiteral("完成上次中断的升级：恢复 %1").arg(target));
    rollBack(QDir::cleanPath(target), dir);
    return true;
}

bool CDiskObject::CopyOneFile(const QString& from, const QString& to)
{
    const QString temporary = to + kNewSuffix;
    QFile::remove(temporary);
    QFile source(from);
    QFile copy(temporary);
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)) {
        m_error = (source.isOpen() ? copy.errorString() : source.errorString()) + u' ' + from
            + QStringLiteral(" -> ") + to;
        return false;
    }
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(block.data(), block.size());
        if (n == 0)
            break;
        if (n < 0 || copy.write(block.constData(), n) != n) {
            m_error = (n < 0 ? source.errorString() : copy.errorString()) + u' ' + from + QStringLiteral(" -> ") + to;
            return false;
        }
    }
    if (!copy.flush()) {
        m_error = copy.errorString() + u' ' + from + QStringLiteral(" -> ") + to;
        return false;
    }
    // After the last write, or it would set the time again.
    struct stat status {};
    if (::fstat(source.handle(), &status) == 0) {
        ::fchmod(copy.handle(), status.st_mode & 0777);
        const timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
        ::futimens(copy.handle(), times);
    }
    if (::fsync(copy.handle()) != 0) {
        m_error = copy.errorString() + u' ' + from + QStringLiteral(" -> ") + to;
        return false;
    }
    copy.close();
    return true;
}

bool CDiskObject::CopyDirectories(const QString& source, const QString& target)
{
    m_error.clear();
    const QString from = QDir::cleanPath(source);
    const QString to = QDir::cleanPath(target);
    if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isDir()) {
        m_error = QStringLiteral("CDiskObject internal error - check call parameters");
        return false;
    }
    FinishInterruptedCopy(to);

    QStringList folders;
    QStringList files;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(from).relativeFilePath(it.filePath());
        (it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? folders : files) << relative;
    }
    folders.sort(); // parents before their children
    files.sort();

    const QString rollbackDir = RollbackDir(to);
    if (!QDir().mkpath(rollbackDir + QStringLiteral("/files"))) {
        m_error = QStringLiteral("无法创建目录 %1").arg(rollbackDir);
        return false;
    }
    Journal journal(rollbackDir + QStringLiteral("/journal"));
    auto fail = [&](const QString& message) {
        m_error = message;
        rollBack(to, rollbackDir);
        return false;
    };
    if (!journal.Open())
        return fail(QStringLiteral("无法写入 %1/journal").arg(rollbackDir));

    for (const QString& relative : folders) {
        const QString path = to + u'/' + relative;
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            continue;
        if (info.exists() || info.isSymLink())
            return fail(systemMessage(ENOTDIR) + u' ' + from + u'/' + relative + QStringLiteral(" -> ") + path);
        if (!journal.Add('D', relative) || ::mkdir(native(path).constData(), 0755) != 0)
            return fail(systemMessage(errno) + u' ' + from + u'/' + relative + QStringLiteral(" -> ") + path);
    }
    for (const QString& relative : files) {
        const QString src = from + u'/' + relative;
        const QString dst = to + u'/' + relative;
        const QFileInfo old(dst);
        if (old.isDir() && !old.isSymLink())
            return fail(systemMessage(EISDIR) + u' ' + src + QStringLiteral(" -> ") + dst);
        const bool replacing = old.exists() || old.isSymLink();
        if (!journal.Add(replacing ? 'R' : 'F', relative))
            return fail(QStringLiteral("无法写入 %1/journal").arg(rollbackDir));
        if (!CopyOneFile(src, dst))
            return fail(m_error);
        if (replacing) {
            const QString kept = rollbackDir + QStringLiteral("/files/") + relative;
            QDir().mkpath(QFileInfo(kept).absolutePath());
            if (std::rename(native(dst).constData(), native(kept).constData()) != 0)
                return fail(systemMessage(errno) + u' ' + dst + QStringLiteral(" -> ") + kept);
        }
        if (std::rename(native(dst + kNewSuffix).constData(), native(dst).constData()) != 0)
            return fail(systemMessage(errno) + u' ' + src + QStringLiteral(" -> ") + dst);
    }
    if (!journal.Add('C'))
        return fail(QStringLiteral("无法写入 %1/journal").arg(rollbackDir));
    QDir(rollbackDir).removeRecursively();
    return true;
}

bool CDiskObject::RemoveDirectories(const QString& folder)
{
    m_error.clear();
    if (folder.isEmpty()) {
        m_error = QStringLiteral("CDiskObject internal error - check call parameters");
        return false;
    }
    if (QDir(folder).removeRecursively())
        return true;
    m_error = systemMessage(errno) + u' ' + folder;
    return false;
}
