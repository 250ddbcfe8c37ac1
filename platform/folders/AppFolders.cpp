/*
 * Works out where the program's folders lie and finds or creates paths. The folder functions
 * prefer an environment variable that holds an absolute path, fall back to a default otherwise,
 * and read the environment anew at each call. resolveFileName walks a path component by component
 * and swaps missing ones for an entry that matches ignoring case. makeFolders creates missing
 * parents from the top down.
 */
#include "platform/folders/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString fromEnvironment(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    // A relative value counts as unset, so the result does not depend on the current directory.
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return {};
    return QDir::cleanPath(value);
}

QString xdgFolder(const char* name, const QString& fallbackBelowHome)
{
    QString dir = fromEnvironment(name);
    if (dir.isEmpty())
        dir = QDir::cleanPath(QDir::homePath() + u'/' + fallbackBelowHome);
    return dir;
}

// Whether a file or a link of that name is there (a link whose end is missing included).
bool present(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The first name in `folder`, in name order, that is `name` ignoring case; empty when none.
QString entryIgnoringCase(const QString& folder, const QString& name)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return {};
    QString found;
    while (const dirent* entry = ::readdir(dir)) {
        const QString candidate = QFile::decodeName(entry->d_name);
        if (candidate == u"." || candidate == u".." || candidate.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // readdir returns entries in no fixed order; keeping the smallest makes the choice stable:
        // of "Data" and "data", "Data" wins.
        if (found.isEmpty() || candidate < found)
            found = candidate;
    }
    ::closedir(dir);
    return found;
}

} // namespace

QString programDir()
{
    QString dir = fromEnvironment("MEROVAST_PROGRAM_DIR");
    if (!dir.isEmpty())
        return dir;
    char buffer[4096];
    // readlink adds no terminating zero, so the returned length bounds the string.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return QDir::currentPath();
    return QFileInfo(QString::fromLocal8Bit(buffer, length)).absolutePath();
}

QString commonAppDataDir()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString tempRoot()
{
    return xdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QString downloadsDir()
{
    return xdgFolder("XDG_CACHE_HOME", QStringLiteral(".cache")) + QStringLiteral("/VorlinDownloads");
}

QString localSocketPath(const QString& name)
{
    QString dir = fromEnvironment("XDG_RUNTIME_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir + u'/' + name;
}

QString resolveFileName(const QString& path)
{
    if (path.isEmpty() || present(path))
        return path;
    // Nothing is tidied: ".." after a linked folder goes up from where the link leads, as the
    // system goes when the file is opened.
    const QStringList parts = QDir::fromNativeSeparators(path).split(u'/');
    // "/a/b" splits into "", "a" and "b"; the empty first part marks the root. A relative path
    // starts empty and is searched from ".".
    QString resolved = parts.front().isEmpty() ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        const QString at = resolved.isEmpty() || resolved.endsWith(u'/') ? resolved : resolved + u'/';
        // With only "/data/X.ini" on disk, "/Data/x.ini" first becomes "/data", and "x.ini" is
        // then looked up in that folder.
        if (part != u"." && part != u".." && !present(at + part)) {
            const QString entry = entryIgnoringCase(resolved.isEmpty() ? QStringLiteral(".") : resolved, part);
            if (entry.isEmpty())
                return path;
            resolved = at + entry;
        } else {
            resolved = at + part;
        }
    }
    return resolved;
}

int makeFolders(const QString& folder)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return 0;
    const qsizetype slash = folder.lastIndexOf(u'/');
    if (slash > 0)
        if (const int code = makeFolders(folder.left(slash)))
            return code;
    // For "/a/b/" the recursive call has already made "/a/b", so mkdir reports EEXIST here, which
    // counts as success.
    return ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

} // namespace platform
