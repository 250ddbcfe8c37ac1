#include "merovast/reportout/model/MerovastLog.h"

#include "corestone/mylog/WriteLog.h"
#include "formwell/model/vlSingleton.h"

#include <stdexcept>

namespace merovast {

void LogLine(const QString& text)
{
    try {
        singleton::GetWriteLog()->Output(text);
    } catch (const std::overflow_error&) {
        // No log writer in this process.
    }
}

} // namespace merovast
