/*
 * A push button that shows a colour and opens a colour popup below itself when clicked. The
 * popup's outcome arrives in popupMessage, which updates the colour and passes the news on through
 * colorNotify. The flag m_bPopupActive links the two: it is set on opening, cleared on either
 * ending, and keeps the button painted as pressed in between.
 */
#include "plotpad/widgets/ColorButton.h"

#include "plotpad/widgets/ColorPopup.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace {
// The system's application-workspace colour, which the automatic colour stands for.
constexpr UI::COLORREF kAppWorkspace = UI::RGB(171, 171, 171);
constexpr int kEdge = 2;
} // namespace

CColorButton::CColorButton(QWidget* parent)
    : QPushButton(parent)
    , m_crDefault(kAppWorkspace)
    , m_strDefaultText(QStringLiteral("Automatic"))
    , m_strCustomText(QStringLiteral("More Colors..."))
{
    connect(this, &QPushButton::clicked, this, &CColorButton::openPopup);
}

CColorButton::~CColorButton()
{
    // The popup was given a pointer to this button, so one that is still open goes first.
    if (m_popup)
        delete m_popup.data();
}

CColorPopup* CColorButton::popup() const { return m_popup.data(); }

void CColorButton::SetColor(UI::COLORREF colour)
{
    m_crColour = colour;
    update();
}

void CColorButton::openPopup()
{
    m_bPopupActive = true;
    const QPoint at = mapToGlobal(QPoint(0, height()));
    m_popup = new CColorPopup(at, m_crColour, this, m_strDefaultText, m_strCustomText);
    Q_EMIT colorNotify(WM_COLOR_DROPDOWN, m_crColour, m_nId);
}

void CColorButton::popupMessage(int message, UI::COLORREF colour)
{
    switch (message) {
    case WM_COLOR_SELENDOK: {
        // Read before SetColor overwrites it. If tracking has already shown the chosen colour, the
        // two are equal and no further change is announced.
        const UI::COLORREF before = m_crColour;
        m_bPopupActive = false;
        SetColor(colour);
        Q_EMIT colorNotify(WM_COLOR_CLOSEUP, colour, m_nId);
        Q_EMIT colorNotify(WM_COLOR_SELENDOK, colour, m_nId);
        if (colour != before)
            Q_EMIT colorNotify(WM_COLOR_SELCHANGE, colour, m_nId);
        break;
    }
    case WM_COLOR_SELENDCANCEL:
        m_bPopupActive = false;
        // Tracking may have altered the button's colour, so the one sent with the cancel is put
        // back.
        SetColor(colour);
        Q_EMIT colorNotify(WM_COLOR_CLOSEUP, colour, m_nId);
        Q_EMIT colorNotify(WM_COLOR_SELENDCANCEL, colour, m_nId);
        break;
    case WM_COLOR_SELCHANGE:
        // Without tracking the button keeps its colour, but listeners still hear of the change.
        if (m_bTrackSelection)
            SetColor(colour);
        Q_EMIT colorNotify(WM_COLOR_SELCHANGE, colour, m_nId);
        break;
    default:
        break;
    }
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool selected = isDown() || m_bPopupActive;
    if (selected)
        option.state |= QStyle::State_Sunken;
    option.text.clear();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);

    QRect r = rect().adjusted(kEdge, kEdge, -kEdge, -kEdge);
    if (selected)
        r.translate(1, 1);
    if (hasFocus() || m_bPopupActive) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
    r.adjust(kEdge, kEdge, -kEdge, -kEdge);

    // GDI's right and bottom are one past the last pixel.
    const int right = r.right() + 1, top = r.top(), bottom = r.bottom() + 1;
    // For a button 60 wide, `right` is 56 and the arrow runs from x = 51 to 55. The separator
    // value is then 50, its two lines fall on 48 and 49, and the colour box ends at 44.
    const int ax = right - kEdge / 2 - 4;
    const int my = (top + bottom) / 2;
    const QColor arrow = isEnabled() ? Qt::black : palette().color(QPalette::Disabled, QPalette::Text);
    QPainterPath triangle;
    triangle.moveTo(ax, my - 1);
    triangle.lineTo(ax + 4, my - 1);
    triangle.lineTo(ax + 2, my + 1);
    triangle.closeSubpath();
    p.setPen(arrow);
    p.setBrush(arrow);
    p.drawPath(triangle);

    const int separator = ax - kEdge / 2;
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(separator - 2, top, separator - 2, bottom - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(separator - 1, top, separator - 1, bottom - 1);

    if (isEnabled()) {
        // A QRect made from two points includes the second one, hence the additional - 1 on both
        // axes.
        const QRect box(QPoint(r.left(), top), QPoint(separator - 2 * kEdge - 1 - 1, bottom - 1));
        // The default marker is swapped for a real colour only for painting; m_crColour keeps the
        // marker.
        const UI::COLORREF shown = m_crColour == UI::CLR_DEFAULT ? m_crDefault : m_crColour;
        p.fillRect(box, UI::toQColor(shown));
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // An outline of one pixel extends one past the rectangle's width and height, so it is
        // shrunk to stay on the filled area.
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

// One function serves both directions: saving reads the button into `colour`, otherwise `colour`
// is loaded into the button.
void DDX_ColorButton(bool saving, CColorButton& button, UI::COLORREF& colour)
{
    if (saving)
        colour = button.GetColor();
    else
        button.SetColor(colour);
}
