/*
 * Shows a grid of colour swatches with an optional text box above and below it, follows the mouse
 * and the arrow keys, and reports to the button that opened it. layoutBoxes fixes the rectangles
 * once, in the constructor, and cellRect and cellAt translate between cell numbers and pixels for
 * painting, tool tips and hits. Moves and arrow keys meet in changeHovered, which sends a preview
 * colour; clicks, closing keys and a close from outside meet in end, which sends the final message
 * once. Swatches are cells from 0 up, while the text boxes and "no cell" have negative numbers.
 */
#include "plotpad/widgets/ColorPopup.h"

#include "plotpad/dialogs/DialogRunner.h"
#include "plotpad/widgets/ColorButton.h"

#include "platform/gdi/GdiPaint.h"
#include "platform/gdi/LogFont.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

using UI::RGB;

namespace {

struct NamedColour {
    UI::COLORREF colour;
    const char16_t* name;
};

// The position in the table is the cell number and so the place in the grid: Red is entry 16,
// which is row 16 / 8 = 2, column 0. Moving an entry moves its swatch and its tool tip together.
const NamedColour kTable[CColorPopup::kColours] = {
    {RGB(0, 0, 0), u"Black"}, {RGB(165, 42, 0), u"Brown"}, {RGB(0, 64, 64), u"Dark Olive Green"},
    {RGB(0, 85, 0), u"Dark Green"}, {RGB(0, 0, 94), u"Dark Teal"}, {RGB(0, 0, 139), u"Dark blue"},
    {RGB(75, 0, 130), u"Indigo"}, {RGB(40, 40, 40), u"Dark grey"}, {RGB(139, 0, 0), u"Dark red"},
    {RGB(255, 104, 32), u"Orange"}, {RGB(139, 139, 0), u"Dark yellow"}, {RGB(0, 147, 0), u"Green"},
    {RGB(56, 142, 142), u"Teal"}, {RGB(0, 0, 255), u"Blue"}, {RGB(123, 123, 192), u"Blue-grey"},
    {RGB(102, 102, 102), u"Grey - 40"}, {RGB(255, 0, 0), u"Red"}, {RGB(255, 173, 91), u"Light orange"},
    {RGB(50, 205, 50), u"Lime"}, {RGB(60, 179, 113), u"Sea green"}, {RGB(127, 255, 212), u"Aqua"},
    {RGB(125, 158, 192), u"Light blue"}, {RGB(128, 0, 128), u"Violet"}, {RGB(127, 127, 127), u"Grey - 50"},
    {RGB(255, 192, 203), u"Pink"}, {RGB(255, 215, 0), u"Gold"}, {RGB(255, 255, 0), u"Yellow"},
    {RGB(0, 255, 0), u"Bright green"}, {RGB(64, 224, 208), u"Turquoise"}, {RGB(192, 255, 255), u"Skyblue"},
    {RGB(72, 0, 72), u"Plum"}, {RGB(192, 192, 192), u"Light grey"}, {RGB(255, 228, 225), u"Rose"},
    {RGB(210, 180, 140), u"Tan"}, {RGB(255, 255, 224), u"Light yellow"}, {RGB(152, 251, 152), u"Pale green "},
    {RGB(175, 238, 238), u"Pale turquoise"}, {RGB(104, 131, 139), u"Pale blue"}, {RGB(230, 230, 250), u"Lavender"},
    {RGB(255, 255, 255), u"White"},
};

QColor sys(UI::gdi::SysColor which) { return UI::toQColor(UI::gdi::sysColor(which)); }

// A one-pixel edge along the rectangle's last pixels: light above and left when raised.
void drawEdge(QPainter& p, const QRect& r, bool raised)
{
    // QRect::right() and bottom() name the last pixel inside, so all four lines stay within r. The
    // second pair is drawn over the first, so the bottom left and top right corners take its
    // colour.
    p.setPen(sys(raised ? UI::gdi::COLOR_3DHIGHLIGHT : UI::gdi::COLOR_3DSHADOW));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(sys(raised ? UI::gdi::COLOR_3DSHADOW : UI::gdi::COLOR_3DHIGHLIGHT));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

// The index must be a swatch number, 0 to kColours - 1; the negative numbers of the text boxes
// have no entry here.
UI::COLORREF CColorPopup::tableColour(int index) { return kTable[index].colour; }
QString CColorPopup::tableName(int index) { return QString::fromUtf16(kTable[index].name); }

// The row count rounds up: 40 colours in 8 columns give 5 rows, 41 would give 6. m_crChosen starts
// as the initial colour, so accepting before anything was hovered gives that colour back.
CColorPopup::CColorPopup(QPoint at, UI::COLORREF colour, CColorButton* button, const QString& defaultText,
    const QString& customText)
    : QWidget(button, Qt::Popup | Qt::FramelessWindowHint)
    , m_nRows(kColours / kColumns + (kColours % kColumns ? 1 : 0))
    , m_strDefaultText(defaultText)
    , m_strCustomText(customText)
    , m_crInitial(colour)
    , m_crChosen(colour)
    , m_button(button)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    // The font must be set before layoutBoxes, which measures both texts with it.
    setFont(UI::toQFont(UI::messageLogFont()));
    layoutBoxes(at);

    // Finds the box to draw as chosen. The default colour belongs to the default box only when
    // that box has a text; otherwise the table is searched, and a colour not found there marks the
    // custom box, or nothing when that box is absent too.
    if (colour == UI::CLR_DEFAULT && !m_strDefaultText.isEmpty()) {
        m_nChosen = kDefaultBox;
    } else {
        m_nChosen = m_strCustomText.isEmpty() ? kNone : kCustomBox;
        for (int i = 0; i < kColours; ++i)
            if (kTable[i].colour == colour) {
                m_nChosen = i;
                break;
            }
    }
    show();
    setFocus();
}

CColorPopup::~CColorPopup() = default;

// Stacks default box, grid and custom box from the top, letting height grow as each part is added,
// then places the window on the screen. A box without text keeps its null rectangle and takes no
// space.
void CColorPopup::layoutBoxes(QPoint at)
{
    const QFontMetrics metrics(font());
    const QSize defaultSize = metrics.size(Qt::TextSingleLine, m_strDefaultText);
    const QSize customSize = metrics.size(Qt::TextSingleLine, m_strCustomText);
    // Both boxes use the larger of the two text sizes, so they come out equally wide and high
    // whichever text is longer.
    const int textWidth = std::max(defaultSize.width(), customSize.width());
    const int textHeight = std::max(defaultSize.height(), customSize.height());
    const int boxHeight = textHeight + 4 * m_nMargin + 2;

    int width = 2 * m_nMargin + kColumns * m_nBoxSize;
    int height = 2 * m_nMargin + m_nRows * m_nBoxSize;
    if (!m_strDefaultText.isEmpty()) {
        width = std::max(width, textWidth + 2 * m_nMargin);
        // Built from two inclusive corners, hence the - 1. With a text height of 13, boxHeight is
        // 23 and the box covers y 2 to 26, a height of 25; the window height then grows from 94 to
        // 123.
        m_defaultRect = QRect(QPoint(m_nMargin, m_nMargin), QPoint(width - m_nMargin - 1, 2 * m_nMargin + boxHeight - 1));
        height += 2 * m_nMargin + m_defaultRect.height();
    }
    if (!m_strCustomText.isEmpty()) {
        width = std::max(width, textWidth + 2 * m_nMargin);
        // The running height is the top of this box, so it has to be placed after the default box
        // has been counted. In the same example it starts at 123 and the window ends up 152 high.
        m_customRect = QRect(m_nMargin, height, width - 2 * m_nMargin, m_nMargin + boxHeight);
        height += 2 * m_nMargin + m_customRect.height();
    }

    QRect window(at, QSize(width, height));
    // A point on no screen gives null; the primary screen's area is used then.
    const QScreen* screen = QGuiApplication::screenAt(at);
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->geometry();
    if (window.right() > area.right())
        window.moveRight(area.right());
    if (window.left() < 0)
        window.moveLeft(0);
    // Too low for the screen, the window flips above the button instead of being pushed up over
    // it. With a height of 152 and a button 24 high, a top of 1000 becomes 824, so the last row is
    // 975, just above a button covering 976 to 999.
    if (window.bottom() > area.bottom())
        window.translate(0, -(window.height() + (m_button ? m_button->height() : 0)));
    setGeometry(window);
}

QRect CColorPopup::cellRect(int cell) const
{
    if (cell == kCustomBox)
        return m_customRect;
    if (cell == kDefaultBox)
        return m_defaultRect;
    // kNone ends here and gives a null rectangle, so changeHovered may pass it to update() without
    // a test: nothing is repainted.
    if (cell < 0 || cell >= kColours)
        return {};
    // The grid starts below the default box when there is one. Without it, cell 10 is at row 1,
    // column 2, so its corner is (2 * 18 + 2, 1 * 18 + 2) = (38, 20).
    const int shift = m_strDefaultText.isEmpty() ? 0 : m_defaultRect.height() + m_nMargin;
    return QRect((cell % kColumns) * m_nBoxSize + m_nMargin, (cell / kColumns) * m_nBoxSize + m_nMargin + shift,
        m_nBoxSize, m_nBoxSize);
}

int CColorPopup::cellAt(QPoint point) const
{
    point -= QPoint(m_nMargin, m_nMargin);
    if (!m_strCustomText.isEmpty() && m_customRect.contains(point))
        return kCustomBox;
    if (!m_strDefaultText.isEmpty() && m_defaultRect.contains(point))
        return kDefaultBox;
    if (!m_strDefaultText.isEmpty())
        point.ry() -= m_defaultRect.height();
    // Has to come before the divisions: integer division rounds towards zero, so -1 / 18 would be
    // 0 and a point in the margin would count as the first row or column.
    if (point.x() < 0 || point.y() < 0)
        return kNone;
    const int row = point.y() / m_nBoxSize, column = point.x() / m_nBoxSize;
    // The column needs its own test, since a point right of the grid in row 0 would give column 8
    // and so cell 8, the first of the next row.
    if (column >= kColumns || row * kColumns + column >= kColours)
        return kNone;
    return row * kColumns + column;
}

// Moves the highlight and sends the button a preview. For a swatch or the default box the preview
// is also stored in m_crChosen, which end sends later; the custom box previews the initial colour
// and leaves m_crChosen alone, because its colour comes from the dialog.
void CColorPopup::changeHovered(int cell)
{
    if (cell >= kColours)
        cell = kCustomBox;
    const int previous = m_nHovered;
    m_nHovered = cell;
    // Both the box left and the box entered look different now, so both are repainted.
    update(cellRect(previous));
    update(cellRect(cell));
    UI::COLORREF colour;
    if (cell == kCustomBox) {
        colour = m_crInitial;
    } else if (cell == kDefaultBox) {
        colour = m_crChosen = UI::CLR_DEFAULT;
    } else if (cell >= 0) {
        colour = m_crChosen = kTable[cell].colour;
    } else {
        return;
    }
    if (m_button)
        m_button->popupMessage(WM_COLOR_SELCHANGE, colour);
}

void CColorPopup::mouseMoveEvent(QMouseEvent* event)
{
    const int cell = cellAt(event->position().toPoint());
    // Margins do not clear the highlight: the last box stays hovered, and a release there accepts
    // it.
    if (cell != kNone && cell != m_nHovered)
        changeHovered(cell);
}

void CColorPopup::mousePressEvent(QMouseEvent* event)
{
    // A press outside reaches the pop-up first: it cancels the choice.
    if (!rect().contains(event->position().toPoint()))
        end(WM_COLOR_SELENDCANCEL);
}

void CColorPopup::mouseReleaseEvent(QMouseEvent* event)
{
    end(rect().contains(event->position().toPoint()) ? WM_COLOR_SELENDOK : WM_COLOR_SELENDCANCEL);
}

// Arrow keys walk a ring of default box, swatches and custom box, leaving out a box without text.
// The text boxes are tested first because their numbers are negative and would otherwise pass for
// "nothing hovered".
void CColorPopup::keyPressEvent(QKeyEvent* event)
{
    const bool hasDefault = !m_strDefaultText.isEmpty();
    const bool hasCustom = !m_strCustomText.isEmpty();
    const int last = kColours - 1;
    const int c = m_nHovered;
    int next;
    switch (event->key()) {
    case Qt::Key_Down:
        if (c == kDefaultBox)
            next = 0;
        else if (c == kCustomBox)
            next = hasDefault ? kDefaultBox : 0;
        else if (c < 0)
            next = 0;
        else if (c + kColumns <= last)
            next = c + kColumns;
        else
            next = hasCustom ? kCustomBox : hasDefault ? kDefaultBox : 0;
        break;
    case Qt::Key_Up:
        if (c == kDefaultBox)
            next = hasCustom ? kCustomBox : last;
        else if (c == kCustomBox)
            next = last;
        else if (c >= kColumns)
            next = c - kColumns;
        else
            next = hasDefault ? kDefaultBox : hasCustom ? kCustomBox : last;
        break;
    case Qt::Key_Right:
        if (c == kDefaultBox)
            next = 0;
        else if (c == kCustomBox)
            next = hasDefault ? kDefaultBox : 0;
        else if (c + 1 <= last)
            next = c + 1;
        else
            next = hasCustom ? kCustomBox : hasDefault ? kDefaultBox : 0;
        break;
    case Qt::Key_Left:
        if (c == kDefaultBox)
            next = hasCustom ? kCustomBox : last;
        else if (c == kCustomBox)
            next = last;
        else if (c >= 1)
            next = c - 1;
        else
            next = hasDefault ? kDefaultBox : hasCustom ? kCustomBox : last;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        end(WM_COLOR_SELENDOK);
        return;
    case Qt::Key_Escape:
        m_crChosen = m_crInitial;
        end(WM_COLOR_SELENDCANCEL);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    changeHovered(next);
}

// Settles the final colour, sends it with the message and closes. A cancel always carries the
// initial colour, which lets the button undo the previews.
void CColorPopup::end(int message)
{
    if (m_bEnded)
        return;
    // Set before anything else because close() below comes back here through closeEvent; without
    // it an accepted colour would be followed by a cancel.
    m_bEnded = true;
    if (message == WM_COLOR_SELENDCANCEL) {
        m_crChosen = m_crInitial;
    } else if (m_nHovered == kCustomBox) {
        // Accepting on the custom box only opens the dialog, which starts from the initial colour
        // and not from the last preview. Rejecting it turns the whole choice into a cancel.
        QColorDialog dialog(UI::toQColor(m_crInitial), this);
        if (plotpad::runDialog(dialog) == QDialog::Accepted) {
            m_crChosen = UI::fromQColor(dialog.selectedColor());
        } else {
            message = WM_COLOR_SELENDCANCEL;
            m_crChosen = m_crInitial;
        }
    }
    if (m_button)
        m_button->popupMessage(message, m_crChosen);
    close();
}

void CColorPopup::closeEvent(QCloseEvent* event)
{
    // Closed from outside (the application deactivated, another pop-up): a cancel.
    end(WM_COLOR_SELENDCANCEL);
    QWidget::closeEvent(event);
}

bool CColorPopup::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int cell = cellAt(help->pos());
        // Only swatches have a name to show. The cell's rectangle is passed along so that the tip
        // goes away once the pointer leaves that cell.
        if (cell >= 0)
            QToolTip::showText(help->globalPos(), tableName(cell), this, cellRect(cell));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void CColorPopup::drawCell(QPainter& p, int cell)
{
    const QRect r = cellRect(cell);
    const bool hovered = cell == m_nHovered, chosen = cell == m_nChosen;
    // Hovering wins over chosen: a box that is both gets the plain face and the raised edge.
    p.fillRect(r, chosen && !hovered ? sys(UI::gdi::COLOR_3DHIGHLIGHT) : sys(UI::gdi::COLOR_3DFACE));
    // Raised when hovered, sunken when chosen.
    if (hovered || chosen)
        drawEdge(p, r, hovered);
    // Leaves 3 pixels on each side for the edge and a gap, so an 18 pixel cell shows a 12 pixel
    // swatch.
    const QRect swatch = r.adjusted(m_nMargin + 1, m_nMargin + 1, -(m_nMargin + 1), -(m_nMargin + 1));
    p.fillRect(swatch, UI::toQColor(kTable[cell].colour));
    p.setPen(sys(UI::gdi::COLOR_3DSHADOW));
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect reaches one pixel beyond the rectangle's size, so it is shrunk
    // by one to keep the frame on the swatch.
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void CColorPopup::drawTextBox(QPainter& p, int cell)
{
    QRect r = cellRect(cell);
    p.fillRect(r, sys(UI::gdi::COLOR_3DFACE));
    // A dark line with a light one below it forms a groove between the grid and the custom box.
    // The top then moves down 4 pixels, so that background, edge and centred text all stay below
    // the groove.
    if (cell == kCustomBox) {
        const int inset = 2 * m_nMargin;
        p.setPen(sys(UI::gdi::COLOR_3DSHADOW));
        p.drawLine(r.left() + inset, r.top(), r.right() - inset, r.top());
        p.setPen(sys(UI::gdi::COLOR_3DHIGHLIGHT));
        p.drawLine(r.left() + inset, r.top() + 1, r.right() - inset, r.top() + 1);
        r.setTop(r.top() + 2 * m_nMargin);
    }
    const bool hovered = cell == m_nHovered, chosen = cell == m_nChosen;
    const QRect inner = r.adjusted(1, 1, -1, -1);
    p.fillRect(inner, chosen && !hovered ? sys(UI::gdi::COLOR_3DLIGHT) : sys(UI::gdi::COLOR_3DFACE));
    if (cell == kDefaultBox) {
        p.setPen(sys(UI::gdi::COLOR_3DSHADOW));
        p.drawRect(r.adjusted(2 * m_nMargin, 2 * m_nMargin, -2 * m_nMargin - 1, -2 * m_nMargin - 1));
    }
    if (hovered || chosen)
        drawEdge(p, inner, hovered);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, cell == kCustomBox ? m_strCustomText : m_strDefaultText);
}

void CColorPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background goes first, since the boxes cover only part of the window and the gaps
    // between them need the face colour too.
    p.fillRect(rect(), sys(UI::gdi::COLOR_3DFACE));
    if (!m_strDefaultText.isEmpty())
        drawTextBox(p, kDefaultBox);
    for (int i = 0; i < kColours; ++i)
        drawCell(p, i);
    if (!m_strCustomText.isEmpty())
        drawTextBox(p, kCustomBox);
    drawEdge(p, rect().adjusted(0, 0, -1, -1), true);
}
