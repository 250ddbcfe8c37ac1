/*
 * Finds the help page under the program's folder and opens it with the system's handler, or warns
 * when it is missing. One static object does this and clears its registry slot on destruction.
 */
#include "merovast/app/HelpInvoker.h"

#include "formwell/model/vlSingleton.h"
#include "platform/folders/AppFolders.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace merovast {

CHelpInvoker& CHelpInvoker::GetObj()
{
    static CHelpInvoker invoker;
    return invoker;
}

CHelpInvoker::CHelpInvoker() = default;

CHelpInvoker::~CHelpInvoker()
{
    // Runs when static objects are destroyed, so the registry is not left pointing at a dead
    // object.
    vlSingleton::Singleton().Set(vlSingleton::TYPE_HELP, nullptr);
}

QString CHelpInvoker::GetHelpPath()
{
    return platform::resolveFileName(platform::programDir() + QStringLiteral("/帮助/index.html"));
}

void CHelpInvoker::ShowHelp()
{
    const QString path = GetHelpPath();
    if (!QFileInfo::exists(path)) {
        platform::messageBox(platform::formatText(u"找不到帮助文件：%s", path), QStringLiteral("Merovast"),
                             platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace merovast
