#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/gdi/ColorRef.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

class QPainter;

namespace UI {

// What a uiGraphCtrl shows and does: it paints and handles the mouse and the editing keys
// through this. The mouse operations get the window itself.
class CORESTONE_EXPORT uiGraphAdapter {
public:
    virtual COLORREF GetBkColor() = 0;
    virtual void Draw(QPainter* painter) = 0;
    virtual void OnLButtonDown(QWidget* wnd, unsigned flags, QPoint& point) = 0;
    virtual void OnLButtonDblClk(QWidget* wnd, unsigned flags, QPoint& point) = 0;
    virtual void OnLButtonUp(QWidget* wnd, unsigned flags, QPoint& point) = 0;
    virtual void OnMouseMove(QWidget* wnd, unsigned flags, QPoint& point) = 0;
    // The point is in client coordinates.
    virtual void OnContextMenu(QWidget* wnd, QPoint& point) = 0;
    virtual void OnSelectAll() = 0;
    virtual void OnCut() = 0;
    virtual void OnCopy() = 0;
    virtual void OnPaste() = 0;
    virtual void OnEnter() = 0;
    virtual void OnPrevKey() = 0;
    virtual void OnNextKey() = 0;
    virtual void OnDelete() = 0;

protected:
    ~uiGraphAdapter() = default;
};

// A bare drawing surface: everything it shows and does goes through its adapter (not owned).
// Without an adapter it paints nothing and ignores mouse and keys, but a click still takes
// the focus.
class CORESTONE_EXPORT uiGraphCtrl : public QWidget {
    Q_OBJECT
public:
    explicit uiGraphCtrl(uiGraphAdapter* adapter = nullptr);
    ~uiGraphCtrl() override;

    // Makes the window a child covering the parent's whole client area.
    bool CreateCtrl(QWidget* parent, int id);
    // Follows the parent's client area, once the window exists.
    void OnCtrlSize(QWidget* parent);
    void ClientToDoc(QPoint&) {}
    int GetDlgCtrlID() const { return m_ctrlId; }
    QRect GetClientRect() const { return m_clientRect; }

protected:
    bool Create(const QRect& rect, QWidget* parent, int id);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect m_clientRect;
    uiGraphAdapter* m_adapter;
    int m_ctrlId = 0;
    bool m_created = false;
};

} // namespace UI
