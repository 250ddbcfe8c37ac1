/*
 * Keeps a process-wide set of the paths whose failure was already told, so repeated failures of
 * one file raise a single box.
 */
#include "platform/file/WriteFailureNotice.h"

#include "platform/msgbox/MessageBox.h"

#include <QSet>
#include <mutex>

namespace platform {
namespace {

std::mutex& toldMutex()
{
    static std::mutex mutex;
    return mutex;
}

QSet<QString>& toldPaths()
{
    static QSet<QString> paths;
    return paths;
}

} // namespace

void tellWriteFailure(const QString& what, const WriteError& error)
{
    {
        std::lock_guard guard(toldMutex());
        if (toldPaths().contains(error.path))
            return;
        // Marked before the box opens, so a failure met in its event loop finds the path and
        // returns.
        toldPaths().insert(error.path);
    }
    messageBox(error.message(what), QString(), MB_OK | MB_ICONERROR);
}

void tellSettingsWriteFailure(const WriteError& error)
{
    tellWriteFailure(QStringLiteral("无法保存设置文件"), error);
}

void noteWriteSuccess(const QString& path)
{
    std::lock_guard guard(toldMutex());
    toldPaths().remove(path);
}

} // namespace platform
