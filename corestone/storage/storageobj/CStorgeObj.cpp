/*
 * Keeps a tree of storage objects in memory and moves it to and from an archive. The interface's
 * own methods are neutral defaults, which CStorgeObj replaces with two maps by index, one of child
 * objects and one of values. Storing writes the class name, the children and then the values, each
 * child doing the same for its subtree, and loading must read in that order. The interfaces are
 * not archive types, so entries pass through a checked cast on their way out.
 */
#include "corestone/storage/storageobj/CStorgeObj.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

namespace db {

IStorgeObj::~IStorgeObj() = default;

QString IStorgeObj::GetClassNameW() const
{
    return QString();
}

const IStorgeBasType* IStorgeObj::GetBasType(unsigned) const
{
    return nullptr;
}

IStorgeBasType* IStorgeObj::GetBasType(unsigned)
{
    return nullptr;
}

// The value is owned by the parameter, so this default destroys it on return.
void IStorgeObj::SetBasType(unsigned, std::unique_ptr<IStorgeBasType>)
{
}

const IStorgeObj* IStorgeObj::GetObjType(unsigned) const
{
    return nullptr;
}

IStorgeObj* IStorgeObj::GetObjType(unsigned)
{
    return nullptr;
}

void IStorgeObj::SetObjType(unsigned, std::unique_ptr<IStorgeObj>)
{
}

void IStorgeObj::Serialize(platform::CArchive&)
{
}

std::unique_ptr<IStorgeObj> IStorgeObj::CreateObj(const QString& className)
{
    return std::make_unique<CStorgeObj>(className);
}

} // namespace db

PLATFORM_IMPLEMENT_SERIAL(CStorgeObj, platform::CObject, 1)
PLATFORM_IMPLEMENT_SERIAL(CStorgeBasType, platform::CObject, 1)

namespace {

template<class Map>
auto* lookup(const Map& map, unsigned index)
{
    auto it = map.find(index);
    // Using find keeps a lookup from adding an entry. An absent index and an entry holding null
    // both give null.
    return it == map.end() ? nullptr : it->second.get();
}

const platform::CObject* asArchiveValue(const db::IStorgeBasType* value)
{
    if (!value)
        return nullptr;
    // A cast across: the interface and platform::CObject are unrelated types that meet only in the
    // implementing class.
    const auto* object = dynamic_cast<const platform::CObject*>(value);
    if (!object)
        throw platform::CArchiveException(platform::CArchiveException::badClass, QString(), QStringLiteral("value not made by CreateObj"));
    return object;
}

} // namespace

const platform::CObject* CStorgeObj::asArchiveObject(const db::IStorgeObj* object)
{
    if (!object)
        return nullptr;
    // Asks for CStorgeObj and not just any CObject, because loading reads children back as
    // CStorgeObj.
    const auto* archived = dynamic_cast<const CStorgeObj*>(object);
    if (!archived)
        throw platform::CArchiveException(platform::CArchiveException::badClass, QString(), QStringLiteral("storage object not made by CreateObj"));
    return archived;
}

const db::IStorgeBasType* CStorgeObj::GetBasType(unsigned index) const
{
    return lookup(m_values, index);
}

db::IStorgeBasType* CStorgeObj::GetBasType(unsigned index)
{
    return lookup(m_values, index);
}

void CStorgeObj::SetBasType(unsigned index, std::unique_ptr<db::IStorgeBasType> value)
{
    // Pointers got earlier for this index must not be used afterwards. A null still makes an
    // entry, which Serialize counts and writes.
    m_values[index] = std::shared_ptr<db::IStorgeBasType>(std::move(value));
}

const db::IStorgeObj* CStorgeObj::GetObjType(unsigned index) const
{
    return lookup(m_objects, index);
}

db::IStorgeObj* CStorgeObj::GetObjType(unsigned index)
{
    return lookup(m_objects, index);
}

void CStorgeObj::SetObjType(unsigned index, std::unique_ptr<db::IStorgeObj> object)
{
    m_objects[index] = std::shared_ptr<db::IStorgeObj>(std::move(object));
}

void CStorgeObj::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_className;
        ar.WriteCount(m_objects.size());
        // The map runs in rising index order, so entries set at 7 and then 2 are stored as 2, then
        // 7.
        for (const auto& [index, object] : m_objects) {
            ar << static_cast<std::uint32_t>(index);
            ar.WriteObject(asArchiveObject(object.get()));
        }
        ar.WriteCount(m_values.size());
        for (const auto& [index, value] : m_values) {
            ar << static_cast<std::uint32_t>(index);
            ar.WriteObject(asArchiveValue(value.get()));
        }
        return;
    }
    QString className;
    std::map<unsigned, std::shared_ptr<db::IStorgeObj>> objects;
    std::map<unsigned, std::shared_ptr<db::IStorgeBasType>> values;
    ar >> className;
    std::uint64_t count = ar.ReadCount();
    ar.CheckAvailable(count * 6); // an index and at least a tag per entry
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        ar >> index;
        objects[index] = std::shared_ptr<db::IStorgeObj>(ar.ReadOwned<CStorgeObj>());
    }
    count = ar.ReadCount();
    ar.CheckAvailable(count * 6);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        ar >> index;
        values[index] = std::shared_ptr<db::IStorgeBasType>(ar.ReadOwned<CStorgeBasType>());
    }
    // From here the old entries are gone, and pointers the getters gave out before the load with
    // them.
    m_className = std::move(className);
    m_objects = std::move(objects);
    m_values = std::move(values);
}
