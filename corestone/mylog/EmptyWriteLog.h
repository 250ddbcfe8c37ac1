#pragma once

#include "corestone/mylog/WriteLog.h"

namespace mylog {

// The writer while logging is off: lines go nowhere.
class CORESTONE_EXPORT CEmptyWriteLog : public IWriteLog {
public:
    static CEmptyWriteLog& Singleton();

private:
    CEmptyWriteLog() = default;

    void EnableTimeStamp(bool) override {}
    void Output(const QString&) override {}
    void OutputAnsi(const QByteArray&) override {}
    // Clears the box.
    void RefreshWnd(QObject* box) const override;
};

} // namespace mylog
