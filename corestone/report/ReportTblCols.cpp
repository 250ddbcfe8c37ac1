/*
 * Draws the column heads of a printed table and places cell texts, working from a column list that
 * the content fills in. While that list is empty, widths are 0 and nothing is drawn, so Init comes
 * first. Texts go through the report printer, separator lines straight to the canvas.
 */
#include "corestone/report/ReportTblCols.h"

#include "corestone/UI/gdi/AutoFont.h"
#include "platform/gdi/GdiPaint.h"
#include "corestone/report/PrintCanvas.h"
#include "corestone/report/ReportPrint.h"

#include <cmath>

namespace report {

CReportTblCols::CReportTblCols()
    : m_headFont(std::make_unique<UI::CAutoFont>())
{
    m_headFont->SetHeight(350);
    m_headFont->SetFaceName(QStringLiteral("黑体"));
}

CReportTblCols::~CReportTblCols() = default;

bool CReportTblCols::Init(IPrintTblContent* content)
{
    m_cols.clear();
    if (content)
        content->GetCols(this);
    return m_cols.size() > 1;
}

// Halves go up, for negative values too: 2.5 gives 3, -2.5 gives -2.
int CReportTblCols::double2int(double x) { return static_cast<int>(std::floor(x + 0.5)); }

int CReportTblCols::GetWidth(int tableWidth, int column) const
{
    if (column < 0 || column >= static_cast<int>(m_cols.size()))
        return 0;
    return double2int(tableWidth * m_cols[static_cast<size_t>(column)].width);
}

void CReportTblCols::DrawColHeads(const QRect& table, CReportPrint* printer, CPrintCanvas* dc)
{
    m_table = table;
    m_printer = printer;
    m_dc = dc;
    dc->SelectFont(*m_headFont);
    // Starts with no width at the table's left edge; DrawColHead then moves it along column by
    // column.
    m_cell = UI::gdi::makeRect(table.left(), table.top(), table.left(), table.top() - CReportPrint::GetRowHeight());
    for (const TblCol& col : m_cols)
        DrawColHead(col);
}

void CReportTblCols::DrawColHead(const TblCol& col)
{
    // Each width is rounded by itself, so the sum can miss the table's edge: three columns of
    // 0.333 across 100 end at 99.
    m_cell.setRight(m_cell.right() + double2int((m_table.right() - m_table.left()) * col.width));
    m_printer->PrintOneContent(m_cell, col.caption, TblCol::AlignCenter);
    DrawCellRightSideLine(m_cell);
    m_cell.setLeft(m_cell.right());
}

void CReportTblCols::DrawCellRightSideLine(const QRect& cell)
{
    // A column that reaches the table's right edge gets no separator.
    if (cell.right() < m_table.right())
        m_dc->Line(cell.right(), cell.top(), cell.right(), cell.bottom());
}

void CReportTblCols::PrintOneContent(const QRect& cell, const QString& text, CReportPrint* printer, int column)
{
    if (column < 0 || column >= static_cast<int>(m_cols.size()))
        return;
    printer->PrintOneContent(cell, text, m_cols[static_cast<size_t>(column)].alignment);
}

} // namespace report
