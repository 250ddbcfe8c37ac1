#include "corestone/grid/GridTitleTip.h"

#include "platform/gdi/GdiPaint.h"
#include "platform/gdi/LogFont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

using namespace UI;

// Every flag is given before the first show, staying on top included: on X11 Qt puts a tool tip
// on top when it is shown, and that late change of flags left the native window without its
// input transparency, taking the clicks meant for the grid below.
CGridTitleTip::CGridTitleTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
            | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("ZTitleTip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

CGridTitleTip::~CGridTitleTip() { qApp->removeEventFilter(this); }

bool CGridTitleTip::Create(QWidget* parent)
{
    if (!m_bCreated) {
        if (parent)
            m_pParentWnd = parent;
        m_bCreated = true;
    }
    return m_bCreated;
}

void CGridTitleTip::DestroyWindow()
{
    Hide();
    m_bCreated = false;
}

void CGridTitleTip::Show(QRect rectTitle, const QString& text, int xOffset, const QRect* hoverRect,
    const UI::LOGFONTW* font, UI::COLORREF textClr, UI::COLORREF backClr)
{
    if (!m_bCreated)
        Create(m_pParentWnd);
    if (!m_pParentWnd || gdi::isEmptyRect(rectTitle) || isVisible())
        return;

    QRect hover = hoverRect ? *hoverRect : rectTitle;
    hover.adjust(0, 0, 1, 1);
    m_rectHover = QRect(m_pParentWnd->mapToGlobal(hover.topLeft()), gdi::area(hover).size());

    // Only while the program is active.
    if (!QApplication::focusWidget())
        return;

    const int titleWidth = rectTitle.right() - rectTitle.left();
    const int titleHeight = rectTitle.bottom() - rectTitle.top();
    m_rectTitle = gdi::makeRect(-xOffset - 1, -1, titleWidth - xOffset, titleHeight + 1);

    m_font = font ? toQFont(*font) : m_pParentWnd->font();
    m_strShown = u' ' + text + u' ';
    const int textWidth = QFontMetrics(m_font).horizontalAdvance(m_strShown);

    const int left = rectTitle.left() + xOffset;
    const int width = textWidth + xOffset;
    if (left + width <= rectTitle.right() - xOffset)
        return; // the text fits

    m_crText = textClr;
    m_crBack = backClr;
    const QPoint topLeft = m_pParentWnd->mapToGlobal(QPoint(left, rectTitle.top()));
    setGeometry(QRect(topLeft, QSize(width, titleHeight)));
    show();
    qApp->installEventFilter(this);
}

void CGridTitleTip::Hide()
{
    qApp->removeEventFilter(this);
    hide();
}

void CGridTitleTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = QApplication::palette();
    p.fillRect(rect(), m_crBack == CLR_DEFAULT ? pal.color(QPalette::ToolTipBase) : toQColor(m_crBack));
    p.setPen(m_crText == CLR_DEFAULT ? pal.color(QPalette::ToolTipText) : toQColor(m_crText));
    p.setFont(m_font);
    p.drawText(QRect(0, 0, width() + 1000, height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_strShown);
}

// The tip takes no input itself: it watches the events on their way to the windows below and
// steps aside, so clicks, double clicks and keys arrive where they were meant to.
bool CGridTitleTip::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (!m_rectHover.contains(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()))
            Hide();
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ApplicationDeactivate:
    case QEvent::WindowDeactivate:
        Hide();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
