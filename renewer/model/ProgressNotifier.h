#pragma once

#include "renewer/RenewerExport.h"

#include <QObject>
#include <QString>

// How the worker reaches the window: the window connects to these signals with a blocking
// queued connection, so the worker waits until the window has handled each one. Without a
// receiver they do nothing.
class RENEWER_EXPORT CProgressNotifier : public QObject {
    Q_OBJECT
public:
    static CProgressNotifier& Singleton();

    // `fraction` of the download done, sent as a percentage rounded half up.
    void Progress(double fraction);
    void Restore() { Q_EMIT restoreRequested(); }
    void Done() { Q_EMIT downloadDone(); }

    static int Percent(double fraction);
    // The progress as the log and the tray icon's tip show it.
    static QString ProgressText(int percent);
    static QString TrayTip(int percent);

Q_SIGNALS:
    void progressChanged(int percent);
    void restoreRequested();
    void downloadDone();

private:
    CProgressNotifier() = default;
};

// The updater's waits. The download is throttled to ten one-second pauses after each
// chunk and lingers after a finished download; tests set them to zero.
struct RENEWER_EXPORT CRenewerPacing {
    int chunkPauseMs = 10 * 1000;
    int afterDoneMs = 15 * 1000;
    int mainProgramCloseMs = 300;
    // Longest wait for the server to answer or send the next bytes.
    int transferTimeoutMs = 60 * 1000;

    static CRenewerPacing& Current();
};

// Waits `ms` milliseconds while the calling thread's events (network replies) keep flowing.
RENEWER_EXPORT void PauseWithEvents(int ms);
