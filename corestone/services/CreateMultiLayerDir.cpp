/*
 * Creates a folder and its missing parents, judging success by a fresh check rather than mkpath's
 * result.
 */
#include "corestone/services/CreateMultiLayerDir.h"

#include <QDir>
#include <QFileInfo>

bool CreateMultiLayerDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isDir())
        return true;
    QDir().mkpath(clean);
    return QFileInfo(clean).isDir();
}
