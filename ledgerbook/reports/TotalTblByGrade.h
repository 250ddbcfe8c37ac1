#pragma once

#include "ledgerbook/reports/GroupTree.h"
#include "ledgerbook/reports/ItemRecordSink.h"

#include <vector>

// The totals by material grade "按材质汇总表": one row per grade.
class LEDGERBOOK_EXPORT CTotalTblByGrade final : public CGroupTotalTbl {
public:
    static CTotalTblByGrade& Singleton();

    QString GetTitle() override;
    void GetCols(report::CReportTblCols* cols) override;
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals) override;
    int GetRowCount() override;
    int GetColCount() override;
    QString GetClassName() override;

private:
    CTotalTblByGrade() = default;

    // Only the grade and the amount count. Zero amounts too: a grade with nothing to weigh still gets its row.
    void Commit() override { m_groups.Add({GroupKey(m_grade)}, m_amount); }

    struct Row {
        QString grade;
        CStatTypeAmountAry amounts;
    };

    CGroupTree m_groups {1};
    std::vector<Row> m_rows;
    CStatTypeArray m_kinds;
};
