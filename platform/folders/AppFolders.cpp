#include "platform/folders/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace platform {
namespace {

QString fromEnvironment(const char* name)
{
    const QString value = qEnvironmentVariable(name);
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

} // namespace

QString programDir()
{
    QString dir = fromEnvironment("MEROVAST_PROGRAM_DIR");
    if (!dir.isEmpty())
        return dir;
    char buffer[4096];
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
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const QStringList parts = clean.split(u'/');
    QString resolved = clean.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty())
            continue;
        QString candidate = resolved.isEmpty() || resolved.endsWith(u'/') ? resolved + part : resolved + u'/' + part;
        if (!QFileInfo::exists(candidate)) {
            const QDir dir(resolved.isEmpty() ? QStringLiteral(".") : resolved);
            bool found = false;
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    candidate = resolved.isEmpty() || resolved.endsWith(u'/') ? resolved + entry : resolved + u'/' + entry;
                    found = true;
                    break;
                }
            }
            if (!found)
                return path;
        }
        resolved = candidate;
    }
    return resolved;
}

} // namespace platform
