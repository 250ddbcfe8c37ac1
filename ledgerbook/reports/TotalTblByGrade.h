#pragma once

#include "ledgerbook/model/tree/TotalSinks.h"
#include "ledgerbook/reports/GroupTree.h"
#include "ledgerbook/reports/StatTblBase.h"

#include <vector>

// The totals by material grade "按材质汇总表": one row per grade.
class LEDGERBOOK_EXPORT CTotalTblByGrade final : public CStatTblBase, private IItemSink {
public:
    static CTotalTblByGrade& Singleton();

    QString GetTitle() override;
    void GetCols(report::CReportTblCols* cols) override;
    int GetTotalRowCount() override { return 0; }
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals) override;
    int GetRowCount() override;
    int GetColCount() override;
    QString GetClassName() override;
    int GetImage() const override { return 4; }

private:
    CTotalTblByGrade() = default;

    void SetType(const QString&) override {}
    void SetSpec(const QString&) override {}
    void SetGrade(const QString& grade) override { m_grade = grade; }
    void SetAmount(const CStatTypeAmount& amount) override { m_amount = amount; }
    // Zero amounts too: a grade with nothing to weigh still gets its row.
    void Commit() override { m_groups.Add({GroupKey(m_grade)}, m_amount); }

    struct Row {
        QString grade;
        CStatTypeAmountAry amounts;
    };

    CGroupTree m_groups {1};
    QString m_grade;
    CStatTypeAmount m_amount;
    std::vector<Row> m_rows;
    CStatTypeArray m_kinds;
};
