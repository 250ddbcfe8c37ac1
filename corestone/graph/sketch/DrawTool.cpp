/*
 * Routes mouse messages from a host to its current tool, whose base class remembers the latest
 * window, flags and point. A null object replaces the missing tool, so the host can forward
 * without checking. The null tool in turn needs a host for its base class and gets one that
 * ignores all setters and messages.
 */
#include "corestone/graph/sketch/DrawTool.h"

#include <QMouseEvent>

namespace UI {

unsigned mouseKeyFlags(const QMouseEvent* event)
{
    unsigned flags = 0;
    // buttons() is the state after the event, so on a release the released button is no longer
    // among the flags.
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// Overrides that skip the base handlers must call this themselves if they rely on the recorded
// members.
void vlDrawTool::Record(QWidget* wnd, unsigned flags, const QPoint& point)
{
    m_point = point;
    m_wnd = wnd;
    m_flags = flags;
}

void vlDrawTool::OnLButtonDown(QWidget* wnd, unsigned flags, const QPoint& point)
{
    Record(wnd, flags, point);
}

void vlDrawTool::OnLButtonUp(QWidget* wnd, unsigned flags, const QPoint& point)
{
    Record(wnd, flags, point);
}

void vlDrawTool::OnMouseMove(QWidget* wnd, unsigned flags, const QPoint& point)
{
    Record(wnd, flags, point);
}

vlDrawTool::~vlDrawTool() = default;

IDrawToolHost::~IDrawToolHost() = default;

namespace {

// The null tool's host: nothing to own, no model.
class NullHost : public IDrawToolHost {
public:
    QPoint GetCurPoint() const override { return QPoint(); }
    // Code that reaches its model through the host gets null here.
    IGraphModel* GetModel() const override { return nullptr; }
    QPoint GetLastPoint() const override { return QPoint(); }
    void SetTool(vlDrawTool*) override {}
    void OnLButtonDown(QWidget*, unsigned, const QPoint&) override {}
    void OnLButtonUp(QWidget*, unsigned, const QPoint&) override {}
    void OnMouseMove(QWidget*, unsigned, const QPoint&) override {}
    void SetCurPoint(const QPoint&) override {}
    void SetFlags(unsigned) override {}
    void SetLastPoint(const QPoint&) override {}
};

// Created on first use, while the null tool is being constructed; having finished construction
// earlier, it is also destroyed later than the tool that points to it.
NullHost& nullHost()
{
    static NullHost host;
    return host;
}

} // namespace

vlNullTool::vlNullTool()
    : vlDrawTool(&nullHost())
{
}

vlNullTool& vlNullTool::Instance()
{
    // One instance can serve every host, because its handlers are empty and record nothing.
    static vlNullTool tool;
    return tool;
}

vlDrawToolHost::vlDrawToolHost(IGraphModel* model)
    : m_tool(&vlNullTool::Instance())
    , m_model(model)
{
}

void vlDrawToolHost::SetTool(vlDrawTool* tool)
{
    // Keeps m_tool non-null, which the three forwarding methods depend on. Only the pointer
    // changes: the previous tool is not deleted, and the new one must stay alive while it is set.
    m_tool = tool ? tool : &vlNullTool::Instance();
}

void vlDrawToolHost::OnLButtonDown(QWidget* wnd, unsigned flags, const QPoint& point)
{
    m_tool->OnLButtonDown(wnd, flags, point);
}

void vlDrawToolHost::OnLButtonUp(QWidget* wnd, unsigned flags, const QPoint& point)
{
    m_tool->OnLButtonUp(wnd, flags, point);
}

void vlDrawToolHost::OnMouseMove(QWidget* wnd, unsigned flags, const QPoint& point)
{
    m_tool->OnMouseMove(wnd, flags, point);
}

} // namespace UI
