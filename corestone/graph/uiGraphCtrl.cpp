/*
 * Wraps a widget around an adapter: painting, mouse, context menu and keys are turned into adapter
 * calls, and the widget itself keeps little more than its geometry, id and created flag. Create
 * sets these and shows the window; OnCtrlSize later follows the parent. The adapter pointer is set
 * in the constructor and not owned, so the adapter has to outlive the events that reach the
 * window.
 */
#include "corestone/graph/uiGraphCtrl.h"

#include "corestone/graph/sketch/DrawTool.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace UI {

uiGraphCtrl::uiGraphCtrl(uiGraphAdapter* adapter)
    : m_adapter(adapter)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt skips erasing the background, so paintEvent has to fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

uiGraphCtrl::~uiGraphCtrl() = default;

bool uiGraphCtrl::CreateCtrl(QWidget* parent, int id)
{
    if (!parent)
        return false;
    return Create(parent->rect(), parent, id);
}

bool uiGraphCtrl::Create(const QRect& rect, QWidget* parent, int id)
{
    if (!parent)
        return false;
    setParent(parent);
    setGeometry(rect);
    m_clientRect = rect;
    m_ctrlId = id;
    m_created = true;
    // setParent hides a widget, so it must be shown again.
    show();
    return true;
}

void uiGraphCtrl::OnCtrlSize(QWidget* parent)
{
    // A size notice that comes before Create has run is ignored.
    if (!m_created || !parent)
        return;
    m_clientRect = parent->rect();
    setGeometry(m_clientRect);
    update();
}

void uiGraphCtrl::paintEvent(QPaintEvent*)
{
    if (!m_adapter)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(m_clientRect, toQColor(m_adapter->GetBkColor()));
    m_adapter->Draw(&painter);
}

void uiGraphCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (m_adapter) {
        QPoint p = event->position().toPoint();
        m_adapter->OnLButtonDown(this, mouseKeyFlags(event), p);
        // Only a press repaints from here; after the other mouse calls and the keys, repainting is
        // up to the adapter.
        update();
    }
}

void uiGraphCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Qt sends the second press of a double click here instead of to mousePressEvent, so the
    // adapter gets no OnLButtonDown for it.
    if (m_adapter) {
        QPoint p = event->position().toPoint();
        m_adapter->OnLButtonDblClk(this, mouseKeyFlags(event), p);
    }
}

void uiGraphCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_adapter) {
        QPoint p = event->position().toPoint();
        m_adapter->OnLButtonUp(this, mouseKeyFlags(event), p);
    }
}

void uiGraphCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_adapter) {
        QPoint p = event->position().toPoint();
        m_adapter->OnMouseMove(this, mouseKeyFlags(event), p);
    }
}

void uiGraphCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_adapter) {
        QPoint p = event->pos();
        m_adapter->OnContextMenu(this, p);
    }
}

void uiGraphCtrl::keyPressEvent(QKeyEvent* event)
{
    if (!m_adapter) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_A: m_adapter->OnSelectAll(); return;
        case Qt::Key_C: m_adapter->OnCopy(); return;
        case Qt::Key_V: m_adapter->OnPaste(); return;
        case Qt::Key_X: m_adapter->OnCut(); return;
        // Other Ctrl combinations go on to the switch below, so Ctrl+Left works like Left.
        default: break;
        }
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_adapter->OnEnter();
        // If OnEnter gave the focus to another widget, taking it back keeps the keys coming here.
        setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up: m_adapter->OnPrevKey(); break;
    case Qt::Key_Right:
    case Qt::Key_Down: m_adapter->OnNextKey(); break;
    case Qt::Key_Delete: m_adapter->OnDelete(); break;
    default: QWidget::keyPressEvent(event); break;
    }
}

} // namespace UI
