#pragma once

#include "corestone/CorestoneExport.h"

namespace mylog {

// Hands one line to the ACE logger.
class CORESTONE_EXPORT ILogLineWriter {
public:
    virtual ~ILogLineWriter();
    virtual void WriteLine(const char* text) = 0;
};

// Writes "'<date and time>',<text>".
class CORESTONE_EXPORT CTimeStampLineWriter : public ILogLineWriter {
public:
    static CTimeStampLineWriter& Singleton();
    void WriteLine(const char* text) override;

private:
    CTimeStampLineWriter() = default;
};

// Writes the text alone.
class CORESTONE_EXPORT CPlainLineWriter : public ILogLineWriter {
public:
    static CPlainLineWriter& Singleton();
    void WriteLine(const char* text) override;

private:
    CPlainLineWriter() = default;
};

} // namespace mylog
