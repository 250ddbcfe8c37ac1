/*
 * Builds the column heads and amount cells that report tables have in common. Fixed columns come
 * first, then one column per amount kind; AppendAmounts adds cells in that same kind order, so
 * both need the same list of kinds.
 */
#include "ledgerbook/reports/ReportCells.h"

#include "corestone/report/ReportTblCols.h"
#include "ledgerbook/reports/StatTblBase.h"

namespace report_cells {

void AppendColumns(report::CReportTblCols* cols, const std::vector<FixedColumn>& fixed, const CStatTypeArray& kinds,
                   double kindWeight, int kindAlignment)
{
    if (!cols)
        return;
    std::vector<double> weights;
    for (const FixedColumn& column : fixed)
        weights.push_back(column.weight);
    for (int i = 0; i < kinds.GetCount(); ++i)
        weights.push_back(kindWeight);
    const std::vector<double> shares = CStatTblBase::WidthShares(weights);
    // One index runs through both loops: with 3 fixed columns and 2 kinds, the kinds take shares 3
    // and 4.
    std::size_t at = 0;
    for (const FixedColumn& column : fixed)
        cols->m_cols.push_back({QString::fromUtf16(column.head), shares[at++], column.alignment});
    for (int i = 0; i < kinds.GetCount(); ++i, ++at)
        cols->m_cols.push_back({kinds.GetAt(i).GetNameAndUnit(), shares[at], kindAlignment});
}

void AppendAmounts(std::vector<QString>& cells, const CStatTypeAmountAry& amounts, const CStatTypeArray& kinds)
{
    for (int i = 0; i < kinds.GetCount(); ++i) {
        const QString value = amounts.GetVal(kinds.GetAt(i));
        // A kind without a value still gets a cell, or later amounts would slip one column left.
        cells.push_back(value.isEmpty() ? QStringLiteral("0") : value);
    }
}

} // namespace report_cells
