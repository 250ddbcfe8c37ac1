#pragma once

#include "corestone/CorestoneExport.h"
#include "include/IPrintTblContent.h"

#include <QRect>
#include <memory>
#include <vector>

namespace UI {
class CAutoFont;
}

namespace report {

class CPrintCanvas;
class CReportPrint;

// The columns of the table being printed, with the font of their heads. Rectangles are GDI
// rectangles in 0.01 mm with y up: top above bottom.
class CORESTONE_EXPORT CReportTblCols {
public:
    CReportTblCols();
    ~CReportTblCols();
    CReportTblCols(const CReportTblCols&) = delete;
    CReportTblCols& operator=(const CReportTblCols&) = delete;

    // Refills the list from the content; true for more than one column.
    bool Init(IPrintTblContent* content);
    // The column's share of the table width, rounded; 0 for a column that is not there.
    int GetWidth(int tableWidth, int column) const;
    // The heads in the top row of the table, each centred in its cell.
    void DrawColHeads(const QRect& table, CReportPrint* printer, CPrintCanvas* dc);
    // A text with the alignment of the column.
    void PrintOneContent(const QRect& cell, const QString& text, CReportPrint* printer, int column);

    static int double2int(double x);

    std::vector<TblCol> m_cols;

private:
    void DrawColHead(const TblCol& col);
    void DrawCellRightSideLine(const QRect& cell);

    std::unique_ptr<UI::CAutoFont> m_headFont;
    QRect m_table;
    QRect m_cell;
    CReportPrint* m_printer = nullptr;
    CPrintCanvas* m_dc = nullptr;
};

} // namespace report
