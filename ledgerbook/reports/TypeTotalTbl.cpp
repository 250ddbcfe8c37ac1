/*
 * Groups the items by category, type, specification and grade, and flattens the tree into rows in
 * which each category line precedes its items. The item pass sets m_category.text before the items
 * of a component reach Commit, which uses it as the first key. GetRowCount does the grouping and
 * the category sums; GetRows only copies finished rows out, so it has to come second.
 */
#include "ledgerbook/reports/TypeTotalTbl.h"

#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/ReportCells.h"
#include "ledgerbook/reports/ReportTblOpt.h"
#include "platform/text/NumberText.h"

#include <algorithm>

namespace {
const CReportCatalogue::TableRegistrar registrar(3, [] () -> IStatObj& { return CTypeTotalTbl::Singleton(); });
}

CTypeTotalTbl& CTypeTotalTbl::Singleton()
{
    static CTypeTotalTbl table;
    return table;
}

QString CTypeTotalTbl::GetTitle() { return QStringLiteral("按类别汇总表"); }
QString CTypeTotalTbl::GetClassName() { return QStringLiteral("CTypeTotalTbl"); }
int CTypeTotalTbl::GetColCount() { return CReportTblOpt::Singleton().GetStatTypeCount() + 3; }

void CTypeTotalTbl::GetCols(report::CReportTblCols* cols)
{
    const int centred = report::TblCol::AlignCenter;
    report_cells::AppendColumns(cols, {{u"序号", 0.06, centred}, {u"类型规格", 0.2, centred}, {u"材料牌号", 0.11, centred}},
                                CReportTblOpt::Singleton().GetStatType(), 0.126, centred);
}

void CTypeTotalTbl::Commit()
{
    // Amounts count as in the summary table, deductions included, so the tables agree.
    if (m_amount.IsZero())
        return;
    m_groups.Add({m_category.text, GroupKey(m_type), GroupKey(m_spec), GroupKey(m_grade)}, m_amount);
}

int CTypeTotalTbl::GetRowCount()
{
    if (IsStale()) {
        // Emptied together with the known texts, since groups are found by the address of the
        // category text and old groups must not meet new texts.
        m_groups.Clear();
        m_category.known.clear();
        RunItemPass(*this, &m_category);
        m_kinds = CReportTblOpt::Singleton().GetStatType();
        m_rows.clear();
        // An index, because push_back may move the rows and leave a reference dangling.
        std::size_t categoryRow = 0;
        int categories = 0;
        QString category;
        for (CGroupLeaf* leaf = m_groups.First(); leaf; leaf = m_groups.Next()) {
            QStringList keys;
            m_groups.GetPath(keys);
            // The count test opens the first category even when its name is empty and so equals
            // the initial `category`. Two categories with 2 and 1 leaves give 5 rows.
            if (categories == 0 || keys[0] != category) {
                category = keys[0];
                categoryRow = m_rows.size();
                m_rows.push_back({platform::formatText(u"%i", ++categories), category, QString(), {}});
            }
            m_rows[categoryRow].amounts = m_rows[categoryRow].amounts + leaf->GetAmounts();
            m_rows.push_back({QStringLiteral(" "), keys[1] + u' ' + keys[2], keys[3], leaf->GetAmounts()});
        }
    }
    return static_cast<int>(m_rows.size());
}

void CTypeTotalTbl::GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>*)
{
    if (!rows)
        return;
    const int count = static_cast<int>(m_rows.size());
    for (int i = std::max(first, 0); i < last && i < count; ++i) {
        const Row& row = m_rows[static_cast<std::size_t>(i)];
        rows->push_back(row.first);
        rows->push_back(row.second);
        rows->push_back(row.third);
        report_cells::AppendAmounts(*rows, row.amounts, m_kinds);
    }
}
