/*
 * Anchors the log writer interface's virtual destructor in this library.
 */
#include "corestone/mylog/WriteLog.h"

namespace mylog {

IWriteLog::~IWriteLog() = default;

} // namespace mylog
