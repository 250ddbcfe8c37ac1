#pragma once

#include <QObject>
#include <functional>

class QLocalServer;

namespace merovast {

// The main window's door for the updater: a local server under the main window's name. A
// client that writes the close request makes the window close as a user would, with the save
// prompt; while the server answers, the main program runs.
class CCloseRequestServer : public QObject {
    Q_OBJECT
public:
    explicit CCloseRequestServer(std::function<void()> onCloseRequest, QObject* parent = nullptr);
    ~CCloseRequestServer() override;

    // False when another running main program answers under the name already (the updater
    // then closes that one first) or the socket cannot be made. A name left by a crashed
    // program is taken over.
    bool Listen();
    bool IsListening() const;

    static QString SocketPath();

private:
    void OnNewConnection();

    std::function<void()> m_onCloseRequest;
    QLocalServer* m_server;
};

} // namespace merovast
