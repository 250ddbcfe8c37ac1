#pragma once

#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <QByteArray>

namespace platform {

// The bytes `object.Serialize` writes into an MFC archive.
template <class T>
QByteArray storedBytes(T& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.GetData();
}

} // namespace platform
