/*
 * Provides three calculation tables to the report catalogue: components with their detail rows,
 * components alone, and folders. Each is filled on demand: GetRowCount runs a total pass when the
 * table is stale, and the pass calls back into AddElement or AddRow, which store the rows. GetRows
 * only reads what is stored, so GetRowCount has to be called first after a change. The two
 * component tables gather their page subtotal while the page's rows are being written.
 */
#include "ledgerbook/reports/CalcSheets.h"

#include "ledgerbook/model/tree/EaRCps.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/ReportCells.h"
#include "ledgerbook/reports/ReportTblOpt.h"
#include "platform/text/NumberText.h"

#include <algorithm>

namespace {
// These run during static initialisation and hand over only a function; the table itself is built
// when that function is first called.
const CReportCatalogue::TableRegistrar detailRegistrar(2, [] () -> IStatObj& { return CStlSDetailTbl::Singleton(); });
const CReportCatalogue::TableRegistrar elementRegistrar(4, [] () -> IStatObj& { return CElementTbl::Singleton(); });
const CReportCatalogue::TableRegistrar folderRegistrar(6, [] () -> IStatObj& { return CFolderStatObj::Singleton(); });
} // namespace

int CSheetTblBase::GetRowCount()
{
    if (IsStale()) {
        // Emptied before the pass, because AddElement appends; the component index starts again at
        // 0 with it.
        m_rows.Clear();
        m_nextIndex = 0;
        TotalSheets(this);
    }
    return m_rows.Count();
}

CStlSDetailTbl& CStlSDetailTbl::Singleton()
{
    static CStlSDetailTbl table;
    return table;
}

QString CStlSDetailTbl::GetTitle() { return QStringLiteral("详细计算书"); }
QString CStlSDetailTbl::GetClassName() { return QStringLiteral("CStlSDetailTbl"); }

void CStlSDetailTbl::GetCols(report::CReportTblCols* cols)
{
    const int left = report::TblCol::AlignLeft, right = report::TblCol::AlignRight,
              centred = report::TblCol::AlignCenter;
    report_cells::AppendColumns(cols,
                                {{u"序号", 6, right},
                                 {u"名称", 8, left},
                                 {u"类型规格牌号", 24, left},
                                 {u"工程量计算公式", 24, left},
                                 {u"个数", 7, centred},
                                 {u"计算系数", 12, right},
                                 {u"构件数", 7, centred},
                                 {u"计算结果", 12, right},
                                 {u"注释", 8, centred}},
                                CStatTypeArray(), 0, centred);
}

void CStlSDetailTbl::AddElement(ELEMENT::CEaRCps* component, const QString& name, int itemCount, double coefficient,
                                const CStatTypeArray& kinds)
{
    // The component's own row goes in ahead of its items. The index counts components, not rows:
    // one with three items still uses up a single number.
    m_rows.AddElementRow(m_nextIndex++, name, component, coefficient);
    // Stops at the smaller of the two counts: 5 announced with 3 present reads 0 to 2. Empty rows
    // are skipped but keep their position, so if row 1 is empty the next record still gets i = 2.
    for (int i = 0; i < itemCount && i < component->ChildCount(); ++i) {
        ELEMENT::CEleAndRstBase* row = component->ChildAt(i);
        if (!row->IsEmpty())
            row->AddDetailRecords(component, i, coefficient, kinds, m_rows);
    }
}

void CStlSDetailTbl::GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals)
{
    // Filled only while rows are written, so a page's totals need `rows` in the same call; with
    // `rows` null they come from an empty subtotal.
    CPageSubtotal subtotal;
    if (rows) {
        // With 25 rows stored, 10 to 30 gives 15. A start of 30 would give -5, which the outer max
        // turns into 0 before the cast to an unsigned size.
        const int count = std::max(std::min(last, m_rows.Count()) - std::max(first, 0), 0);
        // New cells go behind those already in `rows`, hence the current size in the sum.
        rows->reserve(rows->size() + static_cast<std::size_t>(count) * CDetailRowWriter::ColCount);
        CDetailRowWriter writer(*rows);
        m_rows.WriteDetailRange(first, last, writer, subtotal, CReportTblOpt::Singleton().GetStatType());
    }
    if (totals) {
        CDetailRowWriter writer(*totals);
        subtotal.WriteDetailRow(writer);
    }
}

CElementTbl& CElementTbl::Singleton()
{
    static CElementTbl table;
    return table;
}

QString CElementTbl::GetTitle() { return QStringLiteral("构件计算书"); }
QString CElementTbl::GetClassName() { return QStringLiteral("CElementTbl"); }
// The 2 stands for the fixed columns listed in GetCols, so the two must change together; three
// chosen kinds make five columns.
int CElementTbl::GetColCount() { return CReportTblOpt::Singleton().GetStatTypeCount() + 2; }

void CElementTbl::GetCols(report::CReportTblCols* cols)
{
    const int centred = report::TblCol::AlignCenter;
    report_cells::AppendColumns(cols, {{u"序号", 0.06, report::TblCol::AlignRight}, {u"名称", 0.29, centred}},
                                CReportTblOpt::Singleton().GetStatType(), 0.13, centred);
}

void CElementTbl::AddElement(ELEMENT::CEaRCps* component, const QString& name, int, double coefficient,
                             const CStatTypeArray&)
{
    // One row per component: the item count and the kinds are not used here.
    m_rows.AddElementRow(m_nextIndex++, name, component, coefficient);
}

void CElementTbl::GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals)
{
    // One copy of the kinds serves the rows and the subtotal, so their columns line up.
    const CStatTypeArray kinds = CReportTblOpt::Singleton().GetStatType();
    CPageSubtotal subtotal;
    if (rows) {
        CRowCursor cursor(*rows, GetColCount());
        m_rows.WriteSheetRange(first, last, cursor, subtotal, kinds);
    }
    if (totals) {
        CRowCursor cursor(*totals, GetColCount());
        subtotal.WriteSheetRow(cursor, kinds);
    }
}

CFolderStatObj& CFolderStatObj::Singleton()
{
    static CFolderStatObj table;
    return table;
}

QString CFolderStatObj::GetTitle() { return QStringLiteral("构件夹计算书"); }
QString CFolderStatObj::GetClassName() { return QStringLiteral("CFolderStatObj"); }
int CFolderStatObj::GetColCount() { return CReportTblOpt::Singleton().GetStatTypeCount() + 2; }

void CFolderStatObj::GetCols(report::CReportTblCols* cols)
{
    const int centred = report::TblCol::AlignCenter;
    report_cells::AppendColumns(cols, {{u"序号", 0.06, centred}, {u"名称", 0.29, centred}},
                                CReportTblOpt::Singleton().GetStatType(), 0.13, centred);
}

void CFolderStatObj::AddRow(ELEMENT::CEaRCps*, const QString& name, const CStatTypeAmountAry& amounts,
                            bool hasSubFolders)
{
    // Cells are stored flat, so each call must add exactly GetColCount() of them: number, name,
    // then one per kind.
    const CStatTypeArray kinds = CReportTblOpt::Singleton().GetStatType();
    m_cells.push_back(platform::formatText(u"%i", m_nextNo++));
    m_cells.push_back(name);
    for (int i = 0; i < kinds.GetCount(); ++i) {
        QString value = amounts.GetVal(kinds.GetAt(i));
        // A kind without an amount still needs its cell, or all later rows would shift.
        if (value.isEmpty())
            value = QStringLiteral("0");
        // A folder that has subfolders shows its amounts in brackets: 12.5 becomes (12.5).
        m_cells.push_back(hasSubFolders ? u'(' + value + u')' : value);
    }
}

int CFolderStatObj::GetRowCount()
{
    if (IsStale()) {
        // The starting node takes number 0 and is dropped below, so the first folder shown is
        // number 1.
        m_nextNo = 0;
        m_cells.clear();
        // Kept with the cells: if the chosen kinds change later, the stored rows are still cut at
        // the width they were built with.
        m_colCount = GetColCount();
        TotalFolders(this);
        // The first row is the starting node itself.
        const auto startRow = std::min<std::size_t>(m_cells.size(), static_cast<std::size_t>(m_colCount));
        m_cells.erase(m_cells.begin(), m_cells.begin() + static_cast<std::ptrdiff_t>(startRow));
    }
    return static_cast<int>(m_cells.size()) / m_colCount;
}

void CFolderStatObj::GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>*)
{
    // `last` is exclusive, so first == last gives no rows. This table leaves the totals argument
    // untouched.
    if (!rows || first < 0 || first > last)
        return;
    const int count = static_cast<int>(m_cells.size()) / m_colCount;
    for (int i = first; i < last && i < count; ++i) {
        // With five columns, row 2 is cells 10 to 14.
        const auto begin = m_cells.begin() + static_cast<std::ptrdiff_t>(i) * m_colCount;
        rows->insert(rows->end(), begin, begin + m_colCount);
    }
}
