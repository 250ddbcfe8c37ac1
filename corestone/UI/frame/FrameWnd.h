#pragma once

#include "corestone/CorestoneExport.h"

class QWidget;

// The frame side of the layout framework: which window is a frame, the pane that fills a
// frame's client area, and the frame's active view.
namespace UI {

// A main window, an MDI child window or any other top-level window.
CORESTONE_EXPORT bool IsFrameWnd(const QWidget* window);
CORESTONE_EXPORT bool IsMDIChildFrame(const QWidget* window);
// The nearest frame above the window (not the window itself); null for a top-level window.
CORESTONE_EXPORT QWidget* GetParentFrame(const QWidget* window);
// Makes the window the frame's client pane (a main window's central widget).
CORESTONE_EXPORT void SetFramePane(QWidget* frame, QWidget* pane);
CORESTONE_EXPORT QWidget* GetActiveView(const QWidget* frame);
// The view becomes the frame's active view and, with `focus`, takes the focus.
CORESTONE_EXPORT void SetActiveView(QWidget* frame, QWidget* view, bool focus = true);

} // namespace UI
