#pragma once

#include "renewer/RenewerExport.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <functional>
#include <mutex>

// The updater's log: one file a day below platform::tempRoot() + "/Vorlin/Renewer/", written
// by both of the updater's threads.
class RENEWER_EXPORT CUpdateLog {
public:
    using Clock = std::function<QDateTime()>;

    static CUpdateLog& Singleton();

    // One line in the file of the clock's day; a file left for another gets the closing text.
    void Write(const QString& message);
    // Ends the open file with the closing text and closes it.
    void Finish();

    // Tests move the clock; an empty clock is the system's.
    void SetClock(Clock clock);
    // The file of the day of `t`.
    static QString DayFilePath(const QDateTime& t);

    static constexpr qsizetype kMaxMessageBytes = 4096;

private:
    CUpdateLog();
    ~CUpdateLog();
    bool Open(const QString& path);

    std::mutex m_lock;
    Clock m_clock;
    QString m_path;
    QFile m_file;
};

// One line of the updater's log.
RENEWER_EXPORT void WriteUpdateLog(const QString& message);
