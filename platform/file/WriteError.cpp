#include "platform/file/WriteError.h"

#include "platform/archive/CException.h"

#include <QDir>

#include <cerrno>
#include <cstring>

namespace platform {

QString writeFailureReason(int code)
{
    switch (code) {
    case 0:
        return QString();
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return QStringLiteral("没有写入权限");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

QString writeFailureReason(const std::exception& error)
{
    if (const auto* fileError = dynamic_cast<const CFileException*>(&error)) {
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
    switch (code) {
    case 0:
        return CFileException::none;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return CFileException::diskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return CFileException::accessDenied;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return CFileException::badPath;
    case EMFILE:
    case ENFILE:
        return CFileException::tooManyOpenFiles;
    default:
        return CFileException::hardIO;
    }
}

} // namespace platform
