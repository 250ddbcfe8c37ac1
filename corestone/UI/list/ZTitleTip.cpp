/*
 * Opens a separate window over a cell and takes it down again by watching the whole application's
 * events. Create must name the parent before Show does anything. Show installs the event filter,
 * the filter calls Hide, and Hide removes the filter, so events are not watched once the tip is
 * down.
 */
#include "corestone/UI/list/ZTitleTip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace UI {

CZTitleTip::CZTitleTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    , m_crBack(fromQColor(QApplication::palette().color(QPalette::Highlight)))
    , m_crText(fromQColor(QApplication::palette().color(QPalette::HighlightedText)))
{
    setObjectName(QStringLiteral("ZTitleTip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

CZTitleTip::~CZTitleTip()
{
    qApp->removeEventFilter(this);
}

bool CZTitleTip::Create(QWidget* parent)
{
    m_pParentWnd = parent;
    return true;
}

void CZTitleTip::Show(QRect cell, const QString& text, int offset)
{
    if (!m_pParentWnd || !QApplication::focusWidget())
        return;
    const QPoint cellGlobal = m_pParentWnd->mapToGlobal(cell.topLeft());
    m_rectHover = QRect(cellGlobal, cell.size());
    setFont(m_pParentWnd->font());
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text);
    // With a 100-pixel cell and offset 5, 88 pixels are free: a text of 88 opens no tip, one of 89
    // does.
    if (cell.width() - 2 * offset - 2 >= textWidth)
        return;
    m_text = text;
    // Starts m_iHorzSpace further left because paintEvent insets the text by as much, which puts
    // the text at the offset.
    setGeometry(cellGlobal.x() + offset - m_iHorzSpace, cellGlobal.y(), textWidth + 2 * m_iHorzSpace + 2, cell.height());
    show();
    raise();
    update();
    // Installing the same filter again does not double it, so one removal in Hide is enough.
    qApp->installEventFilter(this);
}

void CZTitleTip::Hide()
{
    qApp->removeEventFilter(this);
    hide();
}

void CZTitleTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_brush.style() != Qt::NoBrush)
        p.fillRect(rect(), toQColor(m_crBack));
    else
        p.fillRect(rect(), QApplication::palette().color(QPalette::ToolTipBase));
    p.setPen(toQColor(m_crText));
    p.drawText(QRect(m_iHorzSpace, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

bool CZTitleTip::eventFilter(QObject* watched, QEvent* event)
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
        Hide();
        break;
    default:
        break;
    }
    // The event is passed on, so the click or key that hides the tip still reaches the list.
    return QWidget::eventFilter(watched, event);
}

} // namespace UI
