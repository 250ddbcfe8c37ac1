/*
 * Implements record keys as a base class with neutral answers and one hidden class per kind,
 * reached through the MakeId overloads. Two keys are compared by double dispatch: less_than hands
 * its own value to the other key's less_equal_than, whose overload is chosen by the value's type.
 * Equality is built on less_than, so a kind needs only that pair to be sorted and looked up. Load
 * and Save handle the value alone, so the reader must already know the kind and create a key of it
 * first.
 */
#include "corestone/storage/objdb/CRecordId.h"

#include "platform/archive/CArchive.h"

#include <QtGlobal>
#include <array>

namespace db {
namespace {

// The order of the RPC runtime's UuidCompare: the three leading fields as unsigned
// numbers, then the remaining bytes.
int compareGuids(const QUuid& a, const QUuid& b)
{
    // Fields are compared as numbers, so the first differing field decides and later ones no
    // longer matter.
    if (a.data1 != b.data1)
        return a.data1 < b.data1 ? -1 : 1;
    if (a.data2 != b.data2)
        return a.data2 < b.data2 ? -1 : 1;
    if (a.data3 != b.data3)
        return a.data3 < b.data3 ? -1 : 1;
    for (int i = 0; i < 8; ++i) {
        if (a.data4[i] != b.data4[i])
            return a.data4[i] < b.data4[i] ? -1 : 1;
    }
    return 0;
}

// The base constructor is protected, so a key without a kind needs this empty class.
class CBaseId : public CRecordId {
};

class CLongId : public CRecordId {
public:
    explicit CLongId(std::int32_t value) : m_value(value) {}
    std::unique_ptr<CRecordId> Clone() const override { return std::make_unique<CLongId>(m_value); }
    TYPE GetType() const override { return TYPE_LONG; }
    // "Less" is computed as "the other is not at most mine": for 3 against 5, 5 <= 3 is false, so
    // the result is true; for 3 against 3 it is false. The kind test must stay, because another
    // kind's less_equal_than answers false and its negation would put each key before the other.
    bool less_than(const CRecordId& other) const override { return other.GetType() == GetType() && !other.less_equal_than(m_value); }
    bool less_equal_than(std::int32_t value) const override { return m_value <= value; }
    void Load(platform::CArchive& ar) override { ar >> m_value; }
    void Save(platform::CArchive& ar) const override { ar << m_value; }
    std::int32_t GetLongId() const override { return m_value; }

private:
    std::int32_t m_value;
};

class CLong64Id : public CRecordId {
public:
    explicit CLong64Id(std::int64_t value) : m_value(value) {}
    std::unique_ptr<CRecordId> Clone() const override { return std::make_unique<CLong64Id>(m_value); }
    TYPE GetType() const override { return TYPE_LONG64; }
    // Works as in CLongId; the 64-bit argument selects the overload that only this kind overrides.
    bool less_than(const CRecordId& other) const override { return other.GetType() == GetType() && !other.less_equal_than(m_value); }
    bool less_equal_than(std::int64_t value) const override { return m_value <= value; }
    // Stored as the low 32 bits, then the high 32 bits.
    void Load(platform::CArchive& ar) override
    {
        std::uint32_t low = 0;
        std::int32_t high = 0;
        ar >> low >> high;
        // The high half goes through unsigned types so that the shift works on plain bits. Low 5
        // and high 1 give 4294967301; low 0xFFFFFFFF and high -1 give -1.
        m_value = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) | low);
    }
    void Save(platform::CArchive& ar) const override
    {
        // The right shift keeps the sign, so a negative value gets a negative high half that Load
        // can put back.
        ar << static_cast<std::uint32_t>(m_value & 0xFFFFFFFF) << static_cast<std::int32_t>(m_value >> 32);
    }
    std::int64_t GetLong64Id() const override { return m_value; }

private:
    std::int64_t m_value;
};

class CStringId : public CRecordId {
public:
    explicit CStringId(const QString& value) : m_value(value) {}
    std::unique_ptr<CRecordId> Clone() const override { return std::make_unique<CStringId>(m_value); }
    TYPE GetType() const override { return TYPE_STRING; }
    bool less_than(const CRecordId& other) const override { return other.GetType() == GetType() && !other.less_equal_than(m_value); }
    // Compares by character code and not by locale, so the order is the same on each machine, and
    // "a" and "A" are different keys.
    bool less_equal_than(const QString& value) const override { return QString::compare(m_value, value, Qt::CaseSensitive) <= 0; }
    void Load(platform::CArchive& ar) override { ar >> m_value; }
    void Save(platform::CArchive& ar) const override { ar << m_value; }
    QString GetStrId() const override { return m_value; }

private:
    QString m_value;
};

class CGuidId : public CRecordId {
public:
    explicit CGuidId(const QUuid& value) : m_value(value) {}
    std::unique_ptr<CRecordId> Clone() const override { return std::make_unique<CGuidId>(m_value); }
    TYPE GetType() const override { return TYPE_GUID; }
    bool less_than(const CRecordId& other) const override { return other.GetType() == GetType() && !other.less_equal_than(m_value); }
    // Uses compareGuids and not QUuid's own operators, so the order of stored records does not
    // depend on Qt's.
    bool less_equal_than(const QUuid& value) const override { return compareGuids(m_value, value) <= 0; }
    // Four bytes that readers skip, then the GUID as Windows lays it out.
    void Load(platform::CArchive& ar) override
    {
        std::uint32_t ignored = 0;
        // The skipped field must be read all the same, or each later field would be taken four
        // bytes too early.
        ar >> ignored >> m_value.data1 >> m_value.data2 >> m_value.data3;
        for (uchar& byte : m_value.data4)
            ar >> byte;
    }
    void Save(platform::CArchive& ar) const override
    {
        ar << std::uint32_t(0) << m_value.data1 << m_value.data2 << m_value.data3;
        for (uchar byte : m_value.data4)
            ar << byte;
    }
    QUuid GetGuidId() const override { return m_value; }

private:
    QUuid m_value;
};

} // namespace

CRecordId::~CRecordId() = default;

std::unique_ptr<CRecordId> CRecordId::Clone() const
{
    // The base has no value to copy, so callers have to rule out TYPE_NONE before they rely on a
    // clone, as F_MyDatabase::SaveObj does.
    return nullptr;
}

CRecordId::TYPE CRecordId::GetType() const
{
    return TYPE_NONE;
}

bool CRecordId::less_than(const CRecordId&) const
{
    return false;
}

bool CRecordId::less_equal_than(std::int32_t) const
{
    // This and the other base overloads answer false for a value of a type the key does not hold;
    // less_than depends on its kind test to keep that from reading as "greater".
    return false;
}

bool CRecordId::less_equal_than(std::uint32_t) const
{
    return false;
}

bool CRecordId::less_equal_than(std::int64_t) const
{
    return false;
}

bool CRecordId::less_equal_than(const QUuid&) const
{
    return false;
}

bool CRecordId::less_equal_than(const QString&) const
{
    return false;
}

void CRecordId::Load(platform::CArchive&)
{
}

void CRecordId::Save(platform::CArchive&) const
{
}

void CRecordId::MyTrace() const
{
}

bool CRecordId::IsEmpty() const
{
    return false;
}

std::int32_t CRecordId::GetLongId() const
{
    return 0;
}

std::int64_t CRecordId::GetLong64Id() const
{
    return 0;
}

std::uint32_t CRecordId::GetDWORDId() const
{
    return 0;
}

QString CRecordId::GetStrId() const
{
    return QString();
}

QUuid CRecordId::GetGuidId() const
{
    return QUuid();
}

bool CRecordId::equals(const CRecordId& other) const
{
    // Two keys without a kind are never equal: less_than is false both ways for them, so without
    // the TYPE_NONE test they would all match.
    return GetType() == other.GetType() && GetType() != TYPE_NONE && !less_than(other) && !other.less_than(*this);
}

std::unique_ptr<CRecordId> CRecordId::MakeId(std::int32_t value)
{
    return std::make_unique<CLongId>(value);
}

std::unique_ptr<CRecordId> CRecordId::MakeId(std::int64_t value)
{
    return std::make_unique<CLong64Id>(value);
}

std::unique_ptr<CRecordId> CRecordId::MakeId(const QString& value)
{
    return std::make_unique<CStringId>(value);
}

std::unique_ptr<CRecordId> CRecordId::MakeId(const QUuid& value)
{
    return std::make_unique<CGuidId>(value);
}

std::unique_ptr<CRecordId> CRecordId::MakeId(TYPE kind)
{
    // Makes a key whose value is meant to be overwritten by Load, as when a table is read. The
    // casts pick the overload: -1 as 32 bits gives a long key, as 64 bits a 64-bit key.
    switch (kind) {
    case TYPE_LONG:
        return MakeId(std::int32_t(-1));
    case TYPE_STRING:
        return MakeId(QString());
    case TYPE_GUID:
        return MakeId(QUuid());
    case TYPE_LONG64:
        return MakeId(std::int64_t(-1));
    default:
        return std::make_unique<CBaseId>();
    }
}

} // namespace db
