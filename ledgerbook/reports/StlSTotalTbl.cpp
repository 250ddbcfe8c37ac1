/*
 * Groups the items of an item pass by type, specification and grade, and serves the result both as
 * a report table and as lines for the summary pane. Both uses start with Reset and fill the same
 * group tree through Commit. GetRowCount then copies the tree into rows, a total and the kinds, so
 * GetRows must follow it. ShowTotalPage overwrites the tree but leaves those copies alone.
 */
#include "ledgerbook/reports/StlSTotalTbl.h"

#include "ledgerbook/model/tree/EleAndRstBase.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/ReportCells.h"
#include "ledgerbook/reports/ReportTblOpt.h"
#include "platform/text/NumberText.h"

#include <algorithm>

namespace report {
ITotalPageView::~ITotalPageView() = default;
}

namespace {
// Runs during static initialisation; the lambda hands over access to the singleton, which its
// first call builds.
const CReportCatalogue::TableRegistrar registrar(1, [] () -> IStatObj& { return CStlSTotalTbl::Singleton(); });
}

CStlSTotalTbl& CStlSTotalTbl::Singleton()
{
    static CStlSTotalTbl table;
    return table;
}

CStlSTotalTbl::CStlSTotalTbl() : m_grandTotal(std::make_unique<CAmountSum>()) {}

QString CStlSTotalTbl::GetTitle() { return QStringLiteral("汇总表"); }
QString CStlSTotalTbl::GetClassName() { return QStringLiteral("CStlSTotalTbl"); }

int CStlSTotalTbl::GetColCount() { return CReportTblOpt::Singleton().GetStatTypeCount() + 3; }

void CStlSTotalTbl::GetCols(report::CReportTblCols* cols)
{
    const int centred = report::TblCol::AlignCenter;
    // The fixed columns take 0.37 of the width and five kinds at 0.126 add 0.63, which fills the
    // table.
    report_cells::AppendColumns(cols, {{u"序号", 0.06, centred}, {u"类型规格", 0.2, centred}, {u"材料牌号", 0.11, centred}},
                                CReportTblOpt::Singleton().GetStatType(), 0.126, centred);
}

void CStlSTotalTbl::Reset()
{
    m_groups.Clear();
    m_grandTotal = std::make_unique<CAmountSum>();
}

void CStlSTotalTbl::Commit()
{
    if (m_type.isEmpty() || m_amount.IsZero())
        return;
    // The key order fixes what GetPath returns: type at 0, specification at 1, grade at 2.
    m_groups.Add({GroupKey(m_type), GroupKey(m_spec), GroupKey(m_grade)}, m_amount);
    m_grandTotal->Add(m_amount);
}

int CStlSTotalTbl::GetRowCount()
{
    Reset();
    RunItemPass(*this);
    SetStale(false);
    m_kinds = CReportTblOpt::Singleton().GetStatType();
    m_rows.clear();
    m_rows.reserve(static_cast<std::size_t>(m_groups.GetLeafCount()));
    for (CGroupLeaf* leaf = m_groups.First(); leaf; leaf = m_groups.Next()) {
        QStringList keys;
        m_groups.GetPath(keys);
        m_rows.push_back({keys[0] + u' ' + keys[1], keys[2], leaf->GetAmounts()});
    }
    // Copied because ShowTotalPage resets and refills m_grandTotal, possibly between a count and
    // the printing.
    m_printedTotal = m_grandTotal->GetAmounts();
    return static_cast<int>(m_rows.size()) + 1;
}

void CStlSTotalTbl::GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>*)
{
    if (!rows || m_rows.empty())
        return;
    const int leafCount = static_cast<int>(m_rows.size());
    // Rows run from first up to but not including last, and index leafCount is the total: with 3
    // leaves, 0 to 4 prints items 1 to 3 and then the total.
    for (int i = std::max(first, 0); i < last && i <= leafCount; ++i) {
        if (i < leafCount) {
            const Row& row = m_rows[static_cast<std::size_t>(i)];
            rows->push_back(platform::formatText(u"%i", i + 1));
            rows->push_back(row.typeSpec);
            rows->push_back(row.grade);
            report_cells::AppendAmounts(*rows, row.amounts, m_kinds);
        } else {
            rows->push_back(QStringLiteral(" "));
            rows->push_back(QStringLiteral(" "));
            rows->push_back(QStringLiteral("工程总计:"));
            report_cells::AppendAmounts(*rows, m_printedTotal, m_kinds);
        }
    }
}

void CStlSTotalTbl::ShowTotalPage(report::ITotalPageView* view)
{
    if (!view)
        return;
    Reset();
    const ELEMENT::CEleAndRstBase* node = report::CurrentNode();
    const int selection = view->GetKindSelection();
    // A combo box without a selection answers -1, which names no kind.
    if (!node || node->GetNodeType() == ELEMENT::nodeFolder || node->GetNodeType() == ELEMENT::nodeRoot ||
        selection < ICoefStorage::mass || selection > ICoefStorage::length) {
        view->ClearList();
        return;
    }
    // The combo index serves directly as the kind, whatever kinds the report options select.
    const CStatType kind(selection);
    RunItemPass(*this, nullptr, false, kind);
    view->ClearList();
    int row = 0;
    for (CGroupLeaf* leaf = m_groups.First(); leaf; leaf = m_groups.Next(), ++row) {
        QStringList keys;
        m_groups.GetPath(keys);
        view->InsertLine(row, keys[0] + u' ' + keys[1], keys[2], leaf->GetAmounts().GetVal(kind));
    }
}
