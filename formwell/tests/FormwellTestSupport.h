#pragma once

#include "corestone/mylog/WriteLog.h"

#include <QStringList>

namespace formwelltest {

// A log writer that keeps its lines, for checks of what was logged.
class RecordingLog : public mylog::IWriteLog {
public:
    void EnableTimeStamp(bool) override {}
    void Output(const QString& text) override { lines << text; }
    void RefreshWnd(QObject*) const override {}

    QStringList lines;

protected:
    void OutputAnsi(const QByteArray& text) override { lines << QString::fromLocal8Bit(text); }
};

} // namespace formwelltest
