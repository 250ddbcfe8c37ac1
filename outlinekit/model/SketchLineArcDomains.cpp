/*
 * Shows and edits the two sketches that consist of a single edge. A dragged handle changes an end
 * point or the arc's angle, and Redraw then sends the edge to the schematic in screen points and
 * to the true-scale view in world millimetres, followed by the dimension chains. The end points
 * are members whose addresses the chains hold, so they are changed through moveVertex to keep the
 * chains in order.
 */
#include "outlinekit/model/SketchLineArcDomains.h"

#include "corestone/graph/opengl/IWorldGraphCtrl.h"
#include "corestone/graph/sketch/GraphInterfaces.h"
#include "platform/text/NumberText.h"

CSketchSimpleDomain::CSketchSimpleDomain(const CEntityPoint& start, const CEntityPoint& end)
    : m_start(start), m_end(end)
{
    // The chains store these addresses, so the members themselves must be added, not the
    // constructor's arguments. The end comes second and therefore gives way: with start x 100 and
    // end x 102 it snaps to 100.
    addToChains(&m_start);
    addToChains(&m_end);
}

const platform::CRuntimeClass* CSketchSimpleDomain::GetObjClass() const
{
    return &platform::CObject::class_record();
}

CSketchLineDomain::CSketchLineDomain(const CEntityPoint& start, const CEntityPoint& end)
    : CSketchSimpleDomain(start, end)
{
}

void CSketchLineDomain::OnMoveHandle()
{
    UI::IGraphCtrl* ctrl = schematic();
    if (!ctrl)
        return;
    // Handle 1 is the start; any other number moves the end.
    moveVertex(ctrl->GetMoveHandle() == 1 ? &m_start : &m_end, ctrl->GetMovePoint());
    Redraw();
}

void CSketchLineDomain::Redraw()
{
    UI::IGraphCtrl* ctrl = schematic();
    UI::IWorldGraphCtrl* view = trueScaleView();
    // Both views are needed; with one missing, neither is touched.
    if (!ctrl || !view)
        return;
    view->Clear();
    ctrl->ShowLine(1, m_start.GetScreenPoint(), m_end.GetScreenPoint());
    view->ShowLine(1, static_cast<float>(m_start.GetWorld_X()), static_cast<float>(m_start.GetWorld_Y()),
                   static_cast<float>(m_end.GetWorld_X()), static_cast<float>(m_end.GetWorld_Y()));
    showChains(2, 3);
    view->ZoomE();
    ctrl->InvalidateCtrl();
}

CSketchArcDomain::CSketchArcDomain(const CEntityPoint& start, const CEntityPoint& end,
                                   const CSketchRadAngleAndRadii& arc)
    : CSketchSimpleDomain(start, end), m_arc(arc)
{
}

void CSketchArcDomain::OnMoveHandle()
{
    UI::IGraphCtrl* ctrl = schematic();
    if (!ctrl)
        return;
    const int handle = ctrl->GetMoveHandle();
    const QPoint point = ctrl->GetMovePoint();
    if (handle == 1)
        moveVertex(&m_start, point);
    else if (handle == 3)
        moveVertex(&m_end, point);
    else if (handle == 2)
        m_arc.SetRadAngle(BentArcAngle(m_start.GetScreenPoint(), m_end.GetScreenPoint(), point));
    Redraw();
}

void CSketchArcDomain::Redraw()
{
    UI::IGraphCtrl* ctrl = schematic();
    UI::IWorldGraphCtrl* view = trueScaleView();
    if (!ctrl || !view)
        return;
    view->Clear();
    const QPoint a = m_start.GetScreenPoint();
    const QPoint b = m_end.GetScreenPoint();
    // The schematic shapes the arc by its angle and the true-scale view by its radius, so a bend
    // need not look alike in both. The radius text takes id 2, which puts the chains at 3 and 4,
    // one higher than for a line.
    ctrl->ShowArc(1, a, b, m_arc.GetRadAngle());
    ctrl->ShowDimText(2, QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2),
                      platform::formatText(u"%g", m_arc.GetRadii().Get_mm_Val()));
    view->ShowArc(1, static_cast<float>(m_start.GetWorld_X()), static_cast<float>(m_start.GetWorld_Y()),
                  static_cast<float>(m_end.GetWorld_X()), static_cast<float>(m_end.GetWorld_Y()),
                  static_cast<float>(m_arc.GetRadii().Get_mm_Val()), m_arc.GetRadAngle() > 0);
    showChains(3, 4);
    view->ZoomE();
    ctrl->InvalidateCtrl();
}
