#pragma once

#include <QByteArray>
#include <memory>

namespace platform {
class CFile;
class CObject;
struct CRuntimeClass;
}

namespace db::detail {

// The one-object archive every document file and stream holds: an object array of one
// element (count, then the object with its class tag).
void storeOneObject(platform::CFile& file, const platform::CObject* object);
QByteArray storeOneObject(const platform::CObject* object);

// Reads a one-object archive; null for an empty array. Further elements are read and
// dropped. Throws the archive layer's exceptions on damaged input or an object that is
// not of `expected` (null: any class).
std::unique_ptr<platform::CObject> loadOneObject(platform::CFile& file, const platform::CRuntimeClass* expected);

} // namespace db::detail
