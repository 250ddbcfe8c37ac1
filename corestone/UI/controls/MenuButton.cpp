/*
 * Paints a button in two parts and routes the mouse between them. The mouse handlers move m_state
 * between normal, hovered and pressed, then ask for a repaint, and DrawButton turns that state
 * into edges. textPart and arrowPart define the split for both drawing and hit testing, so the two
 * agree. m_bTextPressed is kept apart from m_state because it has to outlive the release.
 */
#include "corestone/UI/controls/MenuButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

namespace UI {

CMenuButton::CMenuButton(QWidget* parent)
    : QPushButton(parent)
    , m_backColor(palette().color(QPalette::Button))
{
    // Without tracking, Qt sends moves only while a mouse button is held, and the Hovered state
    // would never start from plain pointing.
    setMouseTracking(true);
}

void CMenuButton::SetMenu(QMenu* menu)
{
    m_menu = menu;
}

void CMenuButton::SetForeColor(const QColor& color)
{
    m_foreColor = color;
    update();
}

void CMenuButton::SetBkColor(const QColor& color)
{
    m_backColor = color;
    update();
}

// QRect::right() is the last column inside the rectangle. At width 100 it is 99, so the text part
// covers columns 0 to 78, the arrow part 80 to 99, and column 79 is the gap.
QRect CMenuButton::textPart() const
{
    QRect r = rect();
    r.setRight(r.right() - 21);
    return r;
}

QRect CMenuButton::arrowPart() const
{
    // The rightmost 20 pixels; the one between it and the text part belongs to neither.
    return QRect(width() - 20, 0, 20, height());
}

bool CMenuButton::isMenuShown() const
{
    return m_menu && m_menu->isVisible();
}

void CMenuButton::hideMenu()
{
    if (m_menu && m_menu->isVisible())
        m_menu->hide();
}

void CMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawButton(painter);
}

void CMenuButton::DrawButton(QPainter& painter)
{
    // The fill comes first because it covers the whole button. A pressed part is then shown by
    // leaving out its raised edge, so it looks flat beside the other one.
    painter.fillRect(rect(), m_backColor);
    auto raisedEdge = [&](const QRect& r) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        painter.setPen(light);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    switch (m_state) {
    case Normal:
        raisedEdge(textPart());
        raisedEdge(arrowPart());
        break;
    case Hovered:
        raisedEdge(textPart());
        raisedEdge(arrowPart());
        // The hover line is drawn after the raised edges, since it replaces their light top line
        // across the full width.
        painter.setPen(QColor(192, 192, 192));
        painter.drawLine(rect().topLeft(), rect().topRight());
        break;
    case TextPressed: raisedEdge(arrowPart()); break;
    case ArrowPressed: raisedEdge(textPart()); break;
    }
    const QPoint c = arrowPart().center();
    // The centre of the arrow part anchors a triangle pointing down: the base lies two pixels
    // above it and the tip two pixels below.
    const QPoint triangle[3] = {QPoint(c.x() - 3, c.y() - 2), QPoint(c.x() + 4, c.y() - 2), QPoint(c.x(), c.y() + 2)};
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(triangle, 3);
    painter.setPen(m_foreColor);
    const QRect text = textPart();
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, text.width()));
}

// Only a left press changes the state. An arrow press counts only when a menu is set, and a press
// in the gap column changes nothing here. Every press still goes on to QPushButton, so isClick is
// what tells a handler whether the text part was the one pressed.
void CMenuButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        if (textPart().contains(p)) {
            m_state = TextPressed;
            m_bTextPressed = true;
            update();
        } else if (arrowPart().contains(p) && m_menu) {
            m_state = ArrowPressed;
            m_bTextPressed = false;
            update();
            if (m_menu->isVisible()) {
                m_menu->hide();
            } else {
                // bottomLeft() lies on the last row inside the button, so one more pixel puts the
                // menu directly beneath: at height 24 that is 23 + 1 = 24. popup returns at once,
                // and the handler goes on while the menu is open.
                m_menu->popup(mapToGlobal(arrowPart().bottomLeft() + QPoint(0, 1)));
            }
        }
    }
    QPushButton::mousePressEvent(event);
}

void CMenuButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The state is reset before the base class runs, because the base release emits clicked: a
    // handler then sees drawState as Normal. m_bTextPressed is left alone so that the same handler
    // can still call isClick.
    m_state = Normal;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void CMenuButton::mouseMoveEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        // Only Normal turns into Hovered, so small moves during a press keep the pressed look.
        // Entering the hover state also closes a menu that is still open.
        if (m_state == Normal) {
            m_state = Hovered;
            hideMenu();
            update();
        }
    } else {
        // Moves from outside the button arrive while a mouse button is held, as Qt keeps sending
        // them to the pressed widget. Dragging off cancels the text press and closes the menu.
        m_bTextPressed = false;
        m_state = Normal;
        hideMenu();
        update();
    }
    QPushButton::mouseMoveEvent(event);
}

void CMenuButton::leaveEvent(QEvent* event)
{
    // Pressed states are kept when the pointer leaves; a release or a move outside the button ends
    // them.
    if (m_state == Hovered) {
        m_state = Normal;
        update();
    }
    QPushButton::leaveEvent(event);
}

} // namespace UI
