#pragma once

#include "ledgerbook/reports/GroupTree.h"
#include "ledgerbook/reports/ItemRecordSink.h"

#include <memory>
#include <vector>

namespace report {

// The summary pane of the main window: a combo box of the calculation kinds and a list of
// the current node's items. The pane adapts its widgets to this.
class LEDGERBOOK_EXPORT ITotalPageView {
public:
    virtual ~ITotalPageView();
    // The combo box's selected index, -1 when nothing is selected.
    virtual int GetKindSelection() const = 0;
    virtual void ClearList() = 0;
    virtual void InsertLine(int row, const QString& typeSpec, const QString& grade, const QString& value) = 0;
};

} // namespace report

// The summary table "汇总表": the items by type, specification and grade, and the grand total.
class LEDGERBOOK_EXPORT CStlSTotalTbl final : public CGroupTotalTbl {
public:
    static CStlSTotalTbl& Singleton();

    QString GetTitle() override;
    void GetCols(report::CReportTblCols* cols) override;
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals) override;
    // Rebuilds the table; the last row is the grand total.
    int GetRowCount() override;
    int GetColCount() override;
    QString GetClassName() override;

    // Fills the summary pane with the items of the current node for the selected kind.
    // Without a view nothing happens; for a folder, or without a kind, the list is emptied.
    void ShowTotalPage(report::ITotalPageView* view);

private:
    CStlSTotalTbl();

    void Reset();

    void Commit() override;

    struct Row {
        QString typeSpec;
        QString grade;
        CStatTypeAmountAry amounts;
    };

    std::unique_ptr<CAmountSum> m_grandTotal;
    CGroupTree m_groups {3};
    // The rows and grand total of the last GetRowCount, which GetRows prints.
    std::vector<Row> m_rows;
    CStatTypeAmountAry m_printedTotal;
    CStatTypeArray m_kinds;
};
