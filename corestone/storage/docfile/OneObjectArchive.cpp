/*
 * Writes and reads an archive made of a count followed by that many objects. Writing uses a count
 * of 1, while reading accepts other counts and hands back the first object.
 */
#include "corestone/storage/docfile/OneObjectArchive.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CObject.h"

namespace db::detail {

namespace {
constexpr int kArchiveBuffer = 4096;
}

void storeOneObject(platform::CFile& file, const platform::CObject* object)
{
    platform::CArchive ar(&file, platform::CArchive::store, kArchiveBuffer);
    ar.WriteCount(1);
    ar.WriteObject(object);
    // Closing flushes what is still buffered into the file, which the memory version below needs
    // before it takes the data.
    ar.Close();
}

QByteArray storeOneObject(const platform::CObject* object)
{
    platform::CMemFile file;
    storeOneObject(file, object);
    return file.GetData();
}

std::unique_ptr<platform::CObject> loadOneObject(platform::CFile& file, const platform::CRuntimeClass* expected)
{
    platform::CArchive ar(&file, platform::CArchive::load, kArchiveBuffer);
    const std::uint64_t count = ar.ReadCount();
    if (count == 0)
        return nullptr;
    std::unique_ptr<platform::CObject> first = ar.ReadOwnedObject(expected);
    // A count of 3 reads two more objects of any class; if one is damaged, the exception also
    // frees the first.
    for (std::uint64_t i = 1; i < count; ++i)
        ar.ReadOwnedObject(nullptr);
    return first;
}

} // namespace db::detail
