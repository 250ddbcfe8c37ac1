/*
 * Drops log lines and clears the "checked" property that CAceWriteLog sets, skipping a null box.
 */
#include "corestone/mylog/EmptyWriteLog.h"

#include <QObject>
#include <QVariant>

namespace mylog {

CEmptyWriteLog& CEmptyWriteLog::Singleton()
{
    static CEmptyWriteLog writer;
    return writer;
}

void CEmptyWriteLog::RefreshWnd(QObject* box) const
{
    if (box)
        box->setProperty("checked", false);
}

} // namespace mylog
