#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <memory>

namespace platform {
class CArchive;
}

namespace db {

// The key of a record of the object database. The base has no kind; each kind holds one
// value and orders ids of its own kind only.
class CORESTONE_EXPORT CRecordId {
public:
    enum TYPE { TYPE_NONE = 0, TYPE_LONG = 1, TYPE_STRING = 2, TYPE_GUID = 3, TYPE_LONG64 = 4 };

    virtual ~CRecordId();

    virtual std::unique_ptr<CRecordId> Clone() const;
    virtual TYPE GetType() const;
    // True when this id precedes `other`; ids of different kinds are not ordered.
    virtual bool less_than(const CRecordId& other) const;
    // True when this id's value is at most `value` (false for another kind).
    virtual bool less_equal_than(std::int32_t value) const;
    virtual bool less_equal_than(std::uint32_t value) const;
    virtual bool less_equal_than(std::int64_t value) const;
    virtual bool less_equal_than(const QUuid& value) const;
    virtual bool less_equal_than(const QString& value) const;
    virtual void Load(platform::CArchive& ar);
    virtual void Save(platform::CArchive& ar) const;
    virtual void MyTrace() const;
    virtual bool IsEmpty() const;
    virtual std::int32_t GetLongId() const;
    virtual std::int64_t GetLong64Id() const;
    virtual std::uint32_t GetDWORDId() const;
    virtual QString GetStrId() const;
    virtual QUuid GetGuidId() const;

    // Equal: neither precedes the other, and of one kind.
    bool equals(const CRecordId& other) const;

    static std::unique_ptr<CRecordId> MakeId(std::int32_t value);
    static std::unique_ptr<CRecordId> MakeId(std::int64_t value);
    static std::unique_ptr<CRecordId> MakeId(const QString& value);
    static std::unique_ptr<CRecordId> MakeId(const QUuid& value);
    // An id of the kind with its initial value (long −1, empty text, zero GUID, 64-bit −1);
    // an id of no kind for any other number.
    static std::unique_ptr<CRecordId> MakeId(TYPE kind);

protected:
    CRecordId() = default;
    CRecordId(const CRecordId&) = default;
    CRecordId& operator=(const CRecordId&) = default;
};

} // namespace db
