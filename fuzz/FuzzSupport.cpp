#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzzsupport {

QString workFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/merovast-fuzz-XXXXXX"));
    return folder.path();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString writeInput(const QString& name, const QByteArray& bytes)
{
    const QString path = workFolder() + u'/' + name;
    writeFile(path, bytes);
    return path;
}

} // namespace fuzzsupport
