// A stand-in for the main program in the updater's tests: it carries a version in its ELF
// section, listens on the main window's socket, appends "started <version>" to the file named
// by STANDIN_LOG and quits when asked to close.
#include "include/MainWindowClass.h"
#include "platform/folders/AppFolders.h"
#include "platform/version/ProgramVersion.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

void note(const QByteArray& line)
{
    QFile log(qEnvironmentVariable("STANDIN_LOG"));
    if (log.open(QIODevice::Append))
        log.write(line + ' ' + platform::programVersion().toLatin1() + '\n');
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = platform::localSocketPath(QString::fromUtf16(kMainWindowClass));
    QLocalServer::removeServer(path);
    QLocalServer server;
    if (!server.listen(path))
        return 1;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, [socket] {
                if (socket->readAll().contains(QByteArray(kMainWindowCloseRequest)))
                    QCoreApplication::quit();
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    note("started");
    const int result = app.exec();
    server.close();
    note("closed");
    return result;
}
