/*
 * Carries what line, arc and outline sketches do alike: keeping vertices in two dimension chains,
 * applying an edited dimension, loading and saving the file, and the screen-angle arithmetic for
 * bending arcs. The editor is reached through m_host, which may be null, so the view getters can
 * return null and callers test them first. An edited distance goes to a chain, which moves the
 * vertices themselves; the derived class's Redraw then shows the result.
 */
#include "outlinekit/model/SketchDomainBase.h"

#include "corestone/graph/opengl/IWorldGraphCtrl.h"
#include "corestone/graph/sketch/GraphInterfaces.h"
#include "corestone/services/graph_func.h"
#include "outlinekit/model/SketchRecords.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <cmath>
#include <numbers>

ISketchEditModel::~ISketchEditModel() = default;
ISketchEditUI::~ISketchEditUI() = default;
ISketchDomain::~ISketchDomain() = default;
ISketchEditHost::~ISketchEditHost() = default;

namespace {
constexpr int kChainOffset = 50;
// 36 degrees. A point dragged onto the chord would otherwise give an angle of zero and leave no
// arc to take hold of.
constexpr double kFlattestArc = std::numbers::pi / 5.0;
}

CSketchDomainBase::CSketchDomainBase()
    : m_file(this, QStringLiteral("Sketch1.skc"))
{
}

CSketchDomainBase::~CSketchDomainBase() = default;

UI::IGraphCtrl* CSketchDomainBase::schematic() const
{
    return m_host ? m_host->GetSchematic() : nullptr;
}

UI::IWorldGraphCtrl* CSketchDomainBase::trueScaleView() const
{
    return m_host ? m_host->GetTrueScaleView() : nullptr;
}

void CSketchDomainBase::addToChains(CEntityPoint* vertex)
{
    m_chainX.Add(vertex);
    m_chainY.Add(vertex);
}

void CSketchDomainBase::removeFromChains(const CEntityPoint* vertex)
{
    m_chainX.Remove(vertex);
    m_chainY.Remove(vertex);
}

void CSketchDomainBase::moveVertex(CEntityPoint* vertex, const QPoint& to)
{
    // The vertex leaves before its point changes, because a position reads its key live from its
    // first vertex and would move along with it. Joining again may snap the vertex, so it can end
    // up to 3 pixels away from `to`.
    removeFromChains(vertex);
    vertex->SetScreenPoint(to);
    addToChains(vertex);
}

void CSketchDomainBase::showChains(unsigned long idX, unsigned long idY) const
{
    UI::IGraphCtrl* ctrl = schematic();
    if (!ctrl)
        return;
    ctrl->ShowHorDimLine(idX, kChainOffset, m_chainX.Keys(), m_chainX.Texts());
    ctrl->ShowVerDimLine(idY, kChainOffset, m_chainY.Keys(), m_chainY.Texts());
}

void CSketchDomainBase::OnAxisDimChanged()
{
    UI::IGraphCtrl* ctrl = schematic();
    if (!ctrl)
        return;
    CSketchDimChain& chain = ctrl->IsDimAxisX() ? m_chainX : m_chainY;
    ctrl->Clear();
    if (UI::IWorldGraphCtrl* view = trueScaleView())
        view->Clear();
    // Redraw follows whatever this returns, so a refused index still gets both cleared views
    // filled again.
    chain.SetDistance(static_cast<int>(ctrl->GetDimIndex()), ctrl->GetDimVal());
    Redraw();
}

bool CSketchDomainBase::Open()
{
    if (!m_host)
        return false;
    const QString path = m_host->GetPathName();
    m_file.SetPathName(path);
    // lastLoadTaken is asked second because it speaks of the object that Load hands over: a file
    // that reads well but holds no usable outline fails here too.
    if (m_file.Load() && lastLoadTaken())
        return true;
    platform::messageBox(platform::formatText(u"不能打开草图文件“%s”，它不存在或已损坏。", path));
    return false;
}

bool CSketchDomainBase::Save()
{
    if (!m_host)
        return false;
    const QString path = m_host->GetPathName();
    m_file.SetPathName(path);
    m_file.SetModifiedFlag(true);
    if (m_file.Save())
        return true;
    const QString reason = m_file.GetSaveFailure();
    platform::messageBox(reason.isEmpty() ? platform::formatText(u"不能保存草图文件“%s”。", path)
                                          : platform::formatText(u"不能保存草图文件“%s”：%s。", path, reason));
    return false;
}

double CSketchDomainBase::ScreenDirection(const QPoint& from, const QPoint& to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    // A vertical direction would divide by zero: straight down the screen is π/2, and straight up,
    // or two equal points, 3π/2.
    if (dx == 0)
        return dy > 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    double angle = std::atan(dy / dx);
    if (dx < 0)
        angle += std::numbers::pi;
    // Only directions to the right and upward are still negative here: from (0,0) to (10,−10) atan
    // gives −π/4, which becomes 7π/4.
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    return angle;
}

double CSketchDomainBase::BentArcAngle(const QPoint& start, const QPoint& end, const QPoint& point)
{
    const double fromStart = ScreenDirection(start, point);
    const double fromEnd = ScreenDirection(end, point);
    // The inscribed angle at `point` fixes the arc. For start (0,0), end (100,0) and point (50,50)
    // the directions are π/4 and 3π/4, their difference π/2 and the result π, a half circle.
    const double angle = 2 * (std::numbers::pi - graph_func::NormalAngle(fromEnd - fromStart));
    if (std::fabs(angle) < kFlattestArc)
        return std::copysign(kFlattestArc, angle);
    return angle;
}
