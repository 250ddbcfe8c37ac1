#include "merovast/frame/EmergencySave.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

namespace merovast {
namespace {

// `name` + `tail`, the name shortened by whole characters so that the file system takes it:
// the project's own name may already be close to the longest.
QString fitted(QString name, const QString& tail)
{
    while (!name.isEmpty() && QFile::encodeName(name + tail).size() > NAME_MAX) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name + tail;
}

} // namespace

QString EmergencySavePath(const QString& projectPath, const QDateTime& now)
{
    const QFileInfo project(projectPath);
    const QString suffix = project.suffix().isEmpty() ? QStringLiteral("kqd") : project.suffix();
    const QString folder = project.absolutePath() + QLatin1Char('/');
    const QString stamp = QStringLiteral(".紧急保存-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder + fitted(project.completeBaseName(), stamp + QLatin1Char('.') + suffix);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder
            + fitted(project.completeBaseName(), stamp + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + suffix);
    return path;
}

} // namespace merovast
