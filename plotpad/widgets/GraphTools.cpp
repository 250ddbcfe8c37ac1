#include "plotpad/widgets/GraphTools.h"

#include "plotpad/model/ArcObj.h"
#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/GraphDC.h"
#include "plotpad/model/GraphDoc.h"
#include "plotpad/model/GraphMouseCtx.h"
#include "plotpad/model/NameValMap.h"
#include "plotpad/model/TextObjs.h"
#include "plotpad/widgets/GraphCtrl.h"

#include <functional>
#include <numbers>

CGraphNullTool& CGraphNullTool::instance()
{
    static CGraphNullTool tool;
    return tool;
}

void CGraphDragTool::OnLButtonDown(unsigned, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx)
{
    if (!m_waiting) {
        m_waiting = true;
        return;
    }
    if (ctx.IsHotPointValid())
        point = ctx.HotPoint();
    CShowObj* object = doc.AddObject(CreateAt(point));
    doc.Select(object, false);
    wnd.update();
    m_last = point;
    m_waiting = false;
}

void CGraphDragTool::OnLButtonUp(unsigned, QPoint, vlGraphCtrl& wnd, CGraphDoc&, CGraphMouseCtx& ctx)
{
    ctx.ClearHotPoint();
    wnd.update();
}

void CGraphDragTool::OnMouseMove(unsigned, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx)
{
    if (m_waiting) {
        doc.UpdateHotPoint(point, ctx);
    } else {
        doc.MoveHandles(ctx, m_last, point);
        m_last = point;
    }
    wnd.update();
}

void CGraphClickTool::OnLButtonDown(unsigned, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx&)
{
    doc.Select(doc.AddObject(CreateAt(point)), false);
    wnd.update();
}

// The select tool's states: each answers the events it knows and moves the tool on.
struct CGraphSelectTool::State {
    explicit State(CGraphSelectTool& tool) : tool(tool) {}
    virtual ~State() = default;
    virtual void down(unsigned, QPoint, vlGraphCtrl&, CGraphDoc&, CGraphMouseCtx&) {}
    virtual void up(unsigned, QPoint, vlGraphCtrl&, CGraphDoc&, CGraphMouseCtx&) {}
    virtual void move(unsigned, QPoint, vlGraphCtrl&, CGraphDoc&, CGraphMouseCtx&) {}
    virtual void dblClk(unsigned, QPoint, vlGraphCtrl&, CGraphDoc&) {}
    void go(StateId id) { tool.go(id); }
    QPoint& moveRef() { return tool.m_moveRef; }
    QPoint& handleRef() { return tool.m_handleRef; }
    CGraphSelectTool& tool;
};

namespace {

using State = CGraphSelectTool::State;

struct StartState : State {
    using State::State;
    void down(unsigned flags, QPoint p, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx&) override
    {
        CShowObj* object = doc.ObjectAt(p);
        doc.Select(object, flags & MK_SHIFT);
        wnd.update();
        if (object)
            go(CGraphSelectTool::Idle);
    }
    void move(unsigned, QPoint p, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override
    {
        ctx.SetHighlighted(doc.ObjectAt(p));
        wnd.update();
    }
};


struct IdleState : State {
    using State::State;
    void down(unsigned flags, QPoint p, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx&) override
    {
        if (doc.IsOnSelectedHandle(p)) {
            handleRef() = p;
            go(CGraphSelectTool::DraggingHandle);
            return;
        }
        CShowObj* object = doc.ObjectAt(p);
        const bool shift = flags & MK_SHIFT;
        if (!object) {
            if (shift)
                return;
            doc.Select(nullptr, false);
            wnd.update();
            go(CGraphSelectTool::Start);
        } else if (doc.IsSelected(object)) {
            moveRef() = p;
            go(CGraphSelectTool::MovingSelection);
        } else {
            doc.Select(object, shift);
            wnd.update();
        }
    }
    void move(unsigned, QPoint p, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override
    {
        doc.UpdateHotPoint(p, ctx);
        ctx.SetHighlighted(doc.ObjectAt(p));
        wnd.update();
    }
    void dblClk(unsigned, QPoint p, vlGraphCtrl& wnd, CGraphDoc& doc) override
    {
        doc.EditPropertiesAt(p);
        wnd.setFocus();
        wnd.update();
    }
};

struct MovingState : State {
    using State::State;
    void move(unsigned, QPoint p, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override
    {
        QPoint& ref = moveRef();
        QPoint d = p - ref;
        doc.MoveSelection(ctx, d);
        ref += d;
        wnd.update();
    }
    void up(unsigned, QPoint, vlGraphCtrl&, CGraphDoc&, CGraphMouseCtx& ctx) override
    {
        ctx.ClearHotPoint();
        go(CGraphSelectTool::Idle);
    }
};

struct DraggingState : State {
    using State::State;
    void move(unsigned, QPoint p, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx) override
    {
        QPoint& ref = handleRef();
        doc.MoveHandles(ctx, ref, p);
        ctx.SetHighlighted(nullptr);
        ref = p;
        wnd.update();
    }
    void up(unsigned, QPoint, vlGraphCtrl& wnd, CGraphDoc&, CGraphMouseCtx& ctx) override
    {
        ctx.ClearHotPoint();
        wnd.update();
        go(CGraphSelectTool::Idle);
    }
};

// No transition leads here; it ignores everything.
struct InertState : State {
    using State::State;
};

} // namespace

CGraphSelectTool::CGraphSelectTool()
{
    m_states[Start] = std::make_unique<StartState>(*this);
    m_states[Idle] = std::make_unique<IdleState>(*this);
    m_states[MovingSelection] = std::make_unique<MovingState>(*this);
    m_states[DraggingHandle] = std::make_unique<DraggingState>(*this);
    m_states[Inert] = std::make_unique<InertState>(*this);
}

CGraphSelectTool::~CGraphSelectTool() = default;

void CGraphSelectTool::Reset() { m_stateId = Start; }

void CGraphSelectTool::OnLButtonDblClk(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc)
{
    m_states[m_stateId]->dblClk(flags, point, wnd, doc);
}

void CGraphSelectTool::OnLButtonDown(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx)
{
    m_states[m_stateId]->down(flags, point, wnd, doc, ctx);
}

void CGraphSelectTool::OnLButtonUp(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx)
{
    m_states[m_stateId]->up(flags, point, wnd, doc, ctx);
}

void CGraphSelectTool::OnMouseMove(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx)
{
    m_states[m_stateId]->move(flags, point, wnd, doc, ctx);
}

CGraphRunTool::CGraphRunTool(INameValMap* map) : m_map(map ? map : &CEmptyNameValMap::instance()) {}

void CGraphRunTool::OnLButtonDown(unsigned, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx)
{
    ctx.ClearHotPoint();
    ctx.SetHighlighted(nullptr);
    wnd.update();
    doc.EditValueAt(point, m_map);
    wnd.update();
}

void CGraphRunTool::OnMouseMove(unsigned, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc, CGraphMouseCtx& ctx)
{
    doc.HoverAt(point, ctx);
    wnd.update();
}

namespace {

using Factory = std::function<std::unique_ptr<CShowObj>(QPoint)>;

template <class Base>
class FactoryTool : public Base {
public:
    explicit FactoryTool(Factory make) : m_make(std::move(make)) {}
    std::unique_ptr<CShowObj> CreateAt(QPoint p) override { return m_make(p); }

private:
    Factory m_make;
};

} // namespace

CGraphToolMgr::CGraphToolMgr() : m_current(&CGraphNullTool::instance()), m_ctx(std::make_unique<CGraphMouseCtx>()) {}

CGraphToolMgr::~CGraphToolMgr() = default;

std::unique_ptr<CGraphTool> CGraphToolMgr::CreateTool(const QString& name)
{
    using Drag = FactoryTool<CGraphDragTool>;
    using Click = FactoryTool<CGraphClickTool>;
    if (name == u"直线")
        return std::make_unique<Drag>([](QPoint p) { return std::make_unique<CLineObj>(p, p); });
    if (name == u"矩形")
        return std::make_unique<Drag>([](QPoint p) { return std::make_unique<CRectObj>(p, p); });
    if (name == u"圆")
        return std::make_unique<Drag>([](QPoint p) { return std::make_unique<CCircleObj>(p, p); });
    if (name == u"标注线")
        return std::make_unique<Drag>([](QPoint p) { return std::make_unique<CDimLineObj>(p, p); });
    if (name == u"弧")
        return std::make_unique<Click>(
            [](QPoint p) { return std::make_unique<CArcObj>(p, QPoint(p.x() - 30, p.y() + 30), std::numbers::pi); });
    if (name == u"椭圆")
        return std::make_unique<Click>([](QPoint p) { return std::make_unique<CEllipseObj>(p, 60.0, 30.0); });
    if (name == u"文本")
        return std::make_unique<Click>([](QPoint p) { return std::make_unique<CTextObj>(p); });
    if (name == u"变量")
        return std::make_unique<Click>([](QPoint p) { return std::make_unique<CVarTextObj>(p); });
    if (name == u"选择")
        return std::make_unique<CGraphSelectTool>();
    if (name == u"运行")
        return std::make_unique<CGraphRunTool>(m_holder);
    return nullptr;
}

void CGraphToolMgr::RegisterTools(const QStringList& names, const QString* current)
{
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        if (auto made = CreateTool(names[i]))
            m_tools[names[i]] = std::move(made);
    if (current)
        SetCurrentTool(*current);
}

void CGraphToolMgr::SetCurrentTool(const QString& name)
{
    if (name.isEmpty()) {
        m_current = &CGraphNullTool::instance();
    } else if (CGraphTool* found = tool(name)) {
        found->Reset();
        m_current = found;
    } else {
        return;
    }
    m_ctx->ClearHotPoint();
}

CGraphTool* CGraphToolMgr::tool(const QString& name) const
{
    const auto it = m_tools.find(name);
    return it == m_tools.end() ? nullptr : it->second.get();
}

void CGraphToolMgr::OnLButtonDblClk(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc)
{
    m_current->OnLButtonDblClk(flags, point, wnd, doc);
}

void CGraphToolMgr::OnLButtonDown(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc)
{
    m_current->OnLButtonDown(flags, point, wnd, doc, *m_ctx);
}

void CGraphToolMgr::OnLButtonUp(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc)
{
    m_current->OnLButtonUp(flags, point, wnd, doc, *m_ctx);
}

void CGraphToolMgr::OnMouseMove(unsigned flags, QPoint point, vlGraphCtrl& wnd, CGraphDoc& doc)
{
    m_current->OnMouseMove(flags, point, wnd, doc, *m_ctx);
}

void CGraphToolMgr::DrawOverlay(CGraphDC& dc)
{
    if (m_ctx->IsHotPointValid()) {
        const QPoint h = m_ctx->HotPoint();
        dc.FillSolidRect(QRect(QPoint(h.x() - 4, h.y() - 4), QPoint(h.x() + 5, h.y() + 5)), UI::RGB(255, 0, 0));
        return;
    }
    CShowObj* object = m_ctx->Highlighted();
    if (!object)
        return;
    dc.SetBkTransparent(true);
    dc.SetTextColor(UI::RGB(255, 0, 0));
    dc.SelectPen(GdiPen {PS_SOLID, 2, UI::RGB(255, 0, 0)});
    object->Draw(dc);
    if (m_ctx->Tip() && m_ctx->TipFont())
        object->ShowTip(*m_ctx->Tip(), *m_ctx->TipFont());
}
