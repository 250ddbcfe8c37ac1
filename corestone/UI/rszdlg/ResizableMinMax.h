#pragma once

#include "corestone/CorestoneExport.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace UI::rszdlg {

// The window's size limits as the window asks for them.
struct MINMAXINFO {
    QPoint ptMaxSize;
    QPoint ptMaxPosition;
    QPoint ptMinTrackSize;
    QPoint ptMaxTrackSize;
};

class CORESTONE_EXPORT CResizableMinMax {
public:
    virtual ~CResizableMinMax();

    void SetMinTrackSize(const QSize& size);
    void ResetMinTrackSize();
    void SetMaxTrackSize(const QSize& size);
    void ResetMaxTrackSize();
    void SetMaximizedRect(const QRect& rect);
    void ResetMaximizedRect();
    // Writes every limit that is set; the others stay as they are.
    void MinMaxInfo(MINMAXINFO* info) const;

protected:
    // Called after a limit changed, so a window can apply it at once.
    virtual void MinMaxChanged() {}

    bool m_bUseMaxTrack = false;
    bool m_bUseMinTrack = false;
    bool m_bUseMaxRect = false;
    QSize m_ptMinTrackSize;
    QSize m_ptMaxTrackSize;
    QPoint m_ptMaxPos;
    QSize m_ptMaxSize;
};

} // namespace UI::rszdlg
