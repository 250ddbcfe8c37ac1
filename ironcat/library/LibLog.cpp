#include "ironcat/library/LibLog.h"

#include "corestone/mylog/WriteLog.h"
#include "formwell/model/vlSingleton.h"

#include <stdexcept>

namespace VL_MAT {

void LogLine(const QString& text)
{
    try {
        singleton::GetWriteLog()->Output(text);
    } catch (const std::overflow_error&) {
        // No log writer in this process (a tool or a test): the line has nowhere to go.
    }
}

} // namespace VL_MAT
