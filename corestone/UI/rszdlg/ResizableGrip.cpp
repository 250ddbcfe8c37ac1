/*
 * Puts a QSizeGrip into the lower right corner of the window from GetResizableWnd() and keeps it
 * there. InitGrip has to run before the other two methods have an effect, and UpdateGripPos has to
 * be called again after the window changes size.
 */
#include "corestone/UI/rszdlg/ResizableGrip.h"

#include <QPolygon>
#include <QRegion>
#include <QSizeGrip>
#include <QStyle>
#include <QWidget>

namespace UI::rszdlg {

CResizableGrip::CResizableGrip() = default;

CResizableGrip::~CResizableGrip() = default;

bool CResizableGrip::InitGrip()
{
    QWidget* window = GetResizableWnd();
    if (!window)
        return false;
    m_gripWidth = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    m_gripHeight = m_gripWidth;
    if (!m_grip)
        m_grip = new QSizeGrip(window);
    m_grip->resize(m_gripWidth, m_gripHeight);
    // Only the lower right triangle belongs to the grip, so the corner of a control under it stays usable.
    QPolygon triangle;
    triangle << QPoint(m_gripWidth, 0) << QPoint(m_gripWidth, m_gripHeight) << QPoint(0, m_gripHeight);
    m_grip->setMask(QRegion(triangle));
    UpdateGripPos();
    m_grip->show();
    return true;
}

void CResizableGrip::UpdateGripPos()
{
    QWidget* window = GetResizableWnd();
    if (!window || !m_grip)
        return;
    const QRect client = window->rect();
    // QRect::right() is the last pixel inside, hence the + 1: a 300 wide client and a 16 wide grip
    // give x = 299 + 1 - 16 = 284.
    m_grip->move(client.right() + 1 - m_gripWidth, client.bottom() + 1 - m_gripHeight);
    m_grip->lower();
    m_grip->setEnabled(!window->isMaximized());
}

void CResizableGrip::ShowSizeGrip(bool show)
{
    if (m_grip)
        m_grip->setVisible(show);
}

} // namespace UI::rszdlg
