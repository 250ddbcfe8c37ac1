/*
 * Exercises the close request server with a client socket in the same process. The client needs
 * this thread's event loop, so the tests pump events instead of blocking. Each test counts the
 * server's callbacks and waits, with a time limit, for the count to change.
 */
#include "include/MainWindowClass.h"
#include "merovast/frame/CloseRequestServer.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <gtest/gtest.h>

using merovast::CCloseRequestServer;

namespace {

// Runs events until `done` holds or two seconds have passed.
template <class Done>
bool processUntil(Done done)
{
    QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met in the last pass counts even if the deadline has
    // expired.
    return done();
}

// True means connected and written, not that the server has read the pieces; callers must still
// run events.
bool sendToMainWindow(const QList<QByteArray>& pieces, bool& connected)
{
    QLocalSocket socket;
    socket.connectToServer(CCloseRequestServer::SocketPath());
    connected = processUntil([&] { return socket.state() == QLocalSocket::ConnectedState; });
    if (!connected)
        return false;
    for (const QByteArray& piece : pieces) {
        socket.write(piece);
        // Pushes each piece out before the next is written, so that the pieces are not simply
        // joined in the socket's buffer.
        socket.flush();
        QCoreApplication::processEvents();
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace

TEST(CloseRequest, TheUpdatersRequestClosesTheWindowOnceEvenInPieces)
{
    int closes = 0;
    CCloseRequestServer server([&] { ++closes; });
    ASSERT_TRUE(server.Listen());
    EXPECT_TRUE(CCloseRequestServer::SocketPath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));

    bool connected = false;
    ASSERT_TRUE(sendToMainWindow({QByteArray("hello\n")}, connected));
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 0);

    const QByteArray request(kMainWindowCloseRequest);
    ASSERT_TRUE(sendToMainWindow({request.left(3), request.mid(3)}, connected));
    EXPECT_TRUE(processUntil([&] { return closes == 1; }));
    // The wait stops at the first call; this further pass gives a repeated one the chance to show.
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 1);

    // A second program does not take the name from a running one.
    CCloseRequestServer second([] {});
    EXPECT_FALSE(second.Listen());
    EXPECT_TRUE(server.IsListening());
}

TEST(CloseRequest, ANameLeftByACrashedProgramIsTakenOver)
{
    // What a crashed program leaves: a file under the name that nobody answers on.
    ASSERT_TRUE(testsupport::writeFile(CCloseRequestServer::SocketPath(), ""));
    int closes = 0;
    CCloseRequestServer server([&] { ++closes; });
    ASSERT_TRUE(server.Listen());
    bool connected = false;
    // Connecting shows that the name now leads to a live server, beyond Listen's own result.
    ASSERT_TRUE(sendToMainWindow({QByteArray(kMainWindowCloseRequest)}, connected));
    EXPECT_TRUE(processUntil([&] { return closes == 1; }));
}
