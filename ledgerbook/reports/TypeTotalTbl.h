#pragma once

#include "ledgerbook/reports/GroupTree.h"
#include "ledgerbook/reports/ItemRecordSink.h"

#include <QSet>
#include <vector>

// The totals by component category "按类别汇总表": each category with its sums, then its items.
class LEDGERBOOK_EXPORT CTypeTotalTbl final : public CGroupTotalTbl {
public:
    static CTypeTotalTbl& Singleton();

    QString GetTitle() override;
    void GetCols(report::CReportTblCols* cols) override;
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals) override;
    // Rebuilds while stale; the table keeps the flag, so it follows option changes too.
    int GetRowCount() override;
    int GetColCount() override;
    QString GetClassName() override;

private:
    CTypeTotalTbl() = default;

    void Commit() override;

    // Holds the category of the component whose items come next. Components of one category
    // get one shared text, so the grouping finds their leaves by the text's address.
    class CategorySink final : public ICategorySink {
    public:
        void SetCategory(const QString& category) override { text = *known.insert(category); }
        QString text;
        QSet<QString> known;
    };

    // A category row (number, name, sums) or an item row (type and spec, grade, amounts).
    struct Row {
        QString first, second, third;
        CStatTypeAmountAry amounts;
    };

    CGroupTree m_groups {4};
    std::vector<Row> m_rows;
    CategorySink m_category;
    CStatTypeArray m_kinds;
};
