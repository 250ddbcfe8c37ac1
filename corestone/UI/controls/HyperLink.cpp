/*
 * A label that opens its address when clicked and shows a message box when that fails.
 * mouseMoveEvent starts the hover state and a 100 ms timer; leaveEvent or the timer ends it
 * through endHover. applyFont and applyColour carry the state over to the label's font and
 * palette, while PositionWindow fits the widget to its text. A left-button release inside the
 * label runs onClicked, which takes a GotoURL result of 32 or less as a failure.
 */
#include "corestone/UI/controls/HyperLink.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QStyle>
#include <QTimerEvent>
#include <QUrl>

namespace UI {

CHyperLink::CHyperLink(QWidget* parent)
    : QLabel(parent)
{
    init();
}

CHyperLink::CHyperLink(const QString& text, const QString& url, QWidget* parent)
    : QLabel(text, parent)
    , m_strURL(url)
{
    init();
}

// Text and address are settled first, because the tool tip and the size depend on them.
void CHyperLink::init()
{
    // A link without an address opens its text; one without a text shows its address.
    if (m_strURL.isEmpty())
        m_strURL = text();
    if (text().isEmpty())
        setText(m_strURL);
    // Hovering is noticed through move events, which without tracking come only while a button is
    // pressed.
    setMouseTracking(true);
    setCursor(m_hLinkCursor);
    setToolTip(m_strURL);
    applyFont(m_nUnderline == ulAlways);
    applyColour();
    PositionWindow();
}

void CHyperLink::SetURL(const QString& url)
{
    m_strURL = url;
    if (text().isEmpty())
        setText(url);
    PositionWindow();
    setToolTip(url);
}

void CHyperLink::SetColours(const QColor& link, const QColor& visited, const QColor& hover)
{
    m_crLinkColour = link;
    m_crVisitedColour = visited;
    // An invalid hover colour stands for the highlight colour of the application's palette.
    m_crHoverColour = hover.isValid() ? hover : QApplication::palette().color(QPalette::Highlight);
    applyColour();
}

void CHyperLink::SetVisited(bool visited)
{
    m_bVisited = visited;
    applyColour();
}

void CHyperLink::SetLinkCursor(const QCursor& cursor)
{
    m_hLinkCursor = cursor;
    setCursor(cursor);
}

void CHyperLink::SetUnderline(int mode)
{
    if (mode == m_nUnderline)
        return;
    // Switching to ulHover while the pointer is over the link underlines it at once, without
    // waiting for the next move.
    applyFont(mode == ulAlways || (mode == ulHover && m_bOverControl));
    m_nUnderline = mode;
}

void CHyperLink::SetAutoSize(bool autoSize)
{
    // Turning this on fits the widget at once; turning it off leaves its present size.
    m_bAdjustToFit = autoSize;
    PositionWindow();
}

QColor CHyperLink::currentColour() const
{
    // Hovering takes precedence over the visited state.
    if (m_bOverControl)
        return m_crHoverColour;
    return m_bVisited ? m_crVisitedColour : m_crLinkColour;
}

void CHyperLink::applyFont(bool underlined)
{
    QFont f = font();
    if (f.underline() == underlined)
        return;
    f.setUnderline(underlined);
    setFont(f);
}

void CHyperLink::applyColour()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, currentColour());
    setPalette(p);
    update();
}

void CHyperLink::PositionWindow()
{
    if (!m_bAdjustToFit)
        return;
    // Measured with the underline even when none is drawn, so the widget need not change size when
    // hovering adds it.
    QFont underlined = font();
    underlined.setUnderline(true);
    const QSize needed = QFontMetrics(underlined).size(Qt::TextSingleLine, text())
        + QSize(2 * frameWidth() + margin() * 2, 2 * frameWidth() + margin() * 2);
    QRect r = geometry();
    const Qt::Alignment a = alignment();
    // Centred text stays centred on its old place; otherwise the top stays and the bottom moves.
    if (a & Qt::AlignVCenter)
        r.moveTop(r.top() + (r.height() - needed.height()) / 2);
    // For a widget at x = 10, 100 wide, whose text needs 60, centring moves the left edge to 30
    // and right alignment to 50. QRect::right() is left + width - 1, hence the + 1.
    if (a & Qt::AlignHCenter)
        r.moveLeft(r.left() + (r.width() - needed.width()) / 2);
    else if (a & Qt::AlignRight)
        r.moveLeft(r.right() + 1 - needed.width());
    // Set last, as the moves above need the old width and height.
    r.setSize(needed);
    setGeometry(r);
}

void CHyperLink::mouseMoveEvent(QMouseEvent* event)
{
    // Only the first move over the link changes its look; later ones find the flag set.
    if (!m_bOverControl) {
        m_bOverControl = true;
        if (m_nUnderline == ulHover)
            applyFont(true);
        applyColour();
        m_hoverTimer.start(100, this);
    }
    QLabel::mouseMoveEvent(event);
}

void CHyperLink::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_hoverTimer.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    // A second way to end the hover besides leaveEvent: the pointer's position is checked at each
    // tick.
    if (!rect().contains(mapFromGlobal(QCursor::pos())) || !underMouse())
        endHover();
}

void CHyperLink::leaveEvent(QEvent* event)
{
    endHover();
    QLabel::leaveEvent(event);
}

void CHyperLink::endHover()
{
    if (!m_bOverControl)
        return;
    m_bOverControl = false;
    m_hoverTimer.stop();
    if (m_nUnderline != ulAlways)
        applyFont(false);
    applyColour();
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the button outside the label opens nothing, so a press can still be called off by
    // dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onClicked();
    QLabel::mouseReleaseEvent(event);
}

void CHyperLink::onClicked()
{
    // Cleared first, so that the colour applied below is not the hover colour; the next mouse move
    // starts the hover again.
    m_bOverControl = false;
    const int result = GotoURL(m_strURL);
    if (result <= 32) {
        SetVisited(false);
        QApplication::beep();
        ReportError(result);
    } else {
        applyColour();
    }
    // Emitted after a failed attempt as well as after a successful one.
    Q_EMIT clicked();
}

// Results above 32 mean success, so 33 only has to lie past that limit; 2 and 31 choose the
// matching texts in errorText.
int CHyperLink::GotoURL(const QString& url)
{
    const QUrl target = QUrl::fromUserInput(url);
    if (!target.isValid())
        return 2; // the file was not found
    // No application to open the address is the common failure here.
    return QDesktopServices::openUrl(target) ? 33 : 31;
}

QString CHyperLink::errorText(int code)
{
    // GotoURL itself fails only with 2 or 31. A code without a text of its own is shown by its
    // number.
    QString text;
    switch (code) {
    case 0: text = QStringLiteral("The operating system is out\nof memory or resources."); break;
    case 2: text = QStringLiteral("The specified file was not found."); break;
    case 3: text = QStringLiteral("The specified path was not found."); break;
    case 5: text = QStringLiteral("The operating system denied\naccess to the specified file."); break;
    case 8: text = QStringLiteral("There was not enough memory to complete the operation."); break;
    case 11: text = QStringLiteral("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."); break;
    case 26: text = QStringLiteral("A sharing violation occurred. "); break;
    case 27: text = QStringLiteral("The filename association is\nincomplete or invalid."); break;
    case 28: text = QStringLiteral("The DDE transaction could not\nbe completed because the request timed out."); break;
    case 29: text = QStringLiteral("The DDE transaction failed."); break;
    case 30:
        text = QStringLiteral("The DDE transaction could not\nbe completed because other DDE transactions\n"
                              "were being processed.");
        break;
    case 31: text = QStringLiteral("There is no application associated\nwith the given filename extension."); break;
    case 32: text = QStringLiteral("The specified dynamic-link library was not found."); break;
    default: text = platform::formatText(u"Unknown Error (%d) occurred.", code); break;
    }
    return QStringLiteral("Unable to open hyperlink:\n\n") + text;
}

void CHyperLink::ReportError(int code)
{
    platform::messageBox(errorText(code), {}, platform::MB_ICONWARNING | platform::MB_OK, this);
}

} // namespace UI
