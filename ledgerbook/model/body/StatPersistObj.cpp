/*
 * Stores the state of report tables as an object array of records and supplies the section used
 * while none is installed. Get answers the installed section, or else the built-in one, which
 * writes a fixed list of table names and drops what it reads. An installed section is held as a
 * plain pointer and is not deleted here.
 */
#include "ledgerbook/model/body/StatPersistObj.h"

#include "ledgerbook/model/body/OwnedObjects.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CByteArray.h"
#include "platform/archive/CException.h"

PLATFORM_IMPLEMENT_SERIAL(CStatPersistObj, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

void CStatPersistObj::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_name << static_cast<std::uint8_t>(m_flag ? 1 : 0);
    } else {
        std::uint8_t flag = 0;
        ar >> m_name >> flag;
        // Whatever byte is not 0 reads as true; a stored 2 becomes true and is written back as 1.
        m_flag = flag != 0;
    }
    // The bytes come last in both directions, after the name and the flag, so this one path serves
    // storing and loading.
    platform::CByteArray bytes(m_bytes);
    bytes.Serialize(ar);
    m_bytes = bytes.bytes();
}

namespace ELEMENT {

void WriteStatRecords(platform::CArchive& ar, const std::vector<const CStatPersistObj*>& records)
{
    ar.WriteCount(records.size());
    for (const CStatPersistObj* record : records)
        ar.WriteObject(record);
}

std::vector<std::unique_ptr<CStatPersistObj>> ReadStatRecords(platform::CArchive& ar)
{
    return ReadOwnedObjects<CStatPersistObj>(ar);
}

IReportSection::~IReportSection() = default;

namespace {

class BuiltinReportSection : public IReportSection {
public:
    void Serialize(platform::CArchive& ar) override
    {
        if (ar.IsLoading()) {
            // The records are deleted as soon as they are returned, but the call is needed to move
            // the archive past the section.
            ReadStatRecords(ar);
            return;
        }
        static const char16_t* const tables[] = {u"CStlSTotalTbl", u"CStlSDetailTbl", u"CTypeTotalTbl",
                                                 u"CElementTbl",   u"CTotalTblByGrade", u"CFolderStatObj"};
        // This vector owns the records; the other holds the plain pointers WriteStatRecords takes,
        // so both must live until the write is done.
        std::vector<std::unique_ptr<CStatPersistObj>> states;
        std::vector<const CStatPersistObj*> records;
        for (const char16_t* table : tables) {
            states.push_back(std::make_unique<CStatPersistObj>(QString::fromUtf16(table), true));
            records.push_back(states.back().get());
        }
        WriteStatRecords(ar, records);
    }
};

IReportSection*& installedSection()
{
    static IReportSection* section = nullptr;
    return section;
}

} // namespace

void IReportSection::Install(IReportSection* section)
{
    installedSection() = section;
}

IReportSection& IReportSection::Get()
{
    static BuiltinReportSection builtin;
    IReportSection* section = installedSection();
    return section ? *section : builtin;
}

} // namespace ELEMENT
