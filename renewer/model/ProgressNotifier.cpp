#include "renewer/model/ProgressNotifier.h"

#include <QEventLoop>
#include <QTimer>

#include <cmath>

CProgressNotifier& CProgressNotifier::Singleton()
{
    static CProgressNotifier notifier;
    return notifier;
}

int CProgressNotifier::Percent(double fraction)
{
    return int(std::floor(fraction * 100 + 0.5));
}

void CProgressNotifier::Progress(double fraction)
{
    Q_EMIT progressChanged(Percent(fraction));
}

CRenewerPacing& CRenewerPacing::Current()
{
    static CRenewerPacing pacing;
    return pacing;
}

void PauseWithEvents(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
