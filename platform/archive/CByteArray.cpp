/*
 * Stores and loads the three arrays through an archive, by the same steps for each element width.
 * Storing writes the count and then the elements. Loading fills a local container and moves it
 * into the member as the last step, so an exception on the way leaves the earlier contents in
 * place.
 */
#include "platform/archive/CByteArray.h"

#include "platform/archive/CArchive.h"

namespace platform {

PLATFORM_IMPLEMENT_SERIAL(CByteArray, CObject, 0)
PLATFORM_IMPLEMENT_SERIAL(CWordArray, CObject, 0)
PLATFORM_IMPLEMENT_SERIAL(CDWordArray, CObject, 0)

void CByteArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint64_t>(m_bytes.size()));
        ar.Write(m_bytes.constData(), static_cast<std::uint64_t>(m_bytes.size()));
        return;
    }
    const std::uint64_t count = ar.ReadCount();
    QByteArray loaded(static_cast<qsizetype>(count), Qt::Uninitialized);
    ar.ReadExact(loaded.data(), count);
    m_bytes = std::move(loaded);
}

void CWordArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_words.size());
        for (std::uint16_t word : m_words)
            ar << word;
        return;
    }
    const std::uint64_t count = ar.ReadCount();
    // ReadCount vouches for one byte per element only. With 10 bytes left, a count of 8 passes
    // there but needs 16 bytes here, so this throws before the vector is allocated.
    ar.CheckAvailable(count * 2);
    std::vector<std::uint16_t> loaded(static_cast<std::size_t>(count));
    for (std::uint16_t& word : loaded)
        ar >> word;
    m_words = std::move(loaded);
}

void CDWordArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_dwords.size());
        for (std::uint32_t dword : m_dwords)
            ar << dword;
        return;
    }
    const std::uint64_t count = ar.ReadCount();
    ar.CheckAvailable(count * 4);
    std::vector<std::uint32_t> loaded(static_cast<std::size_t>(count));
    for (std::uint32_t& dword : loaded)
        ar >> dword;
    m_dwords = std::move(loaded);
}

} // namespace platform
