#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/text/NumberText.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

class QObject;

namespace mylog {

// The log writer every library writes its lines through.
class CORESTONE_EXPORT IWriteLog {
public:
    virtual ~IWriteLog();

    virtual void EnableTimeStamp(bool on) = 0;
    virtual void Output(const QString& text) = 0;

    // Formats with the Windows C runtime's printf rules, without a length limit.
    template <class... Args>
    void OutputFormatW(QStringView format, const Args&... args)
    {
        Output(platform::formatText(format, args...));
    }

    // Formats a narrow (ANSI) format; the line is cut to its first 511 bytes.
    template <class... Args>
    void OutputFormat(const char* format, const Args&... args)
    {
        OutputAnsi(platform::toAnsi(platform::formatText(platform::fromAnsi(QByteArray(format)), args...)));
    }

    // Shows in the check box `box` (any QAbstractButton, through its "checked"
    // property) whether lines are written.
    virtual void RefreshWnd(QObject* box) const = 0;

protected:
    friend class CWriteLogToFile;

    // A formatted narrow line; longer than 511 bytes it is cut.
    virtual void OutputAnsi(const QByteArray& text) = 0;
};

} // namespace mylog
