/*
 * Shows one of several panes at a time and draws the strip of tabs that switches between them.
 * CreatePane adds a pane through addPane, and a click goes from mouseReleaseEvent through HitTest
 * to SetActivePane, which swaps the panes and may pass the new view on to the parent frame. The
 * tab edges and label positions are computed in invalidateTabArea and then read by HitTest and
 * paintEvent, so a change of text, icon, visibility or size has to run it again.
 */
#include "corestone/UI/frame/TabWnd.h"

#include "corestone/UI/frame/FrameWnd.h"
#include "corestone/UI/frame/SplitterWnd.h"
#include "corestone/UI/frame/WndClass.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace UI {
namespace {

constexpr int StripHeight = 30;
constexpr int BandHeight = 20;
constexpr int MaxLabelWidth = 200;
constexpr int IconSpace = 18;

// The view that a pane brings forward: the pane itself, or the active (or first enabled) view
// inside a splitter or tab window.
QWidget* viewOfPane(QWidget* pane)
{
    if (auto* tab = qobject_cast<TTabWnd*>(pane))
        return viewOfPane(tab->GetTabWnd(tab->GetTabIndex()));
    if (auto* splitter = qobject_cast<CSplitterWnd*>(pane)) {
        QWidget* active = splitter->GetActivePane();
        if (!active)
            for (QWidget* candidate : splitter->Panes())
                if (candidate && candidate->isEnabled() && viewOfPane(candidate)) {
                    active = candidate;
                    break;
                }
        // Falls back to the first pane even when it is disabled, so a split tab without a focused
        // or enabled view can still give a window.
        if (!active)
            active = splitter->GetPane(0, 0);
        return active ? viewOfPane(active) : nullptr;
    }
    return pane;
}

} // namespace

bool TWndClass::IsTabWindow() const
{
    return IsDerivedFrom(&TTabWnd::staticMetaObject);
}

bool TWndClass::IsView() const
{
    return IsDerivedFrom(&QWidget::staticMetaObject) && !IsTabWindow() && !IsDerivedFrom(&QSplitter::staticMetaObject);
}

TTabItem::TTabItem(QWidget* tabWnd, QWidget* pane, const QString& label)
    : m_pWnd(pane)
    , m_pCaption(new QLabel(label, tabWnd))
{
    m_pCaption->setAlignment(Qt::AlignCenter);
    // Clicks pass through the label to the tab window, whose mouse handlers select the tab.
    m_pCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pCaption->setGeometry(QRect());
    m_pCaption->show();
}

TTabItem::~TTabItem()
{
    // The label is also a child of the tab window; deleting it here takes it off that window's
    // child list, so it is not deleted twice.
    delete m_pCaption;
}

TTabWnd::TTabWnd()
    : m_tabFont(QApplication::font("QStatusBar"))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TTabWnd::~TTabWnd()
{
    // The labels go with the items; the panes are children and go with the window.
    m_items.clear();
}

bool TTabWnd::Create(QWidget* parent, const QRect& rect, unsigned)
{
    setParent(parent);
    if (!rect.isNull())
        setGeometry(rect);
    if (parent && IsFrameWnd(parent))
        SetFramePane(parent, this);
    show();
    ResizeTab(-1, -1);
    return true;
}

int TTabWnd::bandTop() const
{
    // The band is 20 pixels high: at the top it covers y 6 to 25, and at the bottom of a window
    // 300 high y 274 to 293.
    return m_tabPos == TP_TOP ? 6 : height() - 26;
}

void TTabWnd::ResizeTab(int cx, int cy)
{
    int width = cx;
    int height = cy;
    if (cx < 0 || cy < 0) {
        width = this->width() - 2;
        height = this->height();
    }
    for (const auto& tab : m_items) {
        if (!tab->m_pWnd)
            continue;
        // For a height of 300 the panes cover y 31 to 298 with the strip on top, or y 0 to 269
        // with it at the bottom, leaving a pixel for the drawn frame.
        if (m_tabPos == TP_TOP)
            tab->m_pWnd->setGeometry(1, 31, width, height - 32);
        else
            tab->m_pWnd->setGeometry(1, 0, width, height - StripHeight);
    }
    invalidateTabArea();
}

QWidget* TTabWnd::addPane(const QString& label, QWidget* pane)
{
    // The first pane opens at once as the active tab, without the veto or the notice that
    // SetActivePane gives; later ones wait hidden and disabled until selected.
    const bool first = m_items.empty();
    m_items.push_back(std::make_unique<TTabItem>(this, pane, label));
    if (!first) {
        pane->setEnabled(false);
        pane->hide();
    } else {
        m_nActiveTab = 0;
        pane->show();
    }
    ResizeTab(-1, -1);
    return pane;
}

QWidget* TTabWnd::CreatePane(const QString& label, int rows, int cols, CSplitterWnd* splitter, unsigned)
{
    // If the splitter can't be made into a grid, the caller still owns it.
    if (!splitter || !splitter->CreateStatic(this, rows, cols))
        return nullptr;
    return addPane(label, splitter);
}

QWidget* TTabWnd::CreatePane(const QString& label, const TWndClass* cls, CCreateContext* context)
{
    QWidget* pane = cls ? cls->CreateObject(context) : nullptr;
    if (!pane)
        return nullptr;
    pane->setParent(this);
    pane->setGeometry(0, 32, width(), std::max(0, height() - 32));
    if (auto* frame = qobject_cast<QFrame*>(pane); frame && !qobject_cast<QSplitter*>(parentWidget()))
        frame->setFrameShape(QFrame::Box);
    return addPane(label, pane);
}

TTabItem* TTabWnd::item(int index) const
{
    return index >= 0 && index < GetTabCount() ? m_items[index].get() : nullptr;
}

int TTabWnd::HitTest(const QPoint& point) const
{
    return HitTest(point.x(), point.y());
}

int TTabWnd::HitTest(int x, int y) const
{
    const int top = bandTop();
    // Ranges are half open, so the x where one tab ends belongs to the next. A point outside the
    // band or on a disabled or hidden tab gives -1, which SetActivePane refuses.
    if (y < top || y >= top + BandHeight)
        return -1;
    for (int i = 0; i < GetTabCount(); ++i) {
        const TTabItem* tab = m_items[i].get();
        if (tab->m_bEnabled && tab->m_bVisible && x >= tab->m_nLeft && x < tab->m_nRight)
            return i;
    }
    return -1;
}

// Asked before anything changes, so a refusal leaves the old pane showing; the default agrees to
// every change.
bool TTabWnd::CanSetActivePane(QWidget*, QWidget*)
{
    return true;
}

// Called once the panes are swapped and the index is set, but before the frame's active view
// follows.
void TTabWnd::OnSetActivePane(QWidget*, QWidget*) {}

bool TTabWnd::SetActivePane(int index, bool updateFrame)
{
    if (index == -1)
        return false;
    // Selecting the tab that is already active succeeds without asking, notifying or touching the
    // frame.
    if (index == m_nActiveTab)
        return true;
    TTabItem* next = item(index);
    if (!next || !next->m_bEnabled || !next->m_bVisible)
        return false;
    TTabItem* current = item(m_nActiveTab);
    QWidget* oldPane = current ? current->m_pWnd.data() : nullptr;
    QWidget* newPane = next->m_pWnd.data();
    if (!CanSetActivePane(oldPane, newPane))
        return false;

    if (oldPane) {
        oldPane->setEnabled(false);
        oldPane->hide();
    }
    if (newPane) {
        // A pane disabled through Enable stays disabled when its tab is opened.
        newPane->setEnabled(next->m_bWndEnabled);
        newPane->show();
        newPane->setFocus(Qt::OtherFocusReason);
    }
    m_nActiveTab = index;
    invalidateTabArea();
    OnSetActivePane(oldPane, newPane);

    // The frame gets a view, not a container, so viewOfPane first goes down through nested tab
    // windows and splitters.
    if (updateFrame) {
        QWidget* frame = GetParentFrame(this);
        if (QWidget* view = viewOfPane(newPane); frame && view)
            SetActiveView(frame, view);
    }
    return true;
}

int TTabWnd::GetTabIndex(const QWidget* pane) const
{
    // A tab whose pane was destroyed holds a null pointer, so without this test null would match
    // it.
    if (!pane)
        return -1;
    for (int i = 0; i < GetTabCount(); ++i)
        if (m_items[i]->m_pWnd == pane)
            return i;
    return -1;
}

QWidget* TTabWnd::GetTabWnd(int index) const
{
    TTabItem* tab = item(index);
    return tab ? tab->m_pWnd.data() : nullptr;
}

QString TTabWnd::GetTabLabel(int index) const
{
    TTabItem* tab = item(index);
    return tab ? tab->m_pCaption->text() : QString();
}

void TTabWnd::SetTabLabel(int index, const QString& label)
{
    if (TTabItem* tab = item(index)) {
        tab->m_pCaption->setText(label);
        invalidateTabArea();
    }
}

void TTabWnd::SetTabIcon(int index, const QIcon& icon)
{
    if (TTabItem* tab = item(index)) {
        tab->m_icon = icon;
        invalidateTabArea();
    }
}

// Only records the state for the next time the pane is shown; the window itself is not changed
// here. EnableTab, by contrast, is about the tab: it greys the label and keeps the tab from being
// selected.
void TTabWnd::Enable(int index, bool enable)
{
    if (TTabItem* tab = item(index))
        tab->m_bWndEnabled = enable;
}

void TTabWnd::EnableTab(int index, bool enable)
{
    if (TTabItem* tab = item(index)) {
        tab->m_bEnabled = enable;
        tab->m_pCaption->setEnabled(enable);
        invalidateTabArea();
    }
}

void TTabWnd::ShowTab(int index, bool show)
{
    if (TTabItem* tab = item(index)) {
        tab->m_bVisible = show;
        tab->m_pCaption->setVisible(show);
        invalidateTabArea();
    }
}

bool TTabWnd::IsTabEnabled(int index) const
{
    TTabItem* tab = item(index);
    return tab && tab->m_bEnabled;
}

bool TTabWnd::IsTabVisible(int index) const
{
    TTabItem* tab = item(index);
    return tab && tab->m_bVisible;
}

int TTabWnd::GetTabLength() const
{
    int length = 0;
    for (const auto& tab : m_items)
        length += tab->m_nRight - tab->m_nLeft;
    return length;
}

void TTabWnd::SetFont(const QFont& font)
{
    setFont(font);
    m_tabFont = font;
    invalidateTabArea();
}

// Lays the visible tabs out from the left. A label text 40 pixels wide gives labelWidth 44;
// without an icon the first tab spans 0 to 50 and its label starts at 3, with one it spans 0 to 68
// and the label starts at 21, clear of the icon. A text 300 wide is held to 200.
void TTabWnd::invalidateTabArea()
{
    const QFontMetrics metrics(m_tabFont);
    const int top = bandTop();
    int x = 0;
    for (const auto& tab : m_items) {
        if (!tab->m_bVisible) {
            tab->m_nLeft = tab->m_nRight = x;
            continue;
        }
        const bool icon = !tab->m_icon.isNull();
        const int labelWidth = std::min(metrics.horizontalAdvance(tab->m_pCaption->text()) + 4, MaxLabelWidth);
        const int contentWidth = labelWidth + (icon ? IconSpace : 0);
        tab->m_nLeft = x;
        tab->m_nRight = x + contentWidth + 6;
        const int textHeight = std::min(metrics.height(), BandHeight);
        tab->m_pCaption->setFont(m_tabFont);
        tab->m_pCaption->setGeometry(x + (icon ? 21 : 3), top + 1 + (BandHeight - textHeight) / 2, labelWidth, textHeight);
        x = tab->m_nRight;
    }
    if (m_tabPos == TP_TOP)
        update(0, 0, width(), StripHeight);
    else
        update(0, height() - StripHeight - 3, width(), StripHeight + 3);
}

void TTabWnd::resizeEvent(QResizeEvent*)
{
    ResizeTab(width(), height());
}

void TTabWnd::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TTabWnd::mouseReleaseEvent(QMouseEvent* event)
{
    // The release position decides: letting go outside the tabs gives -1 and changes nothing.
    if (event->button() == Qt::LeftButton)
        SetActivePane(HitTest(event->position().toPoint()), true);
    QWidget::mouseReleaseEvent(event);
}

// Draws the strip, the pane frame and the tabs; the label texts are missing here because they are
// child widgets that paint themselves.
void TTabWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    const int w = width();
    const int h = height();
    const bool top = m_tabPos == TP_TOP;

    // Only the strip is erased; the panes cover the rest.
    p.fillRect(top ? QRect(0, 0, w, StripHeight) : QRect(0, h - 33, w, 33), face);
    // Sunken frame around the pane area.
    const QRect outer = top ? QRect(0, 30, w, h - 30) : QRect(0, 0, w, h - 29);
    p.setPen(shadow);
    p.drawLine(outer.topLeft(), outer.topRight());
    p.drawLine(outer.topLeft(), outer.bottomLeft());
    p.setPen(light);
    p.drawLine(outer.bottomLeft(), outer.bottomRight());
    p.drawLine(outer.topRight(), outer.bottomRight());

    const int band = bandTop();
    const int baseY = top ? 25 : h - 26;
    // The strip's base line, broken under the active tab.
    const TTabItem* active = item(m_nActiveTab);
    // With the active tab at 50 to 110 the line runs from 0 to 50 and from 110 to the right edge.
    // An active tab at the far left has no left part, and when it is hidden the -1 values give an
    // unbroken line.
    const int gapLeft = active && active->m_bVisible ? active->m_nLeft : -1;
    const int gapRight = active && active->m_bVisible ? active->m_nRight : -1;
    p.setPen(Qt::black);
    if (gapLeft > 0)
        p.drawLine(0, baseY, gapLeft, baseY);
    p.drawLine(std::max(gapRight, 0), baseY, w, baseY);

    for (int i = 0; i < GetTabCount(); ++i) {
        const TTabItem* tab = m_items[i].get();
        if (!tab->m_bVisible)
            continue;
        const int x = tab->m_nLeft;
        const int tabWidth = tab->m_nRight - tab->m_nLeft;
        QRect band_rect(x, band, tabWidth, BandHeight);
        if (i == m_nActiveTab) {
            band_rect.adjust(0, top ? 0 : -1, 0, top ? 1 : 0);
            p.fillRect(band_rect, face);
            p.setPen(Qt::black);
            if (top) {
                p.drawLine(x, baseY, x, band);
                p.drawLine(x, band, x + tabWidth, band);
                p.drawLine(x + tabWidth, band, x + tabWidth, band + BandHeight);
            } else {
                p.drawLine(x, baseY, x, h - 6);
                p.drawLine(x, h - 6, x + tabWidth, h - 6);
                p.drawLine(x + tabWidth, h - 6, x + tabWidth, baseY);
            }
            p.setPen(QPen(light, 2));
            p.drawLine(x + 2, top ? band + 2 : baseY, x + 2, top ? baseY : h - 8);
            p.setPen(QPen(shadow, 2));
            p.drawLine(x + tabWidth - 2, top ? band + 2 : baseY, x + tabWidth - 2, top ? baseY : h - 8);
        } else {
            p.fillRect(band_rect, face);
            p.setPen(Qt::black);
            // drawRect puts the right and bottom lines one pixel beyond the rectangle, so it is
            // shrunk to stay within the tab.
            p.drawRect(band_rect.adjusted(0, 0, -1, -1));
            p.setPen(top ? light : shadow);
            if (top)
                p.drawLine(x + 1, band + 1, x + tabWidth - 2, band + 1);
            else
                p.drawLine(x + 1, band + BandHeight - 2, x + tabWidth - 2, band + BandHeight - 2);
            p.setPen(shadow);
            p.drawLine(x + tabWidth - 2, band + 1, x + tabWidth - 2, band + BandHeight - 2);
        }
        // The icon covers x + 4 to x + 19 and starts two pixels below the band's top in either
        // strip position.
        if (!tab->m_icon.isNull())
            tab->m_icon.paint(&p, QRect(x + 4, top ? 8 : h - 24, 16, 16), Qt::AlignCenter,
                tab->m_bEnabled ? QIcon::Normal : QIcon::Disabled);
    }
}

} // namespace UI
