/*
 * Stores a minimum size, a maximum size and a maximized rectangle, each with a flag that says
 * whether it applies, and copies those that apply into a MINMAXINFO. Each setter and reset calls
 * MinMaxChanged last, when the fields are complete, so an override can call MinMaxInfo at once.
 */
#include "corestone/UI/rszdlg/ResizableMinMax.h"

namespace UI::rszdlg {

CResizableMinMax::~CResizableMinMax() = default;

void CResizableMinMax::SetMinTrackSize(const QSize& size)
{
    m_bUseMinTrack = true;
    m_ptMinTrackSize = size;
    MinMaxChanged();
}

void CResizableMinMax::ResetMinTrackSize()
{
    // Only the flag is dropped; the old size stays in its field but is no longer reported.
    m_bUseMinTrack = false;
    MinMaxChanged();
}

void CResizableMinMax::SetMaxTrackSize(const QSize& size)
{
    m_bUseMaxTrack = true;
    m_ptMaxTrackSize = size;
    MinMaxChanged();
}

void CResizableMinMax::ResetMaxTrackSize()
{
    m_bUseMaxTrack = false;
    MinMaxChanged();
}

void CResizableMinMax::SetMaximizedRect(const QRect& rect)
{
    m_bUseMaxRect = true;
    m_ptMaxPos = rect.topLeft();
    m_ptMaxSize = rect.size();
    MinMaxChanged();
}

void CResizableMinMax::ResetMaximizedRect()
{
    m_bUseMaxRect = false;
    MinMaxChanged();
}

void CResizableMinMax::MinMaxInfo(MINMAXINFO* info) const
{
    if (!info)
        return;
    if (m_bUseMinTrack)
        info->ptMinTrackSize = QPoint(m_ptMinTrackSize.width(), m_ptMinTrackSize.height());
    if (m_bUseMaxTrack)
        info->ptMaxTrackSize = QPoint(m_ptMaxTrackSize.width(), m_ptMaxTrackSize.height());
    if (m_bUseMaxRect) {
        info->ptMaxPosition = m_ptMaxPos;
        info->ptMaxSize = QPoint(m_ptMaxSize.width(), m_ptMaxSize.height());
    }
}

} // namespace UI::rszdlg
