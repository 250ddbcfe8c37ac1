/*
 * Lays out and draws a table report page by page on a canvas whose y axis points up, so positions
 * down the page are negative. BeforePrint attaches content, print info and canvas, CalPageCount
 * turns the page height into rows per page and a page count, and OnPrint draws one page from the
 * top down. The drawing steps pass their results on through members: the header line places the
 * title and the table, the table rectangle places the cells, and the columns give the cell widths.
 * Cell texts come as one flat list, row after row.
 */
#include "corestone/report/ReportPrint.h"

#include "corestone/UI/dialogs/ResourceHandleGuard.h"
#include "corestone/UI/gdi/AutoFont.h"
#include "platform/gdi/GdiPaint.h"
#include "corestone/grid/GridCtrl.h"
#include "corestone/report/DlgHeadFoot.h"
#include "corestone/report/PrintCanvas.h"
#include "corestone/report/PrintJobState.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// These distances are in hundredths of a millimetre: 500 is 5 mm.
constexpr int HeaderFooterIndent = 500;
constexpr int TableIndent = 1000;
constexpr int TitleToTable = 1500;
constexpr int TextIndent = 50;
// A print dialog keeps its page numbers in 16 bits.
constexpr double MaxPageCount = 0xFFFF;

std::unique_ptr<UI::CAutoFont> makeFont(long height, const QString& face, bool italic = false)
{
    auto font = std::make_unique<UI::CAutoFont>();
    font->SetHeight(height);
    font->SetFaceName(face);
    if (italic)
        font->SetItalic(true);
    return font;
}

// Rounds downwards also below zero, where y positions lie: -2.5 becomes -3, while a plain cast
// would give -2.
int floorInt(double x) { return static_cast<int>(std::floor(x)); }

} // namespace

CReportPrint::CReportPrint()
    : m_titleFont(makeFont(800, QStringLiteral("黑体")))
    , m_headFootFont(makeFont(350, QStringLiteral("新宋体"), true))
    , m_contentFont(makeFont(350, QStringLiteral("新宋体")))
{
}

CReportPrint::~CReportPrint() = default;

CReportPrint* CReportPrint::GetObj()
{
    // Never destroyed: its fonts must not outlive the application object at exit.
    static CReportPrint* printer = new CReportPrint;
    return printer;
}

// May be called many times in one job, also with a null canvas to detach the last one. It leaves
// the rows per page alone, so they must come from CalPageCount or SetRowsPerPage.
void CReportPrint::BeforePrint(IPrintTblContent* content, const QString& projectPath, UI::grid::CPrintInfo* info, CPrintCanvas* dc)
{
    m_content = content;
    m_dc = dc;
    CPrintJobState::SetPrintInfo(info);
    CPrintJobState::SetFilePath(projectPath);
}

// The canvas gives its height in millimetres, hence the 100. A height of 297 leaves 29700 - 2600 -
// 1500 = 25600; without a canvas the result is negative, and so is the row count.
int CReportPrint::GetTblHeight() const { return (m_dc ? m_dc->GetVertSize() : 0) * 100 - 2600 - TitleToTable; }

// The factor is one divided by the row height of 800, so the two must change together. For a table
// height of 25600, 25520 / 800 = 31.9 gives 31 rows, column heads and total row included.
int CReportPrint::GetRowCount() const { return floorInt((GetTblHeight() - 80) * 0.00125); }

int CReportPrint::GetPrintTotalRowCount() const { return m_content ? m_content->GetTotalRowCount() : 0; }

// Needs BeforePrint with a canvas first, as the height comes from it. With 31 grid rows, one total
// row and one head row, 29 are left for data, and 60 data rows make 3 pages. An empty report still
// counts as one page.
void CReportPrint::CalPageCount()
{
    m_rowsPerPage = GetRowCount() - GetPrintTotalRowCount() - GetPrintFixedRowCount();
    const int rows = m_content ? m_content->GetRowCount() : 0;
    // A page that holds no row still prints its frame: one page.
    double pages = 1;
    if (m_rowsPerPage > 0)
        pages = std::clamp(std::ceil(static_cast<double>(rows) / m_rowsPerPage), 1.0, MaxPageCount);
    if (UI::grid::CPrintInfo* info = CPrintJobState::PrintInfo())
        info->SetMaxPage(static_cast<int>(pages));
}

void CReportPrint::OnPrepareDC()
{
    if (m_dc && m_dc->IsPrinting())
        m_dc->SetMapMode(MM_HIMETRIC);
}

// The order matters: PrintPageHeader sets the header line that the title and the grid hang from,
// PrintHorLines sets the table rectangle, and PrintColHead fills the columns whose widths
// PrintTableContent uses. Does nothing unless canvas, print info and content are all set.
void CReportPrint::OnPrint()
{
    const UI::grid::CPrintInfo* info = CPrintJobState::PrintInfo();
    if (!m_dc || !info || !m_content)
        return;
    m_dc->SetMapMode(MM_HIMETRIC);
    const QRect draw = info->m_rectDraw;
    PrintPageHeader(draw);
    PrintTableHeader(draw);
    PrintHorLines(draw);
    PrintColHead();
    PrintTableContent(info->m_nCurPage);
}

// Drops only the print info and the canvas; content, file path and rows per page keep their values
// until they are set again.
void CReportPrint::AfterPrint()
{
    CPrintJobState::SetPrintInfo(nullptr);
    m_dc = nullptr;
}

void CReportPrint::Load(CReportSettingFile* file)
{
    m_head.Load(file);
    m_foot.Load(file);
}

void CReportPrint::Save(CReportSettingFile* file)
{
    m_head.Save(file);
    m_foot.Save(file);
}

bool CReportPrint::PageHeadFootSetting()
{
    CResourceHandleGuard guard;
    CDlgHeadFoot dialog(&m_head, &m_foot, nullptr);
    return dialog.exec() == QDialog::Accepted;
}

void CReportPrint::PrintPageHeader(const QRect& draw)
{
    m_dc->SelectFont(*m_headFootFont);
    const int left = draw.left() + HeaderFooterIndent;
    const int right = draw.right() - HeaderFooterIndent;
    // The bottom of the drawing rectangle is negative with y up, so its absolute value is the
    // height.
    const int pageHeight = std::abs(draw.bottom());
    m_head.Draw(m_dc, left, right, pageHeight);
    m_foot.Draw(m_dc, left, right, pageHeight);
    const int lineY = m_head.LineY(pageHeight);
    m_rcHeaderLine = UI::gdi::makeRect(HeaderFooterIndent, lineY, draw.right() - HeaderFooterIndent, lineY);
}

void CReportPrint::PrintTableHeader(const QRect& draw)
{
    m_dc->SelectFont(*m_titleFont);
    const QString title = m_content->GetTitle();
    const QSize extent = m_dc->GetTextExtent(title);
    // Adding 0.5 before rounding down gives the nearest whole unit.
    const int x = floorInt((draw.right() - draw.left()) * 0.5 - extent.width() * 0.5 + 0.5);
    // The middle of the title halfway between the header line and the table.
    const int y = floorInt(m_rcHeaderLine.top() - TitleToTable / 2 + extent.height() * 0.5 + 0.5);
    m_dc->TextOut(x, y, title);
}

void CReportPrint::PrintHorLines(const QRect& draw)
{
    const int top = m_rcHeaderLine.top() - TitleToTable;
    m_rcTable = UI::gdi::makeRect(TableIndent, top, draw.right() - TableIndent, top);
    const int lines = GetRowCount();
    m_lowestLineY = top;
    // One line more than there are rows, to close the last one: 31 rows take 32 lines. A negative
    // count draws none, and the side edges are then left out too.
    for (int k = 0; k <= lines; ++k) {
        m_lowestLineY = top - GetRowHeight() * k;
        m_dc->Line(m_rcTable.left(), m_lowestLineY, m_rcTable.right(), m_lowestLineY);
    }
    if (lines < 0)
        return;
    m_dc->Line(m_rcTable.left(), top, m_rcTable.left(), m_lowestLineY);
    m_dc->Line(m_rcTable.right(), top, m_rcTable.right(), m_lowestLineY);
}

void CReportPrint::PrintColHead()
{
    if (m_cols.Init(m_content))
        m_cols.DrawColHeads(m_rcTable, this, m_dc);
}

void CReportPrint::PrintTableContent(int page)
{
    m_dc->SelectFont(*m_contentFont);
    // Negative when the page is too low even for the head and total rows; no data rows are printed
    // then.
    const int perPage = std::max(0, m_rowsPerPage);
    m_pageTexts.clear();
    m_totalTexts.clear();
    // Pages count from 1: page 2 at 29 rows per page asks for 29 to 58.
    m_content->GetRows(perPage * (page - 1), perPage * page, &m_pageTexts, &m_totalTexts);
    m_colCount = std::max(0, m_content->GetColCount());
    if (m_pageTexts.empty())
        m_pageTexts.assign(static_cast<size_t>(m_colCount), QStringLiteral(" "));
    m_printing = &m_pageTexts;
    const int top = m_rcTable.top() - GetRowHeight() * GetPrintFixedRowCount();
    m_rcCell = UI::gdi::makeRect(m_rcTable.left(), top, m_rcTable.left(), top);
    // Runs through all rows of the page even when the texts end sooner. textAt gives empty strings
    // there, so the column lines still reach down through the blank rows.
    for (int i = 0; i < perPage; ++i) {
        m_rcCell.setBottom(m_rcCell.top() - GetRowHeight());
        m_rcCell.setLeft(m_rcTable.left());
        m_rcCell.setRight(m_rcTable.left());
        // A row starts at a multiple of the content's column count, even if fewer columns are
        // printed: with 6 columns of content and 4 described, the second row prints texts 6 to 9.
        PrintOneRow(static_cast<unsigned>(i) * static_cast<unsigned>(m_colCount));
        m_rcCell.setTop(m_rcCell.bottom());
    }
    if (GetPrintTotalRowCount() > 0)
        PrintTotalRow();
}

void CReportPrint::PrintTotalRow()
{
    m_printing = &m_totalTexts;
    // The cell was left flat at the bottom of the last data row, so lowering its bottom by one row
    // puts the total row directly beneath.
    m_rcCell.setBottom(m_rcCell.bottom() - GetRowHeight());
    m_rcCell.setLeft(m_rcTable.left());
    m_rcCell.setRight(m_rcTable.left());
    PrintOneRow(0);
    m_rcCell.setTop(m_rcCell.bottom());
}

int CReportPrint::printedColumnCount() const
{
    // Cells without a described column have no width to print in; they are left out.
    return std::min(m_colCount, static_cast<int>(m_cols.m_cols.size()));
}

QString CReportPrint::textAt(size_t index) const
{
    if (!m_printing || index >= m_printing->size())
        return QString();
    return (*m_printing)[index];
}

// The width an empty cell gives to the text before it, or 0 if it has a text of its own and so
// ends the span.
int CReportPrint::GetLendWidth(size_t index, int column) const
{
    if (!textAt(index).isEmpty())
        return 0;
    return m_cols.GetWidth(m_rcTable.right() - m_rcTable.left(), column);
}

// Widens the cell over following empty columns before drawing. With widths 2000, 3000, 1000 and
// texts "A", "", "B", "A" gets 5000 and no line is drawn after the first column. An empty cell
// with no text before it keeps its own box.
void CReportPrint::PrintOneRow(unsigned index)
{
    size_t n = index;
    const int tableWidth = m_rcTable.right() - m_rcTable.left();
    const int columns = printedColumnCount();
    for (int c = 0; c < columns; ++c) {
        const QString text = textAt(n);
        m_rcCell.setRight(m_rcCell.right() + m_cols.GetWidth(tableWidth, c));
        ++n;
        if (!text.isEmpty()) {
            // The text spans the empty cells that follow it.
            const int first = c;
            while (c + 1 < columns) {
                const int lent = GetLendWidth(n, c + 1);
                if (lent <= 0)
                    break;
                m_rcCell.setRight(m_rcCell.right() + lent);
                // The text index and the column move together, so the outer loop goes on after the
                // cells taken over.
                ++n;
                ++c;
            }
            // The alignment is that of the column where the text begins, not of the last one it
            // covers.
            PrintOneContent(m_rcCell, text, m_cols.m_cols[static_cast<size_t>(first)].alignment);
        }
        DrawCellRightSideLine(m_rcCell);
        m_rcCell.setLeft(m_rcCell.right());
    }
}

void CReportPrint::DrawCellRightSideLine(const QRect& cell)
{
    // The table's own edge is drawn with the ruled lines.
    if (cell.right() < m_rcTable.right())
        m_dc->Line(cell.right(), cell.top(), cell.right(), cell.bottom());
}

// The width a text must stay below to fit: a cell of 2000 gives 1950, and a text of exactly 1950
// already wraps.
int CReportPrint::GetCurInvalidWidth(const QRect& cell) { return cell.right() - cell.left() - TextIndent; }

void CReportPrint::PrintOneContent(const QRect& cell, const QString& text, int alignment)
{
    if (text.isEmpty() || !m_dc)
        return;
    const QSize extent = m_dc->GetTextExtent(text);
    if (extent.width() < GetCurInvalidWidth(cell))
        Print1RowContent(cell, text, alignment, extent);
    else
        Print2RowContent(cell, text, alignment, extent);
}

void CReportPrint::Print1RowContent(const QRect& cell, const QString& text, int alignment, QSize extent)
{
    // The upper edge of the centred text: a cell from -2000 down to -2800 and a height of 350 give
    // -2225, leaving 225 above and below.
    const int y = floorInt((cell.bottom() + cell.top() + extent.height() + 1) * 0.5);
    if (alignment == TblCol::AlignCenter) {
        m_dc->TextOut(floorInt((cell.right() + cell.left() - extent.width() + 1) * 0.5), y, text);
    } else if (alignment == TblCol::AlignLeft) {
        m_dc->TextOut(cell.left() + TextIndent, y, text);
    } else {
        // With right alignment x means the text's right edge. The canvas keeps this setting, so it
        // is put back for the drawing that follows.
        m_dc->SetTextAlign(TA_RIGHT);
        m_dc->TextOut(cell.right() - TextIndent, y, text);
        m_dc->SetTextAlign(TA_LEFT);
    }
}

// Breaks at any character, not between words, by measuring the line after each one added. If four
// characters fit, "ABCDEFGH" fills two lines exactly, while "ABCDEFGHIJ" leaves a third, which is
// never printed but turns the second into "EF...".
void CReportPrint::Print2RowContent(const QRect& cell, const QString& text, int alignment, QSize extent)
{
    const int limit = GetCurInvalidWidth(cell);
    QStringList lines;
    QString line;
    bool cutShort = false;
    for (qsizetype i = 0; i < text.size();) {
        line += text[i];
        if (m_dc->GetTextExtent(line).width() < limit) {
            ++i;
            continue;
        }
        // The character does not fit: close the line and try it again on the next one.
        line.chop(1);
        if (i == 0) {
            cutShort = true;
            break;
        }
        lines << line;
        line.clear();
        // A third line is enough to know that the text must be shortened. The limit also ends the
        // loop when a later character is too wide for any line, since i then stops advancing.
        if (lines.size() == 3) {
            cutShort = true;
            break;
        }
    }
    if (!cutShort && !line.isEmpty())
        lines << line;

    // Reached when not even the first character fits, so that no line was built; the text then
    // goes out unbroken.
    if (lines.size() <= 1) {
        Print1RowContent(cell, text, alignment, extent);
        return;
    }
    QString second = lines[1];
    if (lines.size() > 2) {
        second.chop(std::min<qsizetype>(2, second.size()));
        second += QStringLiteral("...");
    }
    // Wrapped text starts at the left whatever the column's alignment. The lines hang from the
    // cell's top and its middle: -2000 and -2400 for a cell from -2000 to -2800.
    m_dc->TextOut(cell.left() + TextIndent, cell.top(), lines[0]);
    m_dc->TextOut(cell.left() + TextIndent, cell.top() - static_cast<int>((cell.top() - cell.bottom()) * 0.5), second);
}

} // namespace report
