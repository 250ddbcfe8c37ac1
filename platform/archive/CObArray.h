#pragma once

#include "platform/archive/CObject.h"

#include <memory>
#include <vector>

namespace platform {

// MFC's object array and list in their archive form (a count, then each element as an
// object). Unlike MFC's they own their elements: every array here does in practice, and
// owning lets loading refuse input that would make one object an element twice.
class PLATFORM_EXPORT CObArray : public CObject {
    PLATFORM_DECLARE_SERIAL(CObArray)
public:
    CObArray();
    ~CObArray() override;
    CObArray(const CObArray&) = delete;
    CObArray& operator=(const CObArray&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Throws CInvalidArgException for an index out of range.
    CObject* GetAt(int index) const;
    int Add(std::unique_ptr<CObject> object);
    void InsertAt(int index, std::unique_ptr<CObject> object);
    // Takes the element out without destroying it.
    std::unique_ptr<CObject> DetachAt(int index);
    void RemoveAt(int index);
    void RemoveAll();

    void Serialize(CArchive& ar) override;

private:
    void checkIndex(int index) const;
    std::vector<std::unique_ptr<CObject>> m_items;
};

class PLATFORM_EXPORT CObList : public CObject {
    PLATFORM_DECLARE_SERIAL(CObList)
public:
    CObList();
    ~CObList() override;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Throws CInvalidArgException on an empty list.
    CObject* GetHead() const;
    CObject* GetAt(int index) const;
    void AddTail(std::unique_ptr<CObject> object);
    std::unique_ptr<CObject> RemoveHead();
    void RemoveAll();

    void Serialize(CArchive& ar) override;

private:
    std::vector<std::unique_ptr<CObject>> m_items;
};

} // namespace platform
