/*
 * Turns left-button presses, moves and releases into selecting, dragging and value editing on the
 * model that the host hands out. A press picks the mode, trying a handle first, then a hot text,
 * then an object, then empty ground. While the button stays down, moves act on that mode;
 * otherwise they only refresh the hover marks. Drags go to the model as ids and positions, so the
 * tool itself shifts no object.
 */
#include "corestone/graph/sketch/SelectTool.h"

#include "corestone/graph/sketch/GraphInterfaces.h"

#include <QWidget>
#include <vector>

namespace UI {

int vlSelectTool::HandleAt(const vlDrawObj& obj, const QPoint& p)
{
    for (int i = 1; i <= obj.GetHandleCount(); ++i) {
        const QPoint h = obj.GetHandle(i);
        // The box is half-open, 8 pixels a side: a handle at x = 100 takes 96 to 103 and misses
        // 104. Where boxes overlap, the lowest handle number wins.
        if (h.x() - 4 <= p.x() && p.x() < h.x() + 4 && h.y() - 4 <= p.y() && p.y() < h.y() + 4)
            return i;
    }
    return 0;
}

void vlSelectTool::OnLButtonDown(QWidget* wnd, unsigned flags, const QPoint& point)
{
    Record(wnd, flags, point);
    m_mode = None;
    IGraphModel* model = m_host->GetModel();
    const bool shift = flags & MK_SHIFT;
    if (model->GetSelCount() == 1) {
        m_handle = HandleAt(*model->GetSelAt(0), point);
        if (m_handle != 0)
            m_mode = DragHandle;
    }
    if (m_mode == None) {
        if (vlDrawObj* hot = model->HotPointAt(point)) {
            // The click may run the owner's hook, which can rebuild every object: touch nothing after.
            hot->OnClick(this);
            return;
        }
        if (const vlDrawObj* obj = model->ObjectAt(point)) {
            if (model->IsSelected(obj)) {
                m_mode = MoveSelection;
            } else {
                model->Select(obj, shift);
                // A drag in the same press moves nothing; the object must be pressed again, now as
                // part of the selection, to be moved.
                m_mode = JustSelected;
            }
        }
    }
    // Shift on empty ground keeps the selection, so a near miss while adding objects loses
    // nothing.
    if (m_mode == None && !shift)
        model->Select(nullptr, false);
    m_prevDrag = point;
    m_capture = wnd;
    m_host->SetFlags(flags);
    m_host->SetCurPoint(point);
    m_host->SetLastPoint(point);
}

void vlSelectTool::OnMouseMove(QWidget* wnd, unsigned flags, const QPoint& point)
{
    Record(wnd, flags, point);
    IGraphModel* model = m_host->GetModel();
    if (!HoldsMouse(wnd)) {
        model->SetHotPointObj(model->HotPointAt(point), point);
        if (model->GetSelCount() == 1) {
            const vlDrawObj* only = model->GetSelAt(0);
            if (const int h = HandleAt(*only, point)) {
                model->SetHighLightHandle(only->GetHandle(h));
                return;
            }
            model->SetHighLightHandle(QPoint(-1, -1));
        }
        m_host->SetCurPoint(point);
        return;
    }
    if (m_mode == MoveSelection || (m_mode == DragHandle && m_handle != 0)) {
        // The offset is the step since the last event, not since the press: from (10, 10) through
        // (13, 10) to (15, 11) it is (3, 0), then (2, 1). Each step is added to the rectangle read
        // afresh below, so the owner has to show the object at its new place before the next move.
        const QPoint offset = point - m_prevDrag;
        // A hook may clear the control and show everything again: what the loop needs is taken
        // before the first hook runs.
        struct Moved {
            unsigned long id;
            QRect rect;
        };
        std::vector<Moved> selection;
        for (unsigned i = 0, n = model->GetSelCount(); i < n; ++i) {
            const vlDrawObj* obj = model->GetSelAt(i);
            selection.push_back({obj->GetID(), obj->GetRect()});
        }
        for (const Moved& m : selection) {
            if (m_mode == MoveSelection) {
                model->MoveTo(m.id, m.rect.translated(offset), offset);
            } else {
                model->SetHighLightHandle(point);
                model->MoveHandleTo(m.id, m_handle, point);
            }
        }
    }
    m_prevDrag = point;
    m_host->SetLastPoint(point);
    if (m_mode == DragHandle) {
        m_host->SetLastPoint(point);
        wnd->setCursor(Qt::CrossCursor);
    } else {
        m_host->SetCurPoint(point);
    }
}

void vlSelectTool::OnLButtonUp(QWidget* wnd, unsigned flags, const QPoint& point)
{
    Record(wnd, flags, point);
    if (HoldsMouse(wnd) && m_mode != None)
        wnd->update();
    // m_mode keeps its value after the release; the capture test in OnMouseMove is what stops the
    // drag.
    m_capture = nullptr;
}

void vlSelectTool::OnAxisDimTextClick(IDimTextEdit*, int axis, unsigned long index, double value)
{
    IGraphModel* model = m_host->GetModel();
    const auto [changed, newValue] = model->ShowEditDimTextDlg(value);
    if (changed)
        model->ClickDimText(axis != 0, index, newValue);
}

void vlSelectTool::OnDimTextClick(IDimTextEdit*, unsigned long id, double value)
{
    IGraphModel* model = m_host->GetModel();
    const auto [changed, newValue] = model->ShowEditDimTextDlg(value);
    if (changed)
        model->ClickDimText(id, newValue);
}

} // namespace UI
