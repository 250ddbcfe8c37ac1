#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <exception>

namespace platform {

// Base of the exceptions the archive and file layer throws, in place of MFC's CException.
class PLATFORM_EXPORT CException : public std::exception {
public:
    ~CException() override;
    const char* what() const noexcept override;
    // A readable description, also carried by what() in UTF-8.
    virtual QString GetErrorMessage() const = 0;

private:
    mutable QByteArray m_what;
};

// Cause numbers are MFC's, so logs and messages name failures as MFC programs do.
class PLATFORM_EXPORT CArchiveException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
        bufferFull = 8,
    };

    explicit CArchiveException(int cause = none, const QString& fileName = QString(), const QString& detail = QString());
    QString GetErrorMessage() const override;

    int m_cause;
    QString m_strFileName;
    QString m_detail;
};

class PLATFORM_EXPORT CFileException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, const QString& fileName = QString(), const QString& detail = QString());
    QString GetErrorMessage() const override;

    int m_cause;
    // The system's error number behind the failure, 0 when not known.
    long m_lOsError = 0;
    QString m_strFileName;
    QString m_detail;
};

// MFC's invalid-argument exception: an index out of range, a null name.
class PLATFORM_EXPORT CInvalidArgException : public CException {
public:
    explicit CInvalidArgException(const QString& detail = QString());
    QString GetErrorMessage() const override;

    QString m_detail;
};

} // namespace platform
