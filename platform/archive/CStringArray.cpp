/*
 * A text array and a text-to-text map that save themselves as a count followed by their entries.
 * Loading fills a local container and moves it into the member at the end, so a read that throws
 * leaves the old content in place.
 */
#include "platform/archive/CStringArray.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

namespace platform {

PLATFORM_IMPLEMENT_SERIAL(CStringArray, CObject, 0)

const QString& CStringArray::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        throw CInvalidArgException(QStringLiteral("CStringArray index %1 of %2").arg(index).arg(GetSize()));
    // The reference points into the array and is good only until the array changes.
    return m_texts[index];
}

int CStringArray::Add(const QString& text)
{
    m_texts.append(text);
    return GetSize() - 1;
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint64_t>(m_texts.size()));
        for (const QString& text : std::as_const(m_texts))
            ar << text;
        return;
    }
    const std::uint64_t count = ar.ReadCount();
    QStringList loaded;
    loaded.reserve(static_cast<qsizetype>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        loaded.append(ar.ReadString());
    m_texts = std::move(loaded);
}

PLATFORM_IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

bool CMapStringToString::Lookup(const QString& key, QString& value) const
{
    auto it = m_map.constFind(key);
    if (it == m_map.constEnd())
        return false;
    // Written only on success; for an unknown key the caller's value stays as it was.
    value = it.value();
    return true;
}

void CMapStringToString::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint64_t>(m_map.size()));
        for (auto it = m_map.constBegin(); it != m_map.constEnd(); ++it)
            ar << it.key() << it.value();
        return;
    }
    const std::uint64_t count = ar.ReadCount();
    // Three entries need at least 6 bytes.
    ar.CheckAvailable(count * 2); // a key and a value take at least a byte each
    QMap<QString, QString> loaded;
    for (std::uint64_t i = 0; i < count; ++i) {
        // The key needs its own statement: C++ does not fix the order in which arguments are
        // evaluated, so two reads inside the insert call could swap key and value.
        const QString key = ar.ReadString();
        loaded.insert(key, ar.ReadString());
    }
    m_map = std::move(loaded);
}

} // namespace platform
