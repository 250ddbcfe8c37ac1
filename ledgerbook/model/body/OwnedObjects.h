#pragma once

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

#include <memory>
#include <vector>

namespace ELEMENT {

// An object array of the body read whole: a count, then objects of class T. A null element
// is refused, since every reader of these arrays uses each element.
template<class T>
std::vector<std::unique_ptr<T>> ReadOwnedObjects(platform::CArchive& ar)
{
    std::vector<std::unique_ptr<T>> objects;
    const std::uint64_t count = ar.ReadCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        std::unique_ptr<T> object = ar.ReadOwned<T>();
        if (!object)
            throw platform::CArchiveException(platform::CArchiveException::badClass, ar.m_strFileName,
                                              QStringLiteral("a null object in a list of \"%1\"")
                                                  .arg(QString::fromLatin1(T::class_record().m_lpszClassName)));
        objects.push_back(std::move(object));
    }
    return objects;
}

} // namespace ELEMENT
