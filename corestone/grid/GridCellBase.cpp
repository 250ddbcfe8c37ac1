/*
 * Paints, measures and prints a cell through its virtual getters, so a derived cell changes the
 * outcome by overriding them. The fixed-row and fixed-column states select the default cell, whose
 * colours replace those left at CLR_DEFAULT. Draw works in layers that hand on one shrinking
 * rectangle: background and focus frame, edges of fixed cells, image, sort arrow, then text.
 * GetTextExtent measures text with its margins, and GetCellExtent adds the image to that.
 */
#include "corestone/grid/GridCellBase.h"

#include "platform/gdi/GdiPaint.h"
#include "corestone/UI/gdi/ImageList.h"
#include "corestone/grid/GridCtrl.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace UI::grid {

using namespace UI::gdi;

CGridCellBase::~CGridCellBase() = default;

CGridCellBase* CGridCellBase::GetDefaultCell() const
{
    CGridCtrl* grid = GetGrid();
    // A cell that belongs to no grid has no default cell, so callers must be ready for null.
    return grid ? grid->GetDefaultCell(IsFixedRow(), IsFixedCol()) : nullptr;
}

CGridCellBase& CGridCellBase::operator=(const CGridCellBase& other)
{
    if (this == &other)
        return *this;
    SetGrid(other.GetGrid());
    SetText(other.GetText());
    SetImage(other.GetImage());
    SetData(other.GetData());
    SetState(other.GetState());
    SetFormat(other.GetFormat());
    SetTextClr(other.GetTextClr());
    SetBackClr(other.GetBackClr());
    // An inherited font is passed on as null, so the target keeps following its own default cell
    // instead of getting a fixed copy.
    SetFont(other.IsDefaultFont() ? nullptr : other.GetFont());
    SetMargin(other.GetMargin());
    return *this;
}

namespace {

bool isPrinting(QPainter* p) { return p->device() && p->device()->devType() == QInternal::Printer; }

// Leaves *size untouched when it returns false, which covers a missing grid or image list, a
// negative index (no image) and an index the list does not know.
bool imageSize(CGridCtrl* grid, int image, QSize* size)
{
    if (!grid || image < 0 || !grid->GetImageList())
        return false;
    QRect r;
    if (!grid->GetImageList()->GetImageRect(image, &r))
        return false;
    *size = r.size();
    return true;
}

} // namespace

bool CGridCellBase::Draw(QPainter* pDC, int row, int col, QRect rect, bool eraseBkgnd)
{
    CGridCtrl* grid = GetGrid();
    // QRect::right() is left + width - 1, so a cell one pixel wide is refused too: left 5 and
    // width 1 give a difference of 0.
    if (!grid || !pDC || rect.right() - rect.left() <= 0 || rect.bottom() - rect.top() <= 0)
        return false;
    CGridCellBase* def = GetDefaultCell();
    if (!def)
        return false;
    // Every early return lies above this line, so save and restore stay paired.
    pDC->save();

    COLORREF textClr = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
    COLORREF backClr = def->GetBackClr();
    if (GetBackClr() != CLR_DEFAULT) {
        backClr = GetBackClr();
        // An own background is painted even when the caller asked for no erasing; otherwise the
        // colour would not show.
        eraseBkgnd = true;
    }

    const bool focusLike = IsFocused() || IsDropHighlighted();
    if (!focusLike) {
        // A GDI fill stops short of the right and bottom edges, so the rectangle grows by one to
        // take in the cell's last pixel column and row.
        QRect widened = rect.adjusted(0, 0, 1, 1);
        if (IsSelected()) {
            fillRect(*pDC, widened, sysColor(COLOR_HIGHLIGHT));
            textClr = sysColor(COLOR_HIGHLIGHTTEXT);
        } else if (eraseBkgnd) {
            fillRect(*pDC, widened, backClr);
        }
    } else {
        if (IsSelected()) {
            backClr = sysColor(COLOR_HIGHLIGHT);
            textClr = sysColor(COLOR_HIGHLIGHTTEXT);
            eraseBkgnd = true;
        }
        rect.adjust(0, 0, 1, 1);
        // While the grid lacks the keyboard focus, the focused cell turns grey in place of its own
        // or the highlight colour.
        if (eraseBkgnd)
            fillRect(*pDC, rect, grid->hasFocus() ? backClr : RGB(128, 128, 128));
        // With grid lines the rectangle shrinks before the frame is drawn, keeping the frame off
        // the line; without them it shrinks afterwards. Either way it leaves this branch at the
        // size it came in with.
        const bool lines = grid->GetGridLines() != GVL_NONE;
        if (lines)
            rect.adjust(0, 0, -1, -1);
        if (grid->GetFrameFocusCell())
            frameRect(*pDC, rect, textClr);
        if (!lines)
            rect.adjust(0, 0, -1, -1);
    }
    pDC->setPen(toQColor(textClr));

    if (IsFixed() && grid->GetGridLines() != GVL_NONE) {
        const CCellID focus = grid->GetFocusCell();
        // Fixed cells in the focus cell's row or column look sunken; the others get a light top
        // left and a dark bottom right, which makes them look raised.
        if (grid->GetTrackFocusCell() && grid->IsValid(focus) && (focus.row == row || focus.col == col)) {
            drawEdgeSunkenInner(*pDC, rect.adjusted(0, 0, 1, 1));
        } else {
            polyline(*pDC, {QPoint(rect.right(), rect.top()), rect.topLeft(), QPoint(rect.left(), rect.bottom())},
                sysColor(COLOR_3DHIGHLIGHT));
            polyline(*pDC, {QPoint(rect.right(), rect.top()), rect.bottomRight(), QPoint(rect.left(), rect.bottom())},
                sysColor(COLOR_3DDKSHADOW));
        }
        rect.adjust(1, 1, -1, -1);
    }

    // On a printer the painter keeps the font its caller set; PrintCell, by contrast, selects the
    // cell's font itself.
    if (!isPrinting(pDC))
        if (const QFont* font = GetFontObject())
            pDC->setFont(*font);

    const int margin = static_cast<int>(GetMargin());
    rect.adjust(margin, margin, -margin, -margin);
    // From here right and bottom are exclusive edges. A cell from 0 to 99 with margin 4 becomes 4
    // to 95 and then gets the edge 96, so an image 92 wide still fits.
    rect.adjust(0, 0, 1, 1);

    QSize img;
    // An image that does not fit whole is left out, not clipped.
    if (imageSize(grid, GetImage(), &img) && rect.left() + img.width() <= rect.right()
        && rect.top() + img.height() <= rect.bottom())
        grid->GetImageList()->Draw(pDC, GetImage(), rect.topLeft());

    if (row == 0 && col == grid->GetSortColumn()) {
        const QFontMetrics fm(pDC->font());
        // The arrow is a little smaller than the font and must stay within the cell: a font height
        // of 20 gives 16, but with only 12 pixels of room it becomes 8.
        int size = fm.height() - 4;
        if (size >= rect.bottom() - rect.top())
            size = rect.bottom() - rect.top() - 4;
        const LOGFONTW* lf = GetFont();
        // lfEscapement counts tenths of a degree, so 900 is text turned by 90 degrees; its arrow
        // is centred across the cell instead of standing at the right.
        const bool vertical = lf && lf->lfEscapement == 900;
        if (rect.left() + size < rect.right()) {
            const int y = rect.bottom() - size - 2;
            const int x = vertical ? (rect.right() - size + rect.left()) / 2 : rect.right() - size;
            const int half = size / 2;
            // Ascending order points up, descending down. Each triangle is drawn first in the
            // light colour one pixel right and down, then in the shadow colour on top, for an
            // embossed look.
            if (grid->GetSortAscending()) {
                polyline(*pDC,
                    {QPoint(x + 1, y + size + 1), QPoint(x + half + 1, y + 1), QPoint(x + size + 1, y + size + 1),
                        QPoint(x + 1, y + size + 1)},
                    sysColor(COLOR_3DHIGHLIGHT));
                polyline(*pDC, {QPoint(x, y + size), QPoint(x + half, y), QPoint(x + size, y + size), QPoint(x, y + size)},
                    sysColor(COLOR_3DSHADOW));
            } else {
                polyline(*pDC,
                    {QPoint(x + 1, y + 1), QPoint(x + half + 1, y + size + 1), QPoint(x + size + 1, y + 1), QPoint(x + 1, y + 1)},
                    sysColor(COLOR_3DHIGHLIGHT));
                polyline(*pDC, {QPoint(x, y), QPoint(x + half, y + size), QPoint(x + size, y), QPoint(x, y)},
                    sysColor(COLOR_3DSHADOW));
            }
            // Keeps horizontal text from running under the arrow.
            if (!vertical)
                rect.setRight(rect.right() - size);
        }
    }

    GetTextRect(&rect);
    rect.adjust(0, 0, 1, 1);
    pDC->setPen(toQColor(textClr));
    // DT_NOPREFIX makes an ampersand appear as such instead of underlining the next character.
    drawText(*pDC, rect, GetText(), GetFormat() | DT_NOPREFIX);

    pDC->restore();
    return true;
}

bool CGridCellBase::GetTextRect(QRect* rect)
{
    QSize img;
    // Text starts one pixel and one margin after the image: a 16 pixel image with margin 4 moves
    // the left edge by 21. Without an image the rectangle is unchanged.
    if (rect && imageSize(GetGrid(), GetImage(), &img))
        rect->setLeft(rect->left() + img.width() + 1 + static_cast<int>(GetMargin()));
    return true;
}

QSize CGridCellBase::GetTextExtent(const QString& text, QPainter* pDC)
{
    CGridCellBase* def = GetDefaultCell();
    if (text.isNull()) {
        // Only a CGridDefaultCell carries a default size; with no grid, or another kind of default
        // cell, a null text measures 0 by 0.
        auto* defCell = dynamic_cast<CGridDefaultCell*>(def);
        return defCell ? QSize(defCell->GetWidth(), defCell->GetHeight()) : QSize(0, 0);
    }
    const QFont* fontObject = GetFontObject();
    const QFont font = fontObject ? *fontObject : (pDC ? pDC->font() : QApplication::font());
    const QFontMetrics fm(font);
    const DWORD format = GetFormat();
    QSize size;
    // The wrap width is the widest of the text's own lines plus one, so no line should need a
    // break beyond its newlines.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        int widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        size = calcWrappedSize(font, text, widest + 1);
    } else {
        size = QSize(fm.horizontalAdvance(text), fm.height());
    }
    const int margin = static_cast<int>(GetMargin());
    size += QSize(2 * margin, 2 * margin);
    const LOGFONTW* lf = GetFont();
    // Text turned a quarter either way swaps its sides and gets extra length: 80 by 20 with margin
    // 4 becomes 20 by 96.
    if (lf && (lf->lfEscapement == 900 || lf->lfEscapement == -900))
        size = QSize(size.height(), size.width() + 4 * margin);
    return size;
}

QSize CGridCellBase::GetCellExtent(QPainter* pDC)
{
    const QSize text = GetTextExtent(GetText(), pDC);
    const int margin = static_cast<int>(GetMargin());
    QSize image(0, 0);
    QSize img;
    if (imageSize(GetGrid(), GetImage(), &img)) {
        // The text width already holds two margins, so only a larger one means there is text to
        // set apart from the image. With margin 4, an image 16 wide and a text extent of 48 give
        // 16 + 4 + 48 + 1 = 69, or 70 in a fixed cell.
        image.setWidth(img.width() + (text.width() > 2 * margin ? margin : 0));
        image.setHeight(img.height() + 2 * margin);
    }
    QSize size(text.width() + image.width() + 1, std::max(text.height(), image.height()) + 1);
    if (IsFixed())
        size += QSize(1, 1);
    return size;
}

bool CGridCellBase::PrintCell(QPainter* pDC, int row, int col, QRect rect)
{
    CGridCtrl* grid = GetGrid();
    if (!grid || !pDC || rect.right() - rect.left() <= 0 || rect.bottom() - rect.top() <= 0)
        return false;
    CGridCellBase* def = GetDefaultCell();
    pDC->save();
    COLORREF textClr = RGB(0, 0, 0);
    // Unlike Draw, printing goes on without a default cell; it then uses black text and no fill,
    // as it does when shading is off.
    if (grid->GetShadedPrintOut() && def) {
        bool hasBack = true;
        COLORREF backClr = GetBackClr();
        if (IsFixed()) {
            if (backClr == CLR_DEFAULT)
                backClr = def->GetBackClr();
        } else if (backClr == CLR_DEFAULT || backClr == def->GetBackClr()) {
            // An ordinary cell with the default background is not filled, so the paper shows;
            // fixed cells are filled even then.
            hasBack = false;
        }
        textClr = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
        auto* printer = dynamic_cast<QPrinter*>(pDC->device());
        const bool twoColours = printer && printer->colorMode() == QPrinter::GrayScale;
        if (twoColours && !hasBack)
            textClr = CGridCtrl::TwoColourPrintText(textClr);
        else if (hasBack)
            fillRect(*pDC, rect.adjusted(0, 0, 1, 1), backClr);
    }
    pDC->setPen(toQColor(textClr));
    if (const QFont* font = GetFontObject())
        pDC->setFont(*font);
    if (grid->GetGridLines() != GVL_NONE && IsFixed()) {
        polyline(*pDC, {QPoint(rect.right(), rect.top()), rect.topLeft(), QPoint(rect.left(), rect.bottom())},
            sysColor(COLOR_3DHIGHLIGHT));
        polyline(*pDC, {QPoint(rect.right(), rect.top()), rect.bottomRight(), QPoint(rect.left(), rect.bottom())},
            sysColor(COLOR_3DDKSHADOW));
        rect.adjust(1, 1, -1, -1);
    }
    const int margin = static_cast<int>(GetMargin());
    // Margins apply only at the sides here, which leaves the text the full height.
    rect.adjust(margin, 0, -margin, 0);
    QSize img;
    if (imageSize(grid, GetImage(), &img)) {
        grid->GetImageList()->Draw(pDC, GetImage(), rect.topLeft());
        rect.setLeft(rect.left() + img.width() + 1 + margin);
    }
    pDC->setPen(toQColor(textClr));
    drawText(*pDC, rect, GetText(), GetFormat() | DT_NOPREFIX);
    pDC->restore();
    return true;
}

bool CGridCellBase::OnSetCursor()
{
    // In a Qt scroll area the mouse is over the viewport, so the cursor is set there.
    if (CGridCtrl* grid = GetGrid())
        grid->viewport()->setCursor(Qt::ArrowCursor);
    return true;
}

} // namespace UI::grid
