#pragma once

#include "corestone/CorestoneExport.h"

#include <QRect>
#include <QSize>
#include <vector>

class QRegion;
class QWidget;

namespace UI::rszdlg {

// Anchors are percentages of the client area: (0, 0) the top left, (100, 100) the bottom right.
inline constexpr QSize ANCHOR_TOP_LEFT(0, 0);
inline constexpr QSize ANCHOR_TOP_RIGHT(100, 0);
inline constexpr QSize ANCHOR_BOTTOM_LEFT(0, 100);
inline constexpr QSize ANCHOR_BOTTOM_RIGHT(100, 100);
// Only for the bottom-right corner: the control moves with its top-left anchor at constant size.
inline constexpr QSize NOANCHOR(-1, -1);

struct LayoutInfo {
    QWidget* window = nullptr; // null for a callback entry
    unsigned callbackId = 0;
    bool horizontalScrollCheck = false; // list boxes
    bool needsRefresh = false;
    QSize topLeftAnchor;
    QSize topLeftMargin;
    QSize bottomRightAnchor;
    QSize bottomRightMargin;
};

// Keeps anchored controls where their anchors put them whenever the window changes size.
class CORESTONE_EXPORT CResizableLayout {
public:
    virtual ~CResizableLayout();

    void AddAnchor(QWidget* control, const QSize& topLeft, const QSize& bottomRight = NOANCHOR);
    void AddAnchorCallback(unsigned callbackId);
    void RemoveAllAnchors();
    void ArrangeLayout();

    // The part of `area` the window's background may paint: controls that like clipping are
    // cut out, the others are painted under.
    QRegion ClipChildren(const QRegion& area) const;

    virtual bool LikesClipping(const QWidget* control) const;
    virtual bool NeedsRefresh(const QWidget* control) const;
    virtual QRect GetTotalClientRect() const;
    // Asked to fill a callback entry at layout time; false skips it.
    virtual bool ArrangeLayoutCallback(LayoutInfo& info);
    virtual QWidget* GetResizableWnd() const = 0;

    const std::vector<LayoutInfo>& layoutInfos() const { return m_layout; }

private:
    std::vector<LayoutInfo> m_layout; // anchored controls first, then callback entries
    int m_anchoredCount = 0;
};

} // namespace UI::rszdlg
