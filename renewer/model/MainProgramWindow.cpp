/*
 * Detects the main program by whether a connection to its local socket succeeds within kConnectMs,
 * and asks it to close by writing one request there.
 */
#include "renewer/model/MainProgramWindow.h"

#include "include/MainWindowClass.h"
#include "platform/folders/AppFolders.h"

#include <QLocalSocket>

namespace main_program_window {
namespace {

constexpr int kConnectMs = 1000;

bool connect(QLocalSocket& socket)
{
    socket.connectToServer(platform::localSocketPath(QString::fromUtf16(kMainWindowClass)));
    return socket.waitForConnected(kConnectMs);
}

} // namespace

bool IsRunning()
{
    QLocalSocket socket;
    const bool running = connect(socket);
    socket.abort();
    return running;
}

bool RequestClose()
{
    QLocalSocket socket;
    if (!connect(socket))
        return false;
    socket.write(kMainWindowCloseRequest);
    // The write is only buffered until this wait. True means the request was sent, not that the
    // program has closed.
    const bool sent = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace main_program_window
