/*
 * Carries download progress from the worker to whoever is connected to the notifier's signals,
 * words it for display, and supplies the updater's waits. The notifier and the pacing values are
 * each one shared object, built on first use.
 */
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
    // Adding a half before floor rounds to the nearest whole: 0.874 becomes 87.9 and gives 87,
    // 0.876 becomes 88.1 and gives 88.
    return int(std::floor(fraction * 100 + 0.5));
}

QString CProgressNotifier::ProgressText(int percent)
{
    // Only %1 is a placeholder; the last percent sign stays as text.
    return QStringLiteral("已经完成下载 %1%").arg(percent);
}

QString CProgressNotifier::TrayTip(int percent)
{
    return QStringLiteral("松岚升级管理\n") + ProgressText(percent);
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
    // The timer only fires once the loop runs, and quitting this local loop leaves any outer event
    // loop running.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
