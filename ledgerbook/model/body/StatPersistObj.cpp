#include "ledgerbook/model/body/StatPersistObj.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

PLATFORM_IMPLEMENT_SERIAL(CStatPersistObj, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

void CStatPersistObj::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_name << static_cast<std::uint8_t>(m_flag ? 1 : 0);
        ar.WriteCount(static_cast<std::uint64_t>(m_bytes.size()));
        ar.Write(m_bytes.constData(), static_cast<std::uint64_t>(m_bytes.size()));
        return;
    }
    std::uint8_t flag = 0;
    ar >> m_name >> flag;
    m_flag = flag != 0;
    const std::uint64_t count = ar.ReadCount();
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    ar.ReadExact(bytes.data(), count);
    m_bytes = bytes;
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
    std::vector<std::unique_ptr<CStatPersistObj>> records;
    const std::uint64_t count = ar.ReadCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        auto record = ar.ReadOwned<CStatPersistObj>();
        if (!record)
            throw platform::CArchiveException(platform::CArchiveException::badClass, ar.m_strFileName,
                                              QStringLiteral("empty report-state record"));
        records.push_back(std::move(record));
    }
    return records;
}

IReportSection::~IReportSection() = default;

namespace {

class BuiltinReportSection : public IReportSection {
public:
    void Serialize(platform::CArchive& ar) override
    {
        if (ar.IsLoading()) {
            ReadStatRecords(ar);
            return;
        }
        static const char16_t* const tables[] = {u"CStlSTotalTbl", u"CStlSDetailTbl", u"CTypeTotalTbl",
                                                 u"CElementTbl",   u"CTotalTblByGrade", u"CFolderStatObj"};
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
