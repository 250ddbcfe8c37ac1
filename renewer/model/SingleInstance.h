#pragma once

#include "renewer/RenewerExport.h"

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

// One updater at a time: the first copy holds a lock file and listens on a local socket of
// the same name; a later copy only asks the first to come forward.
class RENEWER_EXPORT CSingleInstance : public QObject {
    Q_OBJECT
public:
    static const QString kName;

    explicit CSingleInstance(QObject* parent = nullptr);
    ~CSingleInstance() override;

    // True for the first copy; then activationRequested tells of later copies.
    bool Acquire();
    // From a later copy: asks the running one to come forward.
    static bool AskFirstToComeForward();

Q_SIGNALS:
    void activationRequested();

private:
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
