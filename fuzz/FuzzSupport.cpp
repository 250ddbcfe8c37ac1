/*
 * Gives fuzz targets a temporary folder for input files and answers message boxes without a user.
 */
#include "FuzzSupport.h"

#include "platform/msgbox/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace fuzzsupport {

QString workFolder()
{
    // Made by the first call and removed with its contents when the static is destroyed at normal
    // exit.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/merovast-fuzz-XXXXXX"));
    return folder.path();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString writeInput(const QString& name, const QByteArray& bytes)
{
    // The same name gives the same path, so a later input overwrites the earlier one.
    const QString path = workFolder() + u'/' + name;
    writeFile(path, bytes);
    return path;
}

void answerMessageBoxes()
{
    // The static's initialiser installs the handler, so later calls do nothing.
    static const bool installed = [] {
        platform::setMessageBoxHandler([](const platform::MessageBoxRequest& request) {
            if (qEnvironmentVariableIsSet("FUZZ_SHOW_MESSAGES"))
                std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
            return platform::defaultAnswer(request.type);
        });
        return true;
    }();
    (void)installed;
}

} // namespace fuzzsupport
