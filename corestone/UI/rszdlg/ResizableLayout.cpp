/*
 * Remembers each control's offset from two anchor points, which are percentages of the client
 * area, and recomputes the control's rectangle from them for a new size. AddAnchor takes the
 * offsets from the present geometry, so it has to run while the controls still fit the window's
 * size; ArrangeLayout then applies them after a resize. Callback entries hold no control of their
 * own and are filled during ArrangeLayout, while ClipChildren uses the same list to work out the
 * background region.
 */
#include "corestone/UI/rszdlg/ResizableLayout.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QRegion>
#include <QScrollBar>
#include <QToolBar>
#include <QWidget>

namespace UI::rszdlg {

CResizableLayout::~CResizableLayout() = default;

void CResizableLayout::AddAnchor(QWidget* control, const QSize& topLeft, const QSize& bottomRight)
{
    if (!control)
        return;
    LayoutInfo info;
    info.window = control;
    info.horizontalScrollCheck = qobject_cast<QListView*>(control) != nullptr;
    info.needsRefresh = NeedsRefresh(control);
    info.topLeftAnchor = topLeft;
    info.bottomRightAnchor = bottomRight == NOANCHOR ? topLeft : bottomRight;

    const QRect client = GetTotalClientRect();
    const int w = client.width();
    const int h = client.height();
    const QRect r = control->geometry();
    // The margin is what is left after the anchor's share: in a 400 wide client a control at left
    // 300 with anchor 100 gets 300 - 400 = -100, and at width 500 ArrangeLayout puts it at 500 -
    // 100 = 400. Both places must divide the same way, so that rounding cancels out at an
    // unchanged size.
    info.topLeftMargin = QSize(r.left() - w * info.topLeftAnchor.width() / 100,
                               r.top() - h * info.topLeftAnchor.height() / 100);
    // Right and bottom are exclusive edges, as in a Win32 RECT.
    info.bottomRightMargin = QSize(r.left() + r.width() - w * info.bottomRightAnchor.width() / 100,
                                   r.top() + r.height() - h * info.bottomRightAnchor.height() / 100);
    // Inserting at m_anchoredCount keeps the anchored controls ahead of the callback entries, even
    // when one is added after a callback.
    m_layout.insert(m_layout.begin() + m_anchoredCount, info);
    ++m_anchoredCount;
}

void CResizableLayout::AddAnchorCallback(unsigned callbackId)
{
    LayoutInfo info;
    info.callbackId = callbackId;
    m_layout.push_back(info);
}

void CResizableLayout::RemoveAllAnchors()
{
    m_layout.clear();
    m_anchoredCount = 0;
}

void CResizableLayout::ArrangeLayout()
{
    const QRect client = GetTotalClientRect();
    const int w = client.width();
    const int h = client.height();
    // Controls move at once, so callbacks already see the anchored controls in their new places.
    for (LayoutInfo& stored : m_layout) {
        // A callback fills this copy, so the stored entry stays without a window and is asked
        // again at the next layout.
        LayoutInfo info = stored;
        if (!info.window) {
            if (!ArrangeLayoutCallback(info) || !info.window)
                continue;
        }
        QWidget* control = info.window;
        const QRect now = control->geometry();
        const int left = info.topLeftMargin.width() + w * info.topLeftAnchor.width() / 100;
        const int top = info.topLeftMargin.height() + h * info.topLeftAnchor.height() / 100;
        const int right = info.bottomRightMargin.width() + w * info.bottomRightAnchor.width() / 100;
        const int bottom = info.bottomRightMargin.height() + h * info.bottomRightAnchor.height() / 100;
        const QRect wanted(left, top, right - left, bottom - top);
        if (wanted == now)
            continue;
        bool refresh = info.needsRefresh;
        if (info.horizontalScrollCheck) {
            if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
                const QScrollBar* bar = view->horizontalScrollBar();
                const int growth = wanted.width() - now.width();
                // Read before setGeometry, which can change the bar's range. With maximum 50,
                // value 45 and growth 10, 45 > 40 means that the content has to scroll back, so
                // the view is redrawn.
                refresh = bar->maximum() > 0 && bar->value() > bar->maximum() - growth;
            }
        }
        control->setGeometry(wanted);
        if (refresh)
            control->update();
    }
}

QRegion CResizableLayout::ClipChildren(const QRegion& area) const
{
    QRegion region = area;
    // Entries apply in list order, so where controls overlap the later one decides: a group box
    // belongs before the controls inside it.
    for (const LayoutInfo& info : m_layout) {
        if (!info.window || !info.window->isVisible())
            continue;
        QRegion shape = info.window->mask().isEmpty() ? QRegion(info.window->geometry())
                                                      : info.window->mask().translated(info.window->pos());
        if (LikesClipping(info.window))
            region -= shape;
        else
            region |= shape;
    }
    return region;
}

bool CResizableLayout::LikesClipping(const QWidget* control) const
{
    if (auto* bar = qobject_cast<const QToolBar*>(control))
        return !bar->testAttribute(Qt::WA_TranslucentBackground) && bar->autoFillBackground();
    if (qobject_cast<const QGroupBox*>(control))
        return false;
    if (auto* label = qobject_cast<const QLabel*>(control))
        return !label->pixmap().isNull(); // text labels paint transparently over the background
    return true;
}

bool CResizableLayout::NeedsRefresh(const QWidget* control) const
{
    // Labels lay their text or picture out from their size; other controls repaint themselves.
    return qobject_cast<const QLabel*>(control) != nullptr;
}

QRect CResizableLayout::GetTotalClientRect() const
{
    const QWidget* window = GetResizableWnd();
    return window ? window->rect() : QRect();
}

bool CResizableLayout::ArrangeLayoutCallback(LayoutInfo&)
{
    return false;
}

} // namespace UI::rszdlg
