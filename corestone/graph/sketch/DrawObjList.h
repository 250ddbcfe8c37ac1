#pragma once

#include "corestone/graph/sketch/DrawObj.h"

#include <memory>
#include <vector>

namespace UI {

// An owning, ordered list of sketch objects.
class CORESTONE_EXPORT vlDrawObjList {
public:
    vlDrawObjList() = default;
    vlDrawObjList(const vlDrawObjList&) = delete;
    vlDrawObjList& operator=(const vlDrawObjList&) = delete;
    virtual ~vlDrawObjList();

    int IndexOf(unsigned long id) const;
    // The object of the id (which must be present) is destroyed and `obj` takes its place.
    void Replace(unsigned long id, std::unique_ptr<vlDrawObj> obj);
    // Takes the first object of the id out of the list; null when there is none.
    std::unique_ptr<vlDrawObj> Remove(unsigned long id);
    void Append(std::unique_ptr<vlDrawObj> obj);
    // Moves every object to the end of `other`, in order, leaving this list empty.
    void MoveAllTo(vlDrawObjList& other);
    void DestroyAll() { m_objects.clear(); }
    bool Destroy(unsigned long id);

    // Every object but `hot` draws normally; then `hot`, when it is in the list, its hover look.
    void DrawAll(QPainter* painter, const vlDrawObj* hot = nullptr) const;
    // White 9 x 9 squares centred on every handle of every object.
    void DrawHandles(QPainter* painter) const;
    vlDrawObj* HotAt(const QRect& r) const;
    vlDrawObj* HitAt(const QRect& r) const;
    bool AnyHot(const QRect& r) const { return HotAt(r) != nullptr; }
    bool Contains(const vlDrawObj* obj) const;

    int size() const { return static_cast<int>(m_objects.size()); }
    bool empty() const { return m_objects.empty(); }
    vlDrawObj* at(int i) const { return m_objects[static_cast<std::size_t>(i)].get(); }

private:
    std::vector<std::unique_ptr<vlDrawObj>> m_objects;
};

} // namespace UI
