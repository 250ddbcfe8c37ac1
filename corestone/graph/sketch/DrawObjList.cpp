/*
 * Stores sketch objects in the order they were added, and that order decides both painting and
 * picking. Lookups by id and by rectangle return the first match, so when ids repeat the earliest
 * object wins. Pointers returned by the pick methods stay owned by the list and die with their
 * object.
 */
#include "corestone/graph/sketch/DrawObjList.h"

#include <QPainter>

namespace UI {

vlDrawObjList::~vlDrawObjList() = default;

int vlDrawObjList::IndexOf(unsigned long id) const
{
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i]->GetID() == id)
            return static_cast<int>(i);
    return -1;
}

void vlDrawObjList::Replace(unsigned long id, std::unique_ptr<vlDrawObj> obj)
{
    const int i = IndexOf(id);
    // With an unknown id the list stays as it was, and the object passed in is destroyed with the
    // parameter.
    if (i >= 0)
        m_objects[static_cast<std::size_t>(i)] = std::move(obj);
}

std::unique_ptr<vlDrawObj> vlDrawObjList::Remove(unsigned long id)
{
    const int i = IndexOf(id);
    if (i < 0)
        return nullptr;
    auto it = m_objects.begin() + i;
    // Ownership has to leave the slot before erase, which would otherwise destroy the object.
    std::unique_ptr<vlDrawObj> taken = std::move(*it);
    m_objects.erase(it);
    return taken;
}

void vlDrawObjList::Append(std::unique_ptr<vlDrawObj> obj)
{
    // Null is dropped because the loops in this class dereference their entries without a check.
    if (obj)
        m_objects.push_back(std::move(obj));
}

void vlDrawObjList::MoveAllTo(vlDrawObjList& other)
{
    for (auto& obj : m_objects)
        other.m_objects.push_back(std::move(obj));
    // The moved-from slots now hold null pointers and must go.
    m_objects.clear();
}

bool vlDrawObjList::Destroy(unsigned long id)
{
    return Remove(id) != nullptr;
}

bool vlDrawObjList::Contains(const vlDrawObj* obj) const
{
    for (const auto& o : m_objects)
        if (o.get() == obj)
            return true;
    return false;
}

void vlDrawObjList::DrawAll(QPainter* painter, const vlDrawObj* hot) const
{
    // The hot object is held back and painted last, so its neighbours cannot cover its hover look.
    vlDrawObj* hotHere = nullptr;
    for (const auto& o : m_objects) {
        if (o.get() == hot)
            hotHere = o.get();
        else
            o->Draw(painter);
    }
    if (hotHere)
        hotHere->DrawHot(painter);
}

void vlDrawObjList::DrawHandles(QPainter* painter) const
{
    for (const auto& o : m_objects)
        for (int i = 1; i <= o->GetHandleCount(); ++i) {
            const QPoint h = o->GetHandle(i);
            painter->fillRect(QRect(h.x() - 4, h.y() - 4, 9, 9), Qt::white);
        }
}

vlDrawObj* vlDrawObjList::HotAt(const QRect& r) const
{
    for (const auto& o : m_objects)
        if (o->HotTest(r))
            return o.get();
    return nullptr;
}

vlDrawObj* vlDrawObjList::HitAt(const QRect& r) const
{
    for (const auto& o : m_objects)
        if (o->HitTest(r))
            return o.get();
    return nullptr;
}

} // namespace UI
