// The bytes of a project file and of its three backups, to compare before and after a save.
#pragma once

#include "platform/testsupport/TestEnvironment.h"

#include <QByteArrayList>
#include <QString>

inline QByteArrayList projectAndBackups(const QString& path)
{
    QByteArrayList contents;
    for (const QString& file : {path, path + QStringLiteral(".bak0"), path + QStringLiteral(".bak1"),
                                path + QStringLiteral(".bak2")})
        contents << testsupport::readFile(file);
    return contents;
}
