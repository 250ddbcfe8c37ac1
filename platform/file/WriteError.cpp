/*
 * Turns the error number of a failed write into a reason the user can read and into the cause of a
 * CFileException. Both start from the same sorting of numbers into kinds, so a new number is
 * placed once and both results follow. An exception caught later goes the other way: its system
 * error number or its cause is led back to the same texts.
 */
#include "platform/file/WriteError.h"

#include "platform/archive/CException.h"

#include <QDir>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// What a user can do about a failed write decides how it is named.
enum class Kind { none, noRoom, refused, missingFolder, nameTooLong, tooManyFiles, noReader, other };

Kind kindOf(int code)
{
    switch (code) {
    case 0:
        return Kind::none;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Kind::noRoom;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return Kind::refused;
    // A missing target is no failure for the replacer, which creates it, so ENOENT here means that
    // a folder on the way is missing.
    case ENOENT:
    case ENOTDIR:
        return Kind::missingFolder;
    case ENAMETOOLONG:
        return Kind::nameTooLong;
    case EMFILE:
    case ENFILE:
        return Kind::tooManyFiles;
    // What the system answers when a pipe without a reader is opened for writing with O_NONBLOCK,
    // as FileReplacer::open does.
    case ENXIO:
        return Kind::noReader;
    default:
        return Kind::other;
    }
}

} // namespace

QString writeFailureReason(int code)
{
    switch (kindOf(code)) {
    case Kind::none:
        return QString();
    case Kind::noRoom:
        return QStringLiteral("磁盘空间不足");
    case Kind::refused:
        return QStringLiteral("没有写入权限");
    case Kind::missingFolder:
        return QStringLiteral("文件夹不存在");
    case Kind::nameTooLong:
        return QStringLiteral("文件名太长");
    case Kind::noReader:
        return QStringLiteral("没有程序在读取这个管道");
    default:
        // Also reached by tooManyFiles, which has a cause of its own but no text here.
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

QString writeFailureReason(const std::exception& error)
{
    if (const auto* fileError = dynamic_cast<const CFileException*>(&error)) {
        // The number is finer than the cause: ENAMETOOLONG and ENOENT both become badPath, yet
        // read differently.
        if (fileError->m_lOsError)
            return writeFailureReason(static_cast<int>(fileError->m_lOsError));
        switch (fileError->m_cause) {
        case CFileException::diskFull:
            return writeFailureReason(ENOSPC);
        case CFileException::accessDenied:
            return writeFailureReason(EACCES);
        case CFileException::badPath:
        case CFileException::fileNotFound:
            return writeFailureReason(ENOENT);
        default:
            return QStringLiteral("写入文件时出错");
        }
    }
    if (const auto* platformError = dynamic_cast<const CException*>(&error))
        return platformError->GetErrorMessage();
    return QString::fromUtf8(error.what());
}

CFileException fileExceptionOf(const WriteError& error, const QString& fileName, const QString& detail)
{
    // An unset error still gives hardIO, never a cause of none. Only a null `detail` is replaced
    // by the reason; an empty one that is not null stays.
    CFileException exception(error.isSet() ? error.fileExceptionCause() : int(CFileException::hardIO), fileName,
                             detail.isNull() ? error.reason() : detail);
    exception.m_lOsError = error.code;
    return exception;
}

QString WriteError::reason() const
{
    return writeFailureReason(code);
}

QString WriteError::message(const QString& what) const
{
    return what + QStringLiteral("“") + QDir::toNativeSeparators(path) + QStringLiteral("”：") + reason()
        + QStringLiteral("。");
}

int WriteError::fileExceptionCause() const
{
    switch (kindOf(code)) {
    case Kind::none:
        return CFileException::none;
    case Kind::noRoom:
        return CFileException::diskFull;
    case Kind::refused:
        return CFileException::accessDenied;
    case Kind::missingFolder:
    case Kind::nameTooLong:
        return CFileException::badPath;
    case Kind::tooManyFiles:
        return CFileException::tooManyOpenFiles;
    // noReader ends here too: it has its own text but no matching cause.
    default:
        return CFileException::hardIO;
    }
}

} // namespace platform
