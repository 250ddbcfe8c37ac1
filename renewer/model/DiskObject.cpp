/*
 * Copies a set of folders and files into a target folder as one transaction. Each change is
 * recorded in a journal on disk before it is made, and replaced files are moved into a rollback
 * folder inside the target. A failure plays the journal backwards at once; after a crash, the next
 * copy or an explicit call to finish the interrupted one does so. The final "C" record decides the
 * outcome: with it the new files stay, without it the old state is restored.
 */
#include "renewer/model/DiskObject.h"

#include "renewer/model/UpdateLog.h"

#include <QDir>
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

// The temporary file lies beside its destination, so the final rename stays within one folder.
// rollBack relies on the same suffix to find leftovers.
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
    // Succeeds once the line has been written, flushed and synced, so the record reaches the disk
    // before the step it announces. Add('F', "bin/a") writes "F bin/a", and Add('C') writes just
    // "C".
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
    // With a "C" line the copy was complete, and what remains is deleting the rollback folder.
    if (std::find(lines.cbegin(), lines.cend(), QByteArray("C")) == lines.cend()) {
        // Undoing runs from last to first, so files inside a new folder go before the folder
        // itself; rmdir removes empty folders only.
        std::reverse(lines.begin(), lines.end());
        for (const QByteArray& line : lines) {
            // The shortest usable record is a letter, a space and one character. This also skips
            // the empty piece after the last newline.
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
                // The copy may have stopped before or after the final rename, so both names are
                // removed; a missing one does no harm.
                QFile::remove(path + kNewSuffix);
                QFile::remove(path);
                break;
            case 'R':
                QFile::remove(path + kNewSuffix);
                // No kept file means the original was not yet moved aside and still stands at its
                // path, so it must not be touched. The link test is needed because exists()
                // follows links and is false for a dangling one.
                if (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink())
                    std::rename(native(kept).constData(), native(path).constData());
                break;
            default:
                break;
            }
        }
    }
    // The journal goes last: if undoing is cut off, the next run can repeat it, since entries
    // already restored have no kept file any more.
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

// Fills and syncs the temporary file without touching the destination itself; the caller does the
// renames. On failure it sets m_error and leaves the leftover to rollBack.
bool CDiskObject::CopyOneFile(CCopySource& source, const CCopySource::File& file, const QString& to)
{
    const QString paths = u' ' + source.Origin(file.relative) + QStringLiteral(" -> ") + to;
    const QString temporary = to + kNewSuffix;
    QFile::remove(temporary);
    QFile copy(temporary);
    if (!copy.open(QIODevice::WriteOnly)) {
        m_error = copy.errorString() + paths;
        return false;
    }
    QString error;
    // QFile buffers its writes, so the flush has to precede the calls below that work on the raw
    // descriptor.
    if (!source.Write(file.relative, copy, error) || !copy.flush()) {
        m_error = (error.isEmpty() ? copy.errorString() : error) + paths;
        return false;
    }
    // After the last write, or it would set the time again.
    ::fchmod(copy.handle(), file.mode & 0777);
    if (file.modified.isValid()) {
        // UTIME_OMIT leaves the access time as it is; the modification time is set to whole
        // seconds.
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(file.modified.toSecsSinceEpoch()), 0}};
        ::futimens(copy.handle(), times);
    }
    // The contents must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(copy.handle()) != 0) {
        m_error = copy.errorString() + paths;
        return false;
    }
    copy.close();
    return true;
}

bool CDiskObject::CopyDirectories(CCopySource& source, const QString& target)
{
    m_error.clear();
    const QString to = QDir::cleanPath(target);
    if (to.isEmpty()) {
        m_error = QStringLiteral("CDiskObject internal error - check call parameters");
        return false;
    }
    // This must come before the new journal is opened. The rollback folder is the same and the
    // journal is opened for appending, so old records would mix with new ones.
    FinishInterruptedCopy(to);

    QStringList folders = source.Folders();
    folders.sort(); // parents before their children
    QList<CCopySource::File> files = source.Files();
    std::sort(files.begin(), files.end(),
              [](const CCopySource::File& a, const CCopySource::File& b) { return a.relative < b.relative; });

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
        // A link to a folder does not count as a folder; it is refused below instead of being
        // written through.
        if (info.isDir() && !info.isSymLink())
            continue;
        if (info.exists() || info.isSymLink())
            return fail(systemMessage(ENOTDIR) + u' ' + source.Origin(relative) + QStringLiteral(" -> ") + path);
        // If a crash falls between the record and mkdir, the later rmdir finds nothing and changes
        // nothing.
        if (!journal.Add('D', relative) || ::mkdir(native(path).constData(), 0755) != 0)
            return fail(systemMessage(errno) + u' ' + source.Origin(relative) + QStringLiteral(" -> ") + path);
    }
    for (const CCopySource::File& file : files) {
        const QString& relative = file.relative;
        const QString src = source.Origin(relative);
        const QString dst = to + u'/' + relative;
        const QFileInfo old(dst);
        if (old.isDir() && !old.isSymLink())
            return fail(systemMessage(EISDIR) + u' ' + src + QStringLiteral(" -> ") + dst);
        // The link test makes a dangling link count as a replacement, so it is kept and can be
        // restored.
        const bool replacing = old.exists() || old.isSymLink();
        if (!journal.Add(replacing ? 'R' : 'F', relative))
            return fail(QStringLiteral("无法写入 %1/journal").arg(rollbackDir));
        if (!CopyOneFile(source, file, dst))
            return fail(m_error);
        // To replace bin/app, "R bin/app" is journaled, bin/app.renewer-new is written, the old
        // file moves to files/bin/app under the rollback folder, and the new one takes its name.
        // Between the two renames bin/app does not exist; the record covers that gap.
        if (replacing) {
            const QString kept = rollbackDir + QStringLiteral("/files/") + relative;
            QDir().mkpath(QFileInfo(kept).absolutePath());
            if (std::rename(native(dst).constData(), native(kept).constData()) != 0)
                return fail(systemMessage(errno) + u' ' + dst + QStringLiteral(" -> ") + kept);
        }
        if (std::rename(native(dst + kNewSuffix).constData(), native(dst).constData()) != 0)
            return fail(systemMessage(errno) + u' ' + src + QStringLiteral(" -> ") + dst);
    }
    // This is the commit point: a crash before it undoes everything at the next run, while one
    // after it leaves only the rollback folder to delete.
    if (!journal.Add('C'))
        return fail(QStringLiteral("无法写入 %1/journal").arg(rollbackDir));
    QDir(rollbackDir).removeRecursively();
    return true;
}
