#pragma once

#include <QDate>
#include <QString>
#include <functional>

// Starts the updater when it is due: at the first start of a day, at every start while a
// downloaded package waits to be installed, and on the user's request. A newer updater left
// by an installation ("renewe_") is put in place first, and then the updater waits for the
// next start.
class CRenewerLauncher {
public:
    static CRenewerLauncher& Singleton();

    // True when it started the updater.
    bool Run(bool forced);

    QString GetUpdaterPath() const;
    QString GetWaitingCopyPath() const;
    // The upgrade notes beside the program ("升级说明", and the new-version prompt).
    static QString GetUpgradeNotesPath();

    // Tests replace how the updater is started and what day it is; empty restores the real ones.
    using Starter = std::function<bool(const QString& program)>;
    using Today = std::function<QDate()>;
    void SetStarter(Starter starter) { m_starter = std::move(starter); }
    void SetToday(Today today) { m_today = std::move(today); }

private:
    CRenewerLauncher() = default;

    Starter m_starter;
    Today m_today;
};
