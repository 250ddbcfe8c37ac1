#pragma once

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

#include <memory>
#include <vector>

// An array of owned objects in CObArray's archive form (a count, then each element as an
// object). Loading reads every element as the class its place needs and builds the new
// elements apart, so a failed load leaves the array as it was.
template<class T>
void serializeOwnedArray(platform::CArchive& ar, std::vector<std::unique_ptr<T>>& items)
{
    if (ar.IsStoring()) {
        ar.WriteCount(items.size());
        for (const auto& item : items)
            ar.WriteObject(item.get());
        return;
    }
    const std::uint64_t count = ar.ReadCount();
    ar.CheckAvailable(count * 2); // every object takes at least its 16-bit tag
    std::vector<std::unique_ptr<T>> loaded;
    loaded.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        std::unique_ptr<T> item = ar.ReadOwned<T>();
        if (!item)
            throw platform::CArchiveException(platform::CArchiveException::badClass, ar.m_strFileName,
                QStringLiteral("null object in an array of \"%1\"").arg(QString::fromLatin1(T::class_record().m_lpszClassName)));
        loaded.push_back(std::move(item));
    }
    items = std::move(loaded);
}

// A malformed record: the archive's generic error with what was wrong.
[[noreturn]] inline void throwFormatError(const platform::CArchive& ar, const QString& detail)
{
    throw platform::CArchiveException(platform::CArchiveException::genericException, ar.m_strFileName, detail);
}
