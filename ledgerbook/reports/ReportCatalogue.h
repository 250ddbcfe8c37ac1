#pragma once

#include "ledgerbook/model/body/StatPersistObj.h"
#include "ledgerbook/reports/StatTblBase.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace platform {
class CArchive;
}

// The report-content proxy in registry slot 11: the printer and the spreadsheet output print
// whichever table is selected.
class LEDGERBOOK_EXPORT CStatObjProxy final : public CStatTblBase {
public:
    void Reserved(int value) override;
    // 1 to 6; another index throws std::out_of_range and leaves the selection alone.
    void SelectTbl(int index) override;
    QString GetTitle() override;
    void GetCols(report::CReportTblCols* cols) override;
    int GetTotalRowCount() override;
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals) override;
    int GetRowCount() override;
    int GetColCount() override;
    // Fills the whole contents tree: "目录" and the tables below it.
    void InsertTreeItem(report::IContentsTree* tree, report::ContentsItems* items) override;
    void SaveState(CStatPersistObj* state) override;
    void LoadState(const CStatPersistObj* state) override;
    QString GetClassName() override;

    IStatObj* GetSelected() const { return m_selected; }

private:
    friend class CReportCatalogue;
    IStatObj* m_selected = nullptr;
};

// The six report tables in their fixed order, their stale flags, and the report section of
// the project body.
class LEDGERBOOK_EXPORT CReportCatalogue final : public ELEMENT::IReportSection {
public:
    static constexpr int TableCount = 6;
    using TableSource = IStatObj& (*)();
    using CollectorSource = void* (*)();

    // Built on first use; from then on it writes and reads the project's report section.
    static CReportCatalogue& Singleton();

    // The table at a 1-based catalogue index comes from `source` (its own singleton). Must
    // happen before the catalogue is first used; the tables' translation units do it at start.
    static void RegisterTable(int index, TableSource source);
    // The classes of the tables no source is registered for: their code is not linked in. The
    // program refuses to start then, and the catalogue is never made without all six (it
    // throws std::logic_error naming them).
    static QStringList MissingTables();
    // What the catalogue puts into registry slot 10.
    static void RegisterItemCollector(CollectorSource source);

    void SetAllStale(bool stale);
    void Serialize(platform::CArchive& ar) override;
    void DeleteAll() { m_states.clear(); }

    CStatObjProxy& GetProxy() { return m_proxy; }
    const std::vector<IStatObj*>& GetTables() const { return m_tables; }

    // Registers a table; the object lives as long as the program.
    struct LEDGERBOOK_EXPORT TableRegistrar {
        TableRegistrar(int index, TableSource source) { RegisterTable(index, source); }
    };

private:
    CReportCatalogue();
    ~CReportCatalogue() override;

    std::vector<std::unique_ptr<CStatPersistObj>> m_states;
    std::vector<IStatObj*> m_tables;
    CStatObjProxy m_proxy;
};
