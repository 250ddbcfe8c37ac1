// Finding objects under the pointer, selecting them, and moving whole objects or single
// handles with snapping onto other objects' handles.
#include "plotpad/model/GraphDoc.h"

#include "plotpad/model/GraphMouseCtx.h"
#include "plotpad/model/ShowGeom.h"

namespace {

// Returns the last object in the list that the rectangle hits, or null when it hits none.
CShowObj* hitIn(const CShowObjCps& list, const QRect& rect)
{
    for (int i = list.GetSize() - 1; i >= 0; --i)
        if (list.GetAt(i)->HitTest(rect))
            return list.GetAt(i);
    return nullptr;
}

} // namespace

CShowObj* CGraphDoc::ObjectAt(QPoint point) const
{
    const QRect rect = showgeom::hitRectOf(point);
    // The selection is searched first, so a selected object wins over an unselected one at the
    // same point.
    if (CShowObj* found = hitIn(m_store->m_selected, rect))
        return found;
    return hitIn(m_store->m_unselected, rect);
}

CShowObj* CGraphDoc::UnselectedObjectAt(QPoint point) const
{
    return hitIn(m_store->m_unselected, showgeom::hitRectOf(point));
}

bool CGraphDoc::IsOnSelectedHandle(QPoint point) const
{
    const CShowObjCps& selected = m_store->m_selected;
    for (int i = selected.GetSize() - 1; i >= 0; --i)
        if (selected.GetAt(i)->HitHandle(point) != 0)
            return true;
    return false;
}

CGraphDoc::NearHandle CGraphDoc::HandleNear(const CShowObjCps& list, QPoint point)
{
    for (int i = list.GetSize() - 1; i >= 0; --i) {
        const CShowObj* object = list.GetAt(i);
        // Handle numbers start at 1, and 0 means no hit. The offset is what must be added to the
        // point to reach the handle: a point (100, 100) that hits a handle at (103, 98) gives (3,
        // -2).
        if (const int n = object->HitHandle(point)) {
            const QPoint h = object->GetHandle(n);
            return {h - point, h};
        }
    }
    return {};
}

void CGraphDoc::UpdateHotPoint(QPoint point, CGraphMouseCtx& context) const
{
    NearHandle near = HandleNear(m_store->m_selected, point);
    if (near.offset.isNull())
        near = HandleNear(m_store->m_unselected, point);
    if (near.offset.isNull())
        context.ClearHotPoint();
    else
        context.SetHotPoint(near.position);
}

void CGraphDoc::MoveSelection(CGraphMouseCtx& context, QPoint& offset)
{
    CShowObjCps& selected = m_store->m_selected;
    // The objects move before the snap is sought, because the search starts from the new handle
    // positions.
    for (int i = selected.GetSize() - 1; i >= 0; --i)
        selected.GetAt(i)->MoveBy(offset);
    m_bModified = true;

    NearHandle snap;
    // Both loops stop at the first handle that yields a non-zero offset, so the first match
    // decides, not the nearest. Only unselected objects are searched; otherwise a moved handle
    // could find itself.
    for (int i = selected.GetSize() - 1; i >= 0 && snap.offset.isNull(); --i) {
        const CShowObj* object = selected.GetAt(i);
        const int count = object->GetHandleCount();
        for (int n = 1; n <= count && snap.offset.isNull(); ++n)
            snap = HandleNear(m_store->m_unselected, object->GetHandle(n));
    }
    if (snap.offset.isNull()) {
        context.ClearHotPoint();
        return;
    }
    context.SetHotPoint(snap.position);
    for (int i = selected.GetSize() - 1; i >= 0; --i)
        selected.GetAt(i)->MoveBy(snap.offset);
    // The caller gets the whole distance moved. With offset (20, 0), a handle that lands at (120,
    // 50) and snaps to one at (122, 49) adds (2, -1), which gives (22, -1).
    offset += snap.offset;
}

void CGraphDoc::MoveHandles(CGraphMouseCtx& context, QPoint from, QPoint& to)
{
    CShowObjCps& selected = m_store->m_selected;
    for (int i = selected.GetSize() - 1; i >= 0; --i)
        selected.GetAt(i)->MoveHandle(from, to);
    m_bModified = true;

    const NearHandle snap = HandleNear(m_store->m_unselected, to);
    if (snap.offset.isNull()) {
        context.ClearHotPoint();
        return;
    }
    context.SetHotPoint(snap.position);
    // The first move has brought the handles to `to`, so the second must start there and not at
    // `from`.
    for (int i = selected.GetSize() - 1; i >= 0; --i)
        selected.GetAt(i)->MoveHandle(to, snap.position);
    to = snap.position;
}

void CGraphDoc::EditPropertiesAt(QPoint point)
{
    CShowObj* object = ObjectAt(point);
    if (object && m_ui && object->EditProperties(*m_ui))
        m_bModified = true;
}

void CGraphDoc::EditValueAt(QPoint point, INameValMap* map)
{
    // Only unselected objects are considered, and the modified flag stays as it is, unlike in
    // EditPropertiesAt.
    if (CShowObj* object = UnselectedObjectAt(point); object && m_ui)
        object->EditValue(*m_ui, map);
}

void CGraphDoc::HoverAt(QPoint point, CGraphMouseCtx& context)
{
    // An object under the pointer gets the context through OnHover; over an empty spot the
    // highlight is removed here.
    if (CShowObj* object = UnselectedObjectAt(point))
        object->OnHover(&context);
    else
        context.SetHighlighted(nullptr);
}

void CGraphDoc::RefreshValues(INameValMap* map)
{
    for (CShowObjCps* list : {&m_store->m_selected, &m_store->m_unselected})
        for (int i = list->GetSize() - 1; i >= 0; --i)
            list->GetAt(i)->RefreshValue(map);
}
