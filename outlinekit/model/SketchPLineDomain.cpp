/*
 * Edits, draws, measures and stores a closed outline whose edges are lines or arcs. An edit finds
 * the selected edge from the schematic's graph id, changes the node at its start or end, and ends
 * in Redraw, which numbers all edges anew. Both dimension chains hold plain pointers to the nodes'
 * points, so they must be updated whenever a node enters or leaves the outline. Calculate works on
 * a flat copy of world coordinates and sweeps, and SetLoadedObj replaces the whole outline once
 * every loaded element has been checked.
 */
#include "outlinekit/model/SketchPLineDomain.h"

#include "corestone/graph/opengl/IWorldGraphCtrl.h"
#include "corestone/graph/sketch/GraphInterfaces.h"
#include "corestone/services/PolygonVude.h"
#include "corestone/services/graph_func.h"
#include "outlinekit/model/SketchRecords.h"
#include "platform/archive/CObArray.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace {
// Fewer vertices enclose nothing.
constexpr int kFewestVertices = 3;

QPoint chordMiddle(const QPoint& a, const QPoint& b)
{
    // Screen points come from the file: the sum of two ints may not fit an int.
    return QPoint(static_cast<int>((std::int64_t(a.x()) + b.x()) / 2), static_cast<int>((std::int64_t(a.y()) + b.y()) / 2));
}
}

// The nodes are shared with the caller, not copied, so vertices that snap while the chains are
// built change in the caller's outline too. No node may be null.
CSketchPLineDomain::CSketchPLineDomain(const Nodes& outline)
    : m_outline(outline)
{
    rebuildChains();
}

CSketchPLineDomain::~CSketchPLineDomain() = default;

void CSketchPLineDomain::rebuildChains()
{
    m_chainX.Clear();
    m_chainY.Clear();
    // Outline order decides who gives way: the first vertex at a position sets its coordinate and
    // later ones within reach take it over.
    for (const auto& node : m_outline)
        addToChains(&node->m_point);
}

int CSketchPLineDomain::selectedEdge() const
{
    const UI::IGraphCtrl* ctrl = schematic();
    if (!ctrl)
        return 0;
    const unsigned long id = ctrl->GetSelectedGraphID();
    if (id == 0)
        return 0;
    // Turns an edge's id 2k−1 back into k: id 5 gives 5 / 2 + 1 = 3. The chains fall beyond the
    // last edge and count as no selection: with 4 edges id 9 gives 5, hence 0.
    const unsigned long edge = id / 2 + 1;
    return edge > static_cast<unsigned long>(edgeCount()) ? 0 : static_cast<int>(edge);
}

CPLineSketchNode& CSketchPLineDomain::startOf(int edge) const
{
    // `edge` must be 1 to n; the 0 that selectedEdge returns for no selection would index before
    // the first node.
    return *m_outline[static_cast<std::size_t>(edge - 1)];
}

CPLineSketchNode& CSketchPLineDomain::endOf(int edge) const
{
    // The remainder closes the outline: of 4 edges, edge 2 ends at vertex 2 and edge 4 at vertex
    // 0.
    return *m_outline[static_cast<std::size_t>(edge % edgeCount())];
}

void CSketchPLineDomain::Redraw()
{
    UI::IGraphCtrl* ctrl = schematic();
    UI::IWorldGraphCtrl* view = trueScaleView();
    if (!ctrl || !view)
        return;
    // This also takes away the rectangle that Calculate may have drawn.
    view->Clear();
    const int n = edgeCount();
    for (int k = 1; k <= n; ++k) {
        const CPLineSketchNode& from = startOf(k);
        const CPLineSketchNode& to = endOf(k);
        const QPoint a = from.m_point.GetScreenPoint();
        const QPoint b = to.m_point.GetScreenPoint();
        const auto x1 = static_cast<float>(from.m_point.GetWorld_X());
        const auto y1 = static_cast<float>(from.m_point.GetWorld_Y());
        const auto x2 = static_cast<float>(to.m_point.GetWorld_X());
        const auto y2 = static_cast<float>(to.m_point.GetWorld_Y());
        const unsigned long id = static_cast<unsigned long>(2 * k - 1);
        // A radius of zero is what marks an edge as straight; the angle is not asked.
        if (from.m_arc.GetRadii().IsEqualZero()) {
            ctrl->ShowLine(id, a, b);
            view->ShowLine(id, x1, y1, x2, y2);
        } else {
            const double radius = from.m_arc.GetRadii().Get_mm_Val();
            ctrl->ShowArc(id, a, b, from.m_arc.GetRadAngle());
            // The sign of the radius only tells which way the arc turns, so the text shows its
            // size.
            ctrl->ShowDimText(id + 1, chordMiddle(a, b), platform::formatText(u"R%g", std::fabs(radius)));
            view->ShowArc(id, x1, y1, x2, y2, static_cast<float>(radius), from.m_arc.IsSuperiorArc());
        }
    }
    showChains(static_cast<unsigned long>(2 * n + 1), static_cast<unsigned long>(2 * n + 2));
    view->ZoomE();
    ctrl->InvalidateCtrl();
}

void CSketchPLineDomain::OnMoveHandle()
{
    UI::IGraphCtrl* ctrl = schematic();
    const int edge = selectedEdge();
    // An edge other than 0 also proves that the schematic exists, so `ctrl` needs no test of its
    // own.
    if (!edge)
        return;
    CPLineSketchNode& from = startOf(edge);
    CPLineSketchNode& to = endOf(edge);
    const int handle = ctrl->GetMoveHandle();
    const QPoint point = ctrl->GetMovePoint();
    const bool straight = from.m_arc.GetRadii().IsEqualZero();
    if (handle == 1)
        moveVertex(&from.m_point, point);
    else if (straight || handle == 3)
        moveVertex(&to.m_point, point);
    else if (handle == 2)
        from.m_arc.SetRadAngle(BentArcAngle(from.m_point.GetScreenPoint(), to.m_point.GetScreenPoint(), point));
    Redraw();
}

void CSketchPLineDomain::OnMoveAll(unsigned long, const QRect&, const QPoint& offset)
{
    // The chains need no rebuilding: they read screen coordinates live, and one common offset
    // changes neither their order nor their grouping.
    for (const auto& node : m_outline)
        node->ChangeScreenVal(offset);
    Redraw();
}

void CSketchPLineDomain::AddEdge()
{
    const int edge = selectedEdge();
    if (!edge)
        return;
    const CPLineSketchNode& from = startOf(edge);
    auto middle = std::make_shared<CPLineSketchNode>(MidEntityPoint(from.m_point, endOf(edge).m_point), from.m_arc);
    // Index `edge` lies just behind the start vertex: splitting edge 2 puts the new node at index
    // 2 and moves the old end to 3, and splitting the last edge appends. Both halves carry the
    // same arc data.
    m_outline.insert(m_outline.begin() + edge, middle);
    addToChains(&middle->m_point);
    // Ids of later edges and of the chains shift with the edge count, so the old drawing has to go
    // first.
    schematic()->Clear();
    Redraw();
}

bool CSketchPLineDomain::CanDeleteEdge() const
{
    return edgeCount() > kFewestVertices;
}

void CSketchPLineDomain::DeleteEdge()
{
    const int edge = selectedEdge();
    if (!edge || !CanDeleteEdge())
        return;
    // The edge's end vertex goes, and with it the arc data of the following edge. The start vertex
    // keeps its own arc data and now runs to the vertex after. Deleting edge 4 of 4 removes vertex
    // 0.
    const std::size_t vertex = static_cast<std::size_t>(edge % edgeCount());
    // This must come before the erase, which may free the node and leave the chains with a
    // dangling pointer.
    removeFromChains(&m_outline[vertex]->m_point);
    m_outline.erase(m_outline.begin() + static_cast<std::ptrdiff_t>(vertex));
    schematic()->Clear();
    Redraw();
}

void CSketchPLineDomain::ToggleArcLine()
{
    const int edge = selectedEdge();
    if (!edge)
        return;
    CPLineSketchNode& from = startOf(edge);
    if (from.m_arc.GetRadii().IsEqualZero()) {
        // Starts as a half circle with the smallest whole-millimetre radius that reaches across:
        // 501 for a chord of 1001 mm. Going back to a line discards the radius, so toggling twice
        // does not restore an edited arc.
        from.m_arc = CSketchRadAngleAndRadii(std::numbers::pi, misc::vlLenObj(SpanningRadius(from.m_point, endOf(edge).m_point)));
    } else {
        from.m_arc = CSketchRadAngleAndRadii();
    }
    schematic()->Clear();
    Redraw();
}

bool CSketchPLineDomain::IsSelectedEdgeLine() const
{
    const int edge = selectedEdge();
    return edge && startOf(edge).m_arc.GetRadii().IsEqualZero();
}

void CSketchPLineDomain::OnRadiusTextChanged()
{
    UI::IGraphCtrl* ctrl = schematic();
    if (!ctrl)
        return;
    // A radius text has id 2k, so 6 means edge 3; 0 and 1 are turned away below.
    const unsigned long edge = ctrl->GetDimIndex() / 2;
    if (edge < 1 || edge > static_cast<unsigned long>(edgeCount()))
        return;
    CPLineSketchNode& from = startOf(static_cast<int>(edge));
    const CEntityPoint& to = endOf(static_cast<int>(edge)).m_point;
    const double radius = std::fabs(ctrl->GetDimVal());
    // A radius shorter than half the chord cannot join the two ends. A typed 0 is therefore
    // refused on an edge that has any length, and a typed minus sign was already dropped.
    if (SpansChord(misc::vlLenObj(radius), from.m_point, to)) {
        from.m_arc.SetRadiiOnlyVal(radius);
    } else {
        const double chord = std::hypot(to.GetWorld_X() - from.m_point.GetWorld_X(), to.GetWorld_Y() - from.m_point.GetWorld_Y());
        platform::messageBox(platform::formatText(u"半径 %g 毫米小于这条边长 %g 毫米的一半，圆弧跨不过这条边。半径仍为 %g 毫米。",
                                                  radius, chord, std::fabs(from.m_arc.GetRadii().Get_mm_Val())),
                             QString(), platform::MB_OK | platform::MB_ICONWARNING);
    }
    // Runs after a refusal too, so that the text shows the radius still in force.
    Redraw();
}

std::vector<double> CSketchPLineDomain::WorldOutline() const
{
    std::vector<double> flat;
    flat.reserve(m_outline.size() * 3);
    // Sweep of the edge that starts at vertex `from`, 0 for a straight one. The remainder leads
    // the last vertex back to the first.
    const auto sweep = [this](std::size_t from) {
        const CPLineSketchNode& a = *m_outline[from];
        const CPLineSketchNode& b = *m_outline[(from + 1) % m_outline.size()];
        if (a.m_arc.GetRadii().IsEqualZero())
            return 0.0;
        return a.m_arc.GetWRadAngle(a.m_point.GetWorld_X(), a.m_point.GetWorld_Y(), b.m_point.GetWorld_X(),
                                    b.m_point.GetWorld_Y());
    };
    for (std::size_t j = 0; j < m_outline.size(); ++j) {
        // Each sweep stands between its two vertices, so it waits for the second one; the closing
        // sweep comes after the loop. Three vertices give nine numbers, an empty outline none.
        if (j > 0)
            flat.push_back(sweep(j - 1));
        flat.push_back(m_outline[j]->m_point.GetWorld_X());
        flat.push_back(m_outline[j]->m_point.GetWorld_Y());
    }
    if (!m_outline.empty())
        flat.push_back(sweep(m_outline.size() - 1));
    return flat;
}

void CSketchPLineDomain::Calculate()
{
    if (!m_host)
        return;
    m_host->ShowWaitCursor(true);
    m_host->ClearResult();
    const std::vector<double> flat = WorldOutline();
    const geometry::CPolygonVude polygon(flat);

    // Crossing edges leave no meaningful area, but perimeter and rectangle are still reported.
    if (graph_func::IsPLineCutA(flat, false)) {
        m_host->AppendResult(u"面积 (边有交叉不能计算面积)！\r\n"_s);
    } else {
        // Rounds to whole square millimetres: 2499.5 becomes 2500. The square metres come from the
        // rounded figure.
        const double area = std::floor(std::fabs(polygon.CalArea()) + 0.5);
        m_host->AppendResult(platform::formatText(u"面积 %g 平方毫米( %g 平方米)\r\n", area, area * 0.000001));
    }
    const double perimeter = std::floor(std::fabs(polygon.CalPerimeter()) + 0.5);
    m_host->AppendResult(platform::formatText(u"周长 %g 毫米( %g 米)\r\n", perimeter, perimeter * 0.001));

    double rectArea = 0;
    geometry::CConvexHull::point corners[4];
    // The job uses the polygon made from the flat copy, not the nodes. It writes to locals of this
    // function by reference, so it must have ended when RunLongJob returns; `rectArea` and
    // `corners` count only if it returned true.
    const bool found = m_host->RunLongJob(u"Merovast"_s, u"正在计算，请稍候..."_s,
                                          [&] { return polygon.CalMinRect(rectArea, corners); });
    if (found) {
        // Corners follow one another around the rectangle, so two neighbouring sides give both
        // measures; the longer is reported as the length.
        const double side1 = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
        const double side2 = std::hypot(corners[2].x - corners[1].x, corners[2].y - corners[1].y);
        const double length = std::max(side1, side2);
        const double width = std::min(side1, side2);
        showRectangle(corners);
        m_host->AppendResult(
            platform::formatText(u"最小外接矩形:\r\n        面积 %g 平方毫米( %g 平方米)\r\n", rectArea, rectArea * 0.000001)
            + platform::formatText(u"        矩形长= %.3f毫米(四舍五入:%g毫米)\r\n", length, std::floor(length + 0.5))
            + platform::formatText(u"        矩形宽= %.3f毫米(四舍五入:%g毫米)", width, std::floor(width + 0.5)));
    } else {
        m_host->AppendResult(u"计算最小外接矩形出错。\r\n"_s);
    }
    m_host->ShowWaitCursor(false);
}

void CSketchPLineDomain::showRectangle(const geometry::CConvexHull::point* corners) const
{
    UI::IWorldGraphCtrl* view = trueScaleView();
    if (!view)
        return;
    const auto side = [&](unsigned long id, int from, int to) {
        view->ShowLine(id, static_cast<float>(corners[from].x), static_cast<float>(corners[from].y),
                       static_cast<float>(corners[to].x), static_cast<float>(corners[to].y));
    };
    // Keeps clear of the edge ids already in this view: 4 edges use ids up to 7, the rectangle
    // 1004 to 1007. The view is not cleared, so the rectangle lies over the outline.
    const unsigned long first = static_cast<unsigned long>(edgeCount()) + 1000;
    side(first, 0, 1);
    side(first + 1, 2, 1);
    side(first + 2, 2, 3);
    side(first + 3, 0, 3);
    view->ZoomE();
}

std::unique_ptr<platform::CObject> CSketchPLineDomain::GetObjToStore()
{
    auto array = std::make_unique<platform::CObArray>();
    // The array owns its elements, so it gets copies and the sketch keeps its nodes.
    for (const auto& node : m_outline)
        array->Add(std::make_unique<CPLineSketchNode>(*node));
    return array;
}

void CSketchPLineDomain::SetLoadedObj(std::unique_ptr<platform::CObject> object)
{
    // An outline is taken whole or not at all: anything but three or more nodes leaves the
    // sketch as it was.
    m_lastLoadTaken = false;
    auto* array = dynamic_cast<platform::CObArray*>(object.get());
    if (!array || array->GetSize() < kFewestVertices)
        return;
    // All elements are checked before the first is detached, so a bad one leaves the present
    // outline whole. The check also makes the static_cast below valid.
    for (int i = 0; i < array->GetSize(); ++i) {
        const platform::CObject* element = array->GetAt(i);
        if (!element || !element->IsKindOf(&CPLineSketchNode::class_record()))
            return;
    }
    Nodes loaded(static_cast<std::size_t>(array->GetSize()));
    // Going from the last element down, a detached one cannot shift the indexes still to come.
    // Ownership passes from the array to the outline.
    for (int i = array->GetSize() - 1; i >= 0; --i)
        loaded[static_cast<std::size_t>(i)].reset(static_cast<CPLineSketchNode*>(array->DetachAt(i).release()));
    // The old nodes may be freed here, so the chains must not be read until rebuildChains has run.
    m_outline = std::move(loaded);
    m_lastLoadTaken = true;
    if (UI::IGraphCtrl* ctrl = schematic())
        ctrl->Clear();
    rebuildChains();
    Redraw();
}

const platform::CRuntimeClass* CSketchPLineDomain::GetObjClass() const
{
    return &platform::CObArray::class_record();
}
