#pragma once

#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <QByteArray>
#include <functional>

namespace archivetest {

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The bytes a storing archive writes through `write`.
inline QByteArray storeBytes(const std::function<void(platform::CArchive&)>& write, int bufferSize = 4096)
{
    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store, bufferSize);
        write(ar);
        ar.Close();
    }
    return file.GetData();
}

// Runs `read` on a loading archive over `bytes`; returns the bytes left unread.
inline std::uint64_t loadBytes(const QByteArray& bytes, const std::function<void(platform::CArchive&)>& read, int bufferSize = 4096)
{
    platform::CMemFile file(bytes);
    platform::CArchive ar(&file, platform::CArchive::load, bufferSize);
    read(ar);
    return ar.GetBytesLeft();
}

// "\xFF\xFE\xFF" + length + UTF-16LE, for texts below 255 characters.
inline QByteArray shortText(const QString& text)
{
    QByteArray bytes("\xFF\xFE\xFF", 3);
    bytes.append(static_cast<char>(text.size()));
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

} // namespace archivetest
