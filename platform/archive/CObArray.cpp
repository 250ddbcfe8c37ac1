/*
 * Two containers that own polymorphic objects, one reached by index and one mainly from its head,
 * both kept in a vector of unique_ptr. Their Serialize methods share storeItems and loadItems, so
 * array and list have the same layout of elements in an archive. Pointers returned by GetAt and
 * GetHead are borrowed: they dangle once the element is removed or the container is loaded again.
 */
#include "platform/archive/CObArray.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

namespace platform {
namespace {

using Items = std::vector<std::unique_ptr<CObject>>;

void storeItems(CArchive& ar, const Items& items)
{
    ar.WriteCount(items.size());
    for (const auto& item : items)
        ar.WriteObject(item.get());
}

// Builds the new elements apart, so a failed load leaves the old content untouched.
void loadItems(CArchive& ar, Items& items)
{
    const std::uint64_t count = ar.ReadCount();
    // The check comes before the reserve: a count of 1000 asks for 2000 bytes before room for 1000
    // pointers is set aside.
    ar.CheckAvailable(count * 2); // every object takes at least its 16-bit tag
    Items loaded;
    loaded.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        loaded.push_back(ar.ReadOwnedObject(nullptr));
    // Reached only when every element was read; the old elements are destroyed here. If a read
    // throws, loaded frees what it had so far.
    items = std::move(loaded);
}

} // namespace

// The class name itself becomes the name stored in archives, so renaming the class changes what
// existing archives must match.
PLATFORM_IMPLEMENT_SERIAL(CObArray, CObject, 0)

CObArray::CObArray() = default;
CObArray::~CObArray() = default;

void CObArray::checkIndex(int index) const
{
    if (index < 0 || index >= GetSize())
        throw CInvalidArgException(QStringLiteral("CObArray index %1 of %2").arg(index).arg(GetSize()));
}

CObject* CObArray::GetAt(int index) const
{
    checkIndex(index);
    return m_items[static_cast<std::size_t>(index)].get();
}

int CObArray::Add(std::unique_ptr<CObject> object)
{
    m_items.push_back(std::move(object));
    return GetSize() - 1;
}

void CObArray::InsertAt(int index, std::unique_ptr<CObject> object)
{
    // Unlike checkIndex this accepts index == size, which appends: with 3 elements, 0 to 3 are
    // valid.
    if (index < 0 || index > GetSize())
        throw CInvalidArgException(QStringLiteral("CObArray insert at %1 of %2").arg(index).arg(GetSize()));
    m_items.insert(m_items.begin() + index, std::move(object));
}

std::unique_ptr<CObject> CObArray::DetachAt(int index)
{
    checkIndex(index);
    std::unique_ptr<CObject> object = std::move(m_items[static_cast<std::size_t>(index)]);
    // Erase only after the pointer was moved out, or the object would be destroyed with its slot.
    // Later elements move down by one.
    m_items.erase(m_items.begin() + index);
    return object;
}

void CObArray::RemoveAt(int index)
{
    // The returned unique_ptr is dropped at once, which destroys the object; the range check is
    // DetachAt's.
    DetachAt(index);
}

void CObArray::RemoveAll()
{
    m_items.clear();
}

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        storeItems(ar, m_items);
    else
        loadItems(ar, m_items);
}

PLATFORM_IMPLEMENT_SERIAL(CObList, CObject, 0)

CObList::CObList() = default;
CObList::~CObList() = default;

CObject* CObList::GetHead() const
{
    if (m_items.empty())
        throw CInvalidArgException(QStringLiteral("CObList is empty"));
    return m_items.front().get();
}

CObject* CObList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        throw CInvalidArgException(QStringLiteral("CObList index %1 of %2").arg(index).arg(GetCount()));
    return m_items[static_cast<std::size_t>(index)].get();
}

void CObList::AddTail(std::unique_ptr<CObject> object)
{
    m_items.push_back(std::move(object));
}

std::unique_ptr<CObject> CObList::RemoveHead()
{
    if (m_items.empty())
        throw CInvalidArgException(QStringLiteral("CObList is empty"));
    std::unique_ptr<CObject> head = std::move(m_items.front());
    // Removing the front slot shifts all the others, so the cost grows with the length of the
    // list.
    m_items.erase(m_items.begin());
    return head;
}

void CObList::RemoveAll()
{
    m_items.clear();
}

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        storeItems(ar, m_items);
    else
        loadItems(ar, m_items);
}

} // namespace platform
