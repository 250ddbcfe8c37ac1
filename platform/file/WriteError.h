#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <exception>

namespace platform {

class CFileException;

// Why a file could not be written: the system's error number and the file the user named.
struct PLATFORM_EXPORT WriteError {
    int code = 0; // errno; 0 when nothing failed
    QString path;

    bool isSet() const { return code != 0; }
    // The reason as a message states it: 磁盘空间不足, 没有写入权限, 文件夹不存在, 文件名太长,
    // 没有程序在读取这个管道 (a pipe nobody reads), or the system's own text.
    QString reason() const;
    // "<what>“<path>”：<reason>。", for example "无法保存文件“/a/b.kqd”：磁盘空间不足。"
    QString message(const QString& what) const;
    // The MFC file-exception cause that names the same failure.
    int fileExceptionCause() const;
};

// The file exception for a failed write of `fileName`: its cause, the system's error number,
// and `detail` (by default the reason); a failure without an error number is an I/O error.
PLATFORM_EXPORT CFileException fileExceptionOf(const WriteError& error, const QString& fileName,
                                               const QString& detail = QString());

// The reason for an error number, as WriteError::reason gives it.
PLATFORM_EXPORT QString writeFailureReason(int code);
// The reason a write failed with `error` (a CFileException by its system error number or its
// cause), for a message; other errors give their own text.
PLATFORM_EXPORT QString writeFailureReason(const std::exception& error);

} // namespace platform
