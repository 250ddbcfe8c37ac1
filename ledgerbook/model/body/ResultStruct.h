#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "platform/archive/CObject.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace platform {
class CArchive;
}

// The catalogue entry of one result-row class: its name and a list of texts.
class LEDGERBOOK_EXPORT CResultStruct : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CResultStruct)
public:
    CResultStruct() = default;
    CResultStruct(const QString& className, const QStringList& texts) : m_className(className), m_texts(texts) {}

    void Serialize(platform::CArchive& ar) override;

    const QString& GetClassName() const { return m_className; }
    const QStringList& GetTexts() const { return m_texts; }

private:
    QString m_className;
    QStringList m_texts;
};

// The result-structure catalogue written at the head of the project body. Only rows of the
// old CStlStructResult family enter themselves; entries read from a file stay.
class LEDGERBOOK_EXPORT CResultStructCatalogue {
public:
    static CResultStructCatalogue& Singleton();

    // A name already present is not entered again.
    void Add(const QString& className, const QStringList& texts);
    // Enters the run-time class name the row answers now.
    void Register(const platform::CObject& row);
    void DeleteAll();
    void Serialize(platform::CArchive& ar);
    // Exchanges the entries with `records` (a project set aside while another is read).
    void Swap(std::vector<std::unique_ptr<CResultStruct>>& records);

    int GetCount() const { return static_cast<int>(m_records.size()); }
    const CResultStruct* GetAt(int index) const { return m_records.at(static_cast<std::size_t>(index)).get(); }
    const CResultStruct* Find(const QString& className) const;

private:
    CResultStructCatalogue() = default;
    void RebuildNames();

    std::vector<std::unique_ptr<CResultStruct>> m_records;
    std::map<QString, CResultStruct*> m_byName;
};
