/*
 * Supplies the default behaviour of drawing objects and the implementations that give them a pen
 * and a layer. Drawing starts in DrawThroughImpl, goes to the implementation, which selects its
 * pen, then to the layer, which calls back the object's own Draw. A load leaves only a layer name
 * behind, so ResolveLayer has to run afterwards to attach the layer. The base object draws nothing
 * and has no handles; the handle functions here work for derived classes through GetHandleCount,
 * GetHandle and MoveHandleTo.
 */
#include "plotpad/model/ShowObj.h"

#include "plotpad/model/GraphDC.h"
#include "plotpad/model/GraphLayer.h"
#include "plotpad/model/GraphUi.h"
#include "plotpad/model/OwnedArray.h"
#include "plotpad/model/ShowGeom.h"

#include "platform/archive/CArchive.h"

using platform::CArchive;
using platform::VERSIONABLE_SCHEMA;

namespace {

class DefaultLayer final : public IGraphLayer {
public:
    void DrawObj(CGraphDC& dc, CShowObj& object) override { object.Draw(dc); }
    void WriteName(CArchive& ar) const override { ar << QString(); }
};

} // namespace

IGraphLayer* defaultGraphLayer()
{
    // One shared instance, never owned by the objects that point to it.
    static DefaultLayer layer;
    return &layer;
}

PLATFORM_IMPLEMENT_DYNAMIC(CShowObjImplBase, platform::CObject)
PLATFORM_IMPLEMENT_SERIAL(CEmptyShowObjImpl, CShowObjImplBase, VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CShowObjImpl, CShowObjImplBase, VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CShowObj, platform::CObject, VERSIONABLE_SCHEMA | 1)

void CEmptyShowObjImpl::Serialize(CArchive&) {}

void CEmptyShowObjImpl::Draw(CGraphDC& dc, CShowObj& object)
{
    // The pen is swapped around the call and put back, so the next object does not inherit white.
    const GdiPen previous = dc.SelectPen({PS_SOLID, 1, UI::RGB(255, 255, 255)});
    object.Draw(dc);
    dc.SelectPen(previous);
}

bool CEmptyShowObjImpl::EditLineStyle(IGraphUi&) { return false; }
void CEmptyShowObjImpl::ResolveLayer(const CGraphLayerArray*) {}
void CEmptyShowObjImpl::SetLayer(IGraphLayer*) {}

CShowObjImpl::CShowObjImpl()
    : m_layer(defaultGraphLayer())
{
}

CShowObjImpl::~CShowObjImpl() = default;

void CShowObjImpl::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_layer->WriteName(ar);
        ar << std::int32_t(m_nPenStyle) << std::uint32_t(m_crColor) << std::int32_t(m_nWidth);
        return;
    }
    // Everything is read into locals first, so a read that throws leaves the pen and the pending
    // name as they were.
    const QString name = ar.ReadString();
    std::int32_t style = 0, width = 0;
    std::uint32_t colour = 0;
    ar >> style >> colour >> width;
    // An empty name is what the default layer writes, so it is kept as null. m_layer itself does
    // not change until ResolveLayer.
    m_pendingName = name.isEmpty() ? nullptr : std::make_unique<QString>(name);
    m_nPenStyle = style;
    m_crColor = colour;
    m_nWidth = width;
}

void CShowObjImpl::Draw(CGraphDC& dc, CShowObj& object)
{
    const GdiPen previous = dc.SelectPen({m_nPenStyle, m_nWidth, m_crColor});
    m_layer->DrawObj(dc, object);
    dc.SelectPen(previous);
}

bool CShowObjImpl::EditLineStyle(IGraphUi& ui)
{
    // The dialog edits copies; the members take them only after it is confirmed.
    int width = m_nWidth;
    UI::COLORREF colour = m_crColor;
    int style = m_nPenStyle;
    if (!ui.EditLineStyle(width, colour, style))
        return false;
    m_nWidth = width;
    m_crColor = colour;
    m_nPenStyle = style;
    return true;
}

void CShowObjImpl::ResolveLayer(const CGraphLayerArray* layers)
{
    // Without a pending name the layer goes back to the default, even if SetLayer chose another,
    // so call this once after loading and not on objects already placed. Without a layer list the
    // pending name is dropped too.
    if (m_pendingName && layers)
        m_layer = layers->FindLayer(*m_pendingName);
    else
        m_layer = layers ? layers->defaultLayer() : defaultGraphLayer();
    m_pendingName.reset();
}

void CShowObjImpl::SetLayer(IGraphLayer* layer) { m_layer = layer ? layer : defaultGraphLayer(); }

CShowObj::CShowObj()
    : m_impl(std::make_unique<CEmptyShowObjImpl>())
{
}

CShowObj::CShowObj(std::unique_ptr<CShowObjImplBase> impl)
    : m_impl(impl ? std::move(impl) : std::make_unique<CEmptyShowObjImpl>())
{
}

CShowObj::~CShowObj() = default;

void CShowObj::Serialize(CArchive& ar)
{
    // The implementation travels as a one-element object list.
    if (ar.IsStoring()) {
        ar.WriteCount(1);
        ar.WriteObject(m_impl.get());
        return;
    }
    std::vector<std::unique_ptr<CShowObjImplBase>> list;
    serializeOwnedArray(ar, list);
    // m_impl must never be null, as impl() and DrawThroughImpl dereference it. The array reader
    // already rejects null elements, so only an empty list is left to refuse; elements after the
    // first are discarded.
    if (list.empty())
        throwFormatError(ar, QStringLiteral("drawing object without its show implementation"));
    m_impl = std::move(list.front());
}

void CShowObj::ShowTip(IGraphUi&, const UI::LOGFONTW&) {}
void CShowObj::Draw(CGraphDC&) {}
bool CShowObj::EditProperties(IGraphUi&) { return false; }
void CShowObj::EditValue(IGraphUi&, INameValMap*) {}
int CShowObj::GetHandleCount() const { return 0; }
QPoint CShowObj::GetHandle(int) const { return QPoint(0, 0); }
void CShowObj::OnHover(CGraphMouseCtx*) {}
void CShowObj::MoveBy(QPoint) {}
void CShowObj::MoveHandleTo(int, QPoint) {}
bool CShowObj::HitTest(const QRect&) const { return false; }
void CShowObj::RefreshValue(INameValMap*) {}

int CShowObj::HitHandle(QPoint p) const
{
    const int count = GetHandleCount();
    // Handles count from 1 so that 0 can mean none; where two overlap, the lower number wins.
    for (int n = 1; n <= count; ++n)
        if (showgeom::withinReach(GetHandle(n), p))
            return n;
    return 0;
}

void CShowObj::MoveHandle(QPoint from, QPoint to)
{
    if (const int n = HitHandle(from))
        MoveHandleTo(n, to);
}

void CShowObj::DrawHandles(CGraphDC& dc) const
{
    const int count = GetHandleCount();
    for (int n = 1; n <= count; ++n) {
        const QPoint h = GetHandle(n);
        // The square is one pixel wider than the reach of HitHandle: a handle at x = 10 paints 6
        // to 14 but is hit from 6 to 13.
        dc.PatBltWhite(h.x() - 4, h.y() - 4, 9, 9);
    }
}
