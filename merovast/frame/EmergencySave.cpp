/*
 * Derives the name of an emergency copy from the project's folder, base name and suffix plus a
 * time stamp, then counts upward until no file of that name exists.
 */
#include "merovast/frame/EmergencySave.h"

#include "platform/file/FileReplacer.h"

#include <QFileInfo>

namespace merovast {

QString EmergencySavePath(const QString& projectPath, const QDateTime& now)
{
    const QFileInfo project(projectPath);
    const QString suffix = project.suffix().isEmpty() ? QStringLiteral("kqd") : project.suffix();
    const QString folder = project.absolutePath() + QLatin1Char('/');
    const QString stamp = QStringLiteral(".紧急保存-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder + platform::fittedFileName(project.completeBaseName(), stamp + QLatin1Char('.') + suffix);
    // A second save within the same second ends in -2, the next in -3.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder
            + platform::fittedFileName(project.completeBaseName(), stamp + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + suffix);
    return path;
}

} // namespace merovast
