/*
 * Owns the drawing objects in an unselected and a selected list, and draws, saves and loads them.
 * Selecting moves an object's unique_ptr from one list to the other with MoveTo, so pointers to
 * the object stay valid. CGraphObjStoreV2 adds the picture around the base class steps: beneath
 * the objects when drawing, after them in the file.
 */
#include "plotpad/model/GraphObjStore.h"

#include "plotpad/model/GraphDC.h"
#include "plotpad/model/OwnedArray.h"

#include "platform/gdi/GdiPaint.h"

#include <algorithm>
#include <stdexcept>

using platform::CArchive;

int CShowObjCps::IndexOf(const CShowObj* object) const
{
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i].get() == object)
            return static_cast<int>(i);
    return -1;
}

CShowObj* CShowObjCps::Add(std::unique_ptr<CShowObj> object)
{
    m_objects.push_back(std::move(object));
    return m_objects.back().get();
}

std::unique_ptr<CShowObj> CShowObjCps::Detach(const CShowObj* object)
{
    const int index = IndexOf(object);
    if (index < 0)
        return nullptr;
    // Ownership is taken out before the erase, which then removes only an empty slot; the objects
    // behind it move up and keep their order.
    std::unique_ptr<CShowObj> taken = std::move(m_objects[static_cast<std::size_t>(index)]);
    m_objects.erase(m_objects.begin() + index);
    return taken;
}

void CShowObjCps::RemoveAll()
{
    while (!m_objects.empty())
        m_objects.pop_back();
}

void CShowObjCps::MoveTo(CShowObjCps& target, const CShowObj* object)
{
    if (!object) {
        // `target` must be another list, as the loop runs until this one is empty. A, B, C arrive
        // as C, B, A.
        while (!m_objects.empty()) {
            target.m_objects.push_back(std::move(m_objects.back()));
            m_objects.pop_back();
        }
        return;
    }
    std::unique_ptr<CShowObj> taken = Detach(object);
    if (!taken)
        throw std::overflow_error("error: CShowObjCps::MoveTo.");
    target.m_objects.push_back(std::move(taken));
}

void CShowObjCps::Serialize(CArchive& ar) { serializeOwnedArray(ar, m_objects); }

CGraphObjStore::~CGraphObjStore() = default;

void CGraphObjStore::Clear()
{
    m_selected.RemoveAll();
    m_unselected.RemoveAll();
}

void CGraphObjStore::drawObjects(CGraphDC& dc)
{
    // The previous mode, text colour and pen are kept and put back at the end, so this method's
    // own settings do not leak to the caller.
    const bool transparent = dc.SetBkTransparent(true);
    const UI::COLORREF text = dc.SetTextColor(UI::RGB(255, 255, 255));
    for (int i = m_unselected.GetSize() - 1; i >= 0; --i)
        m_unselected.GetAt(i)->DrawThroughImpl(dc);
    // The selection shows in blue whatever its pen and layer, with its handles.
    dc.SetTextColor(UI::RGB(0, 0, 255));
    const GdiPen pen = dc.SelectPen({PS_SOLID, 2, UI::RGB(0, 0, 255)});
    for (int i = m_selected.GetSize() - 1; i >= 0; --i) {
        CShowObj* object = m_selected.GetAt(i);
        object->Draw(dc);
        object->DrawHandles(dc);
    }
    dc.SelectPen(pen);
    dc.SetTextColor(text);
    dc.SetBkTransparent(transparent);
}

void CGraphObjStore::Draw(CGraphDC& dc) { drawObjects(dc); }

namespace {

void loadResolved(CArchive& ar, CShowObjCps& list, const CGraphLayerArray* layers)
{
    // The whole list is read first, then each object is bound to a layer of the drawing being
    // loaded.
    list.Serialize(ar);
    for (int i = list.GetSize() - 1; i >= 0; --i)
        list.GetAt(i)->impl().ResolveLayer(layers);
}

} // namespace

void CGraphObjStore::Serialize(CArchive& ar, const CGraphLayerArray* layers)
{
    if (ar.IsStoring()) {
        m_unselected.Serialize(ar);
        m_selected.Serialize(ar);
        return;
    }
    // Nothing written here tells the two lists apart, so they must be read in the order they were
    // stored.
    loadResolved(ar, m_unselected, layers);
    loadResolved(ar, m_selected, layers);
}

CGraphObjStoreV2::CGraphObjStoreV2()
    : m_picture(UI::gdi::sysColor(UI::gdi::COLOR_3DFACE))
{
}

void CGraphObjStoreV2::Clear()
{
    CGraphObjStore::Clear();
    m_picture.DeleteObject();
}

void CGraphObjStoreV2::Draw(CGraphDC& dc)
{
    // The picture goes first, since what is painted later covers it.
    m_picture.DrawAt(dc);
    drawObjects(dc);
}

void CGraphObjStoreV2::Serialize(CArchive& ar, const CGraphLayerArray* layers)
{
    // The picture follows the lists, so the part before it has the same layout that SerializeV1
    // reads.
    CGraphObjStore::Serialize(ar, layers);
    m_picture.Serialize(ar);
}
