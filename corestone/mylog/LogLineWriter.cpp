/*
 * Writes lines through the ACE logger at LM_INFO, in a stamped and a plain format.
 */
#include "corestone/mylog/LogLineWriter.h"

#include <ace/Log_Msg.h>

namespace mylog {
namespace {

// What ACE_DEBUG would record as the line's source.
ACE_Log_Msg* preparedLogger(int line)
{
    // Read first, because fetching the logger instance may itself change the last error.
    const int error = ACE_Log_Msg::last_error_adapter();
    ACE_Log_Msg* logger = ACE_Log_Msg::instance();
    logger->conditional_set("./mylog/EnableTimeStamp", line, 0, error);
    return logger;
}

} // namespace

ILogLineWriter::~ILogLineWriter() = default;

CTimeStampLineWriter& CTimeStampLineWriter::Singleton()
{
    static CTimeStampLineWriter writer;
    return writer;
}

void CTimeStampLineWriter::WriteLine(const char* text)
{
    // The text is an argument, not part of the format, so a '%' in it is printed as it stands.
    preparedLogger(__LINE__)->log(LM_INFO, "'%D',%s\n", text);
}

CPlainLineWriter& CPlainLineWriter::Singleton()
{
    static CPlainLineWriter writer;
    return writer;
}

void CPlainLineWriter::WriteLine(const char* text)
{
    preparedLogger(__LINE__)->log(LM_INFO, "%s\n", text);
}

} // namespace mylog
