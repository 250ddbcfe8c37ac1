#pragma once

#include "corestone/mylog/WriteLog.h"

namespace mylog {

class ILogLineWriter;

// The writer that produces lines, through the ACE logger.
class CORESTONE_EXPORT CAceWriteLog : public IWriteLog {
public:
    static CAceWriteLog& Singleton();

    void EnableTimeStamp(bool on) override;
    // The text goes to the log in the ANSI code page.
    void Output(const QString& text) override;
    // Ticks the box.
    void RefreshWnd(QObject* box) const override;

protected:
    void OutputAnsi(const QByteArray& text) override;

private:
    CAceWriteLog();
    ILogLineWriter* m_lineWriter;
};

} // namespace mylog
