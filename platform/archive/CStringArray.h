#pragma once

#include "platform/archive/CObject.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {

// MFC's text array: a count, then each text.
class PLATFORM_EXPORT CStringArray : public CObject {
    PLATFORM_DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
    explicit CStringArray(const QStringList& texts) : m_texts(texts) {}

    int GetSize() const { return static_cast<int>(m_texts.size()); }
    // Throws CInvalidArgException for an index out of range.
    const QString& GetAt(int index) const;
    int Add(const QString& text);
    void RemoveAll() { m_texts.clear(); }
    const QStringList& texts() const { return m_texts; }

    void Serialize(CArchive& ar) override;

private:
    QStringList m_texts;
};

// MFC's text-to-text map: a count, then key and value of each entry. Entries are written
// in key order; loading accepts any order and keeps the last value of a repeated key.
class PLATFORM_EXPORT CMapStringToString : public CObject {
    PLATFORM_DECLARE_SERIAL(CMapStringToString)
public:
    int GetCount() const { return static_cast<int>(m_map.size()); }
    bool Lookup(const QString& key, QString& value) const;
    void SetAt(const QString& key, const QString& value) { m_map.insert(key, value); }
    bool RemoveKey(const QString& key) { return m_map.remove(key) > 0; }
    void RemoveAll() { m_map.clear(); }
    const QMap<QString, QString>& entries() const { return m_map; }

    void Serialize(CArchive& ar) override;

private:
    QMap<QString, QString> m_map;
};

} // namespace platform
