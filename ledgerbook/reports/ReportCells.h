#pragma once

#include "ironcat/model/StatType.h"
#include "ledgerbook/LedgerbookExport.h"

#include <QString>
#include <vector>

namespace report {
class CReportTblCols;
}

namespace report_cells {

struct FixedColumn {
    const char16_t* head;
    double weight;
    int alignment;
};

// Appends the fixed columns, then one column per kind headed by its name and unit; widths
// are the weights' shares of their sum.
LEDGERBOOK_EXPORT void AppendColumns(report::CReportTblCols* cols, const std::vector<FixedColumn>& fixed,
                                     const CStatTypeArray& kinds, double kindWeight, int kindAlignment);

// The amount text of each kind, "0" where the list has none.
LEDGERBOOK_EXPORT void AppendAmounts(std::vector<QString>& cells, const CStatTypeAmountAry& amounts,
                                     const CStatTypeArray& kinds);

} // namespace report_cells
