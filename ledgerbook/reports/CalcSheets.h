#pragma once

#include "ledgerbook/model/tree/TotalSinks.h"
#include "ledgerbook/reports/SheetRows.h"
#include "ledgerbook/reports/StatTblBase.h"

#include <vector>

// The two calculation sheets filled by the sheet pass: a component row per component, and
// in the detailed sheet the component's quantity lines below it. Both print a page subtotal.
class LEDGERBOOK_EXPORT CSheetTblBase : public CStatTblBase, protected IElementSink {
public:
    int GetTotalRowCount() override { return 1; }
    // Rebuilds while stale; the sheets keep the flag, so they follow option changes too.
    int GetRowCount() override;

    const CSheetRowList& GetSheetRows() const { return m_rows; }

protected:
    CSheetRowList m_rows;
    std::uint32_t m_nextIndex = 0;
};

// The detailed calculation sheet "详细计算书".
class LEDGERBOOK_EXPORT CStlSDetailTbl final : public CSheetTblBase {
public:
    static CStlSDetailTbl& Singleton();

    QString GetTitle() override;
    void GetCols(report::CReportTblCols* cols) override;
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals) override;
    int GetColCount() override { return CDetailRowWriter::ColCount; }
    QString GetClassName() override;

private:
    CStlSDetailTbl() = default;
    void AddElement(ELEMENT::CEaRCps* component, const QString& name, int itemCount, double coefficient,
                    const CStatTypeArray& kinds) override;
};

// The component calculation sheet "构件计算书".
class LEDGERBOOK_EXPORT CElementTbl final : public CSheetTblBase {
public:
    static CElementTbl& Singleton();

    QString GetTitle() override;
    void GetCols(report::CReportTblCols* cols) override;
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals) override;
    int GetColCount() override;
    QString GetClassName() override;

private:
    CElementTbl() = default;
    void AddElement(ELEMENT::CEaRCps* component, const QString& name, int itemCount, double coefficient,
                    const CStatTypeArray& kinds) override;
};

// The folder calculation sheet "构件夹计算书": one row of totals per folder below the start.
class LEDGERBOOK_EXPORT CFolderStatObj final : public CStatTblBase, private IFolderSink {
public:
    static CFolderStatObj& Singleton();

    QString GetTitle() override;
    void GetCols(report::CReportTblCols* cols) override;
    int GetTotalRowCount() override { return 0; }
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals) override;
    int GetRowCount() override;
    int GetColCount() override;
    QString GetClassName() override;

private:
    CFolderStatObj() = default;
    void AddRow(ELEMENT::CEaRCps* folder, const QString& name, const CStatTypeAmountAry& amounts,
                bool hasSubFolders) override;

    int m_nextNo = 0;
    std::vector<QString> m_cells;
    // The column count of the pass that made the cells.
    int m_colCount = 2;
};
