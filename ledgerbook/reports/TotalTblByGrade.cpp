/*
 * Sums the items by material grade and prints one numbered row per grade, without a total row.
 * GetRowCount runs the item pass on each call, whatever the stale flag says, and copies the groups
 * into m_rows; GetRows prints only from that copy and so needs the count first.
 */
#include "ledgerbook/reports/TotalTblByGrade.h"

#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/ReportCells.h"
#include "ledgerbook/reports/ReportTblOpt.h"
#include "platform/text/NumberText.h"

#include <algorithm>

namespace {
const CReportCatalogue::TableRegistrar registrar(5, [] () -> IStatObj& { return CTotalTblByGrade::Singleton(); });
}

CTotalTblByGrade& CTotalTblByGrade::Singleton()
{
    static CTotalTblByGrade table;
    return table;
}

QString CTotalTblByGrade::GetTitle() { return QStringLiteral("按材质汇总表"); }
QString CTotalTblByGrade::GetClassName() { return QStringLiteral("CTotalTblByGrade"); }
int CTotalTblByGrade::GetColCount() { return CReportTblOpt::Singleton().GetStatTypeCount() + 2; }

void CTotalTblByGrade::GetCols(report::CReportTblCols* cols)
{
    const int centred = report::TblCol::AlignCenter;
    // The two fixed columns take 0.35 and five kinds at 0.13 add 0.65, together 1.
    report_cells::AppendColumns(cols, {{u"序号", 0.06, centred}, {u"材质", 0.29, centred}},
                                CReportTblOpt::Singleton().GetStatType(), 0.13, centred);
}

int CTotalTblByGrade::GetRowCount()
{
    m_groups.Clear();
    RunItemPass(*this);
    SetStale(false);
    // Kept with the rows so that the printed amount cells match this rebuild even if the options
    // change afterwards.
    m_kinds = CReportTblOpt::Singleton().GetStatType();
    m_rows.clear();
    m_rows.reserve(static_cast<std::size_t>(m_groups.GetLeafCount()));
    for (CGroupLeaf* leaf = m_groups.First(); leaf; leaf = m_groups.Next())
        m_rows.push_back({leaf->GetName(), leaf->GetAmounts()});
    return static_cast<int>(m_rows.size());
}

void CTotalTblByGrade::GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>*)
{
    if (!rows)
        return;
    const int count = static_cast<int>(m_rows.size());
    // Clamps the range to the rows held: with 5 rows, 3 to 10 prints numbers 4 and 5.
    for (int i = std::max(first, 0); i < last && i < count; ++i) {
        const Row& row = m_rows[static_cast<std::size_t>(i)];
        rows->push_back(platform::formatText(u"%i", i + 1));
        rows->push_back(row.grade);
        report_cells::AppendAmounts(*rows, row.amounts, m_kinds);
    }
}
