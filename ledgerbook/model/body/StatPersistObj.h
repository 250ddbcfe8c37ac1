#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "platform/archive/CObject.h"

#include <QByteArray>
#include <QString>

namespace platform {
class CArchive;
}

// The state of one report table as the report section of the project body stores it.
class LEDGERBOOK_EXPORT CStatPersistObj : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CStatPersistObj)
public:
    CStatPersistObj() = default;
    CStatPersistObj(const QString& name, bool flag) : m_name(name), m_flag(flag) {}

    void Serialize(platform::CArchive& ar) override;

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }
    const QByteArray& GetBytes() const { return m_bytes; }
    void SetBytes(const QByteArray& bytes) { m_bytes = bytes; }

private:
    QString m_name;
    QByteArray m_bytes;
    bool m_flag = false;
};

namespace ELEMENT {

// Writes and reads the report section that closes the project body. The report catalogue
// installs itself; until it does, the section holds the records of the six tables, all stale
// (what a project whose tables were never rebuilt stores), and records read are dropped.
class LEDGERBOOK_EXPORT IReportSection {
public:
    virtual ~IReportSection();
    virtual void Serialize(platform::CArchive& ar) = 0;

    // Null restores the built-in section.
    static void Install(IReportSection* section);
    static IReportSection& Get();
};

// The records of a report section: an object array of CStatPersistObj.
LEDGERBOOK_EXPORT void WriteStatRecords(platform::CArchive& ar, const std::vector<const CStatPersistObj*>& records);
LEDGERBOOK_EXPORT std::vector<std::unique_ptr<CStatPersistObj>> ReadStatRecords(platform::CArchive& ar);

} // namespace ELEMENT
