#pragma once

#include "corestone/mylog/WriteLog.h"

namespace mylog {

// The writer everybody holds: passes every line to the ACE writer while logging is on,
// and drops it while logging is off. On from the first use.
class CORESTONE_EXPORT CWriteLogToFile : public IWriteLog {
public:
    static CWriteLogToFile& Singleton();

    void OpenLog();
    void CloseLog();
    // With `refresh` the box (a check box, through its "checked" property) shows whether
    // logging is on; without, the box decides whether it is.
    void Update(QObject* box, bool refresh);

    void EnableTimeStamp(bool on) override;
    void Output(const QString& text) override;

private:
    CWriteLogToFile();

    void OutputAnsi(const QByteArray& text) override;
    void RefreshWnd(QObject* box) const override;

    IWriteLog* m_current;
};

} // namespace mylog
