#pragma once

#include <QString>
#include <vector>

namespace report {

class CReportTblCols;

// One column of a printed table.
struct TblCol {
    QString caption; // the column head, printed centred
    double width = 0.0; // share of the table width; the shares of a table add up to about 1
    int alignment = 0; // of the cells: 0 left, 6 centred, any other value right

    static constexpr int AlignLeft = 0;
    static constexpr int AlignRight = 2;
    static constexpr int AlignCenter = 6;
};

// A table that the report printer prints. The printer never creates or deletes one; it asks
// for the title, the columns and the texts of one page at a time.
class IPrintTblContent {
public:
    virtual ~IPrintTblContent() = default;

    // Never called by the printer; the report tables keep a place for it.
    virtual void Reserved(int value) = 0;
    // Chooses the table to print by its 1-based index, where a content holds several.
    virtual void SelectTbl(int index) = 0;
    virtual QString GetTitle() = 0;
    // Appends the columns, in display order, to cols->m_cols: at least GetColCount of them.
    virtual void GetCols(CReportTblCols* cols) = 0;
    // Rows kept free at the foot of every page for totals; 0 for none.
    virtual int GetTotalRowCount() = 0;
    // The texts of rows first (inclusive) to last (exclusive), GetColCount per row, row after
    // row (rows past the end of the table are absent), and the texts of the page's total row.
    // Both vectors arrive empty.
    virtual void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals) = 0;
    virtual int GetRowCount() = 0;
    virtual int GetColCount() = 0;
};

} // namespace report
