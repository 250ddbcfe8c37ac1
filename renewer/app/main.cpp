// Renewer: checks the maker's update page, downloads a newer package in the background and
// installs it at its next run.
#include "platform/msgbox/MessageBox.h"
#include "renewer/app/UpdaterDlg.h"
#include "renewer/model/DownloadPack.h"
#include "renewer/model/SingleInstance.h"
#include "renewer/model/UpdateLog.h"
#include "renewer/model/UpdaterIni.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    WriteUpdateLog(QStringLiteral("启动升级程序。"));
    CUpdaterIni::WriteInstall(false);

    CSingleInstance instance;
    if (!instance.Acquire()) {
        CSingleInstance::AskFirstToComeForward();
        return 0;
    }

    CUpdaterDlg dialog([] { CDownloadPack().Run(); });
    QObject::connect(&instance, &CSingleInstance::activationRequested, &dialog, &CUpdaterDlg::BringForward);
    // The worker's message boxes are shown by the window's thread, the worker waiting for the answer.
    platform::setMessageBoxHandler([&dialog](const platform::MessageBoxRequest& request) {
        int answer = platform::IDOK;
        auto show = [&] {
            // Without a handler the platform shows the real box.
            platform::MessageBoxHandler ours = platform::setMessageBoxHandler({});
            answer = platform::messageBox(request.text, request.caption, request.type, dialog.isVisible() ? &dialog : nullptr);
            platform::setMessageBoxHandler(std::move(ours));
        };
        if (QThread::currentThread() == dialog.thread())
            show();
        else
            QMetaObject::invokeMethod(&dialog, show, Qt::BlockingQueuedConnection);
        return answer;
    });
    dialog.Start();
    const int result = app.exec();
    CUpdateLog::Singleton().Finish();
    return result;
}
