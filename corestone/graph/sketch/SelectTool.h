#pragma once

#include "corestone/graph/sketch/DrawObj.h"
#include "corestone/graph/sketch/DrawTool.h"

namespace UI {

// Selects objects, moves the selection, drags the handles of a single selected object and opens
// the value dialog of a clicked dimension text. Between press and release the tool holds the
// mouse (Qt's implicit grab brings the moves); the cursor is not confined to the window.
class CORESTONE_EXPORT vlSelectTool : public vlDrawTool, public IDimTextClick {
public:
    enum Mode { None = 0, MoveSelection = 1, DragHandle = 2, JustSelected = 3 };

    explicit vlSelectTool(IDrawToolHost* host)
        : vlDrawTool(host)
    {
    }

    void OnLButtonDown(QWidget* wnd, unsigned flags, const QPoint& point) override;
    void OnLButtonUp(QWidget* wnd, unsigned flags, const QPoint& point) override;
    void OnMouseMove(QWidget* wnd, unsigned flags, const QPoint& point) override;

    void OnAxisDimTextClick(IDimTextEdit* text, int axis, unsigned long index, double value) override;
    void OnDimTextClick(IDimTextEdit* text, unsigned long id, double value) override;

    int GetMode() const { return m_mode; }
    bool HoldsMouse(const QWidget* wnd) const { return m_capture && m_capture == wnd; }

    // The 1-based handle of the object under the point, 0 when none.
    static int HandleAt(const vlDrawObj& obj, const QPoint& point);

private:
    int m_mode = None;
    int m_handle = 0;
    QPoint m_prevDrag;
    QWidget* m_capture = nullptr;
};

} // namespace UI
