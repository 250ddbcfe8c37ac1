#include "merovast/frame/EmergencySave.h"

#include <QFileInfo>

namespace merovast {

QString EmergencySavePath(const QString& projectPath, const QDateTime& now)
{
    const QFileInfo project(projectPath);
    const QString suffix = project.suffix().isEmpty() ? QStringLiteral("kqd") : project.suffix();
    const QString stem = project.absolutePath() + QLatin1Char('/') + project.completeBaseName()
        + QStringLiteral(".紧急保存-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stem + QLatin1Char('.') + suffix;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + suffix;
    return path;
}

} // namespace merovast
