#pragma once

#include "ledgerbook/model/tree/TotalSinks.h"
#include "ledgerbook/reports/GroupTree.h"
#include "ledgerbook/reports/StatTblBase.h"

#include <vector>

// The totals by component category "按类别汇总表": each category with its sums, then its items.
class LEDGERBOOK_EXPORT CTypeTotalTbl final : public CStatTblBase, private IItemSink {
public:
    static CTypeTotalTbl& Singleton();

    QString GetTitle() override;
    void GetCols(report::CReportTblCols* cols) override;
    int GetTotalRowCount() override { return 0; }
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals) override;
    // Rebuilds while stale; the table keeps the flag, so it follows option changes too.
    int GetRowCount() override;
    int GetColCount() override;
    QString GetClassName() override;
    int GetImage() const override { return 4; }

private:
    CTypeTotalTbl() = default;

    void SetType(const QString& type) override { m_type = type; }
    void SetSpec(const QString& spec) override { m_spec = spec; }
    void SetGrade(const QString& grade) override { m_grade = grade; }
    void SetAmount(const CStatTypeAmount& amount) override { m_amount = amount; }
    void Commit() override;

    // Holds the category of the component whose items come next.
    class CategorySink final : public ICategorySink {
    public:
        void SetCategory(const QString& category) override { text = category; }
        QString text;
    };

    // A category row (number, name, sums) or an item row (type and spec, grade, amounts).
    struct Row {
        QString first, second, third;
        CStatTypeAmountAry amounts;
    };

    CGroupTree m_groups {4};
    std::vector<Row> m_rows;
    QString m_type, m_spec, m_grade;
    CStatTypeAmount m_amount;
    CategorySink m_category;
    CStatTypeArray m_kinds;
};
