#pragma once

#include "platform/archive/CArchive.h"

#include <memory>
#include <vector>

namespace VL_MAT {

// An owning list of objects in MFC's object-array form: a count, then each object with
// its class tag. Loading accepts only objects of T (or derived) and leaves `objects`
// untouched when it fails.
template<class T>
void StoreObjects(platform::CArchive& ar, const std::vector<std::unique_ptr<T>>& objects)
{
    ar.WriteCount(objects.size());
    for (const auto& object : objects)
        ar.WriteObject(object.get());
}

template<class T>
void LoadObjects(platform::CArchive& ar, std::vector<std::unique_ptr<T>>& objects)
{
    const std::uint64_t count = ar.ReadCount();
    ar.CheckAvailable(count * 2); // every object takes at least its 16-bit tag
    std::vector<std::unique_ptr<T>> loaded;
    loaded.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        loaded.push_back(ar.ReadOwned<T>());
    objects = std::move(loaded);
}

} // namespace VL_MAT
