#pragma once

#include "ironcat/model/StatType.h"
#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/tree/TotalSinks.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ELEMENT {
class CEleAndRstBase;
}

// What the report tables show: the chosen calculation kinds, and whether a pass covers the
// whole project or only the current node.
class LEDGERBOOK_EXPORT CReportTblOpt {
public:
    static CReportTblOpt& Singleton();

    CReportTblOpt() = default;
    CReportTblOpt(const CReportTblOpt&) = default;
    CReportTblOpt& operator=(const CReportTblOpt&) = default;

    void SetSelectAll(bool selectAll) { m_selectAll = selectAll; }
    bool IsSelectAll() const { return m_selectAll; }
    // The kinds made from the ids, in their order.
    void SetStatType(const std::vector<int>& ids);
    CStatTypeArray GetStatType() const { return m_statTypes; }
    int GetStatTypeCount() const { return m_statTypes.GetCount(); }

    // The item pass with these options, to the sinks installed in registry slots 12, 8, 7.
    void Total() const;

    bool m_selectAll = true;
    CStatTypeArray m_statTypes;
};

namespace report {

// Where passes over "the current node only" start: the current node of the proxy in registry
// slot 1; without a proxy or a current node they start at the root folder.
LEDGERBOOK_EXPORT ELEMENT::CEleAndRstBase* CurrentNode();

// The item pass: the root folder with factor 1 when `whole`, else the current node with the
// product of its ancestors' coefficients. Reports to whatever slots 12, 8 and 7 hold.
LEDGERBOOK_EXPORT void TotalPass(bool whole, const CStatType& kinds);

// Installs the sinks of a pass: `items` in registry slot 12, `path` in slot 8 and `category`
// in slot 7; a null path or category installs the silent one.
LEDGERBOOK_EXPORT void InstallPassSinks(IItemSink& items, ICategorySink* category, INamePath* path = nullptr);

// The real name path: the names of the folders and components the pass is in.
class LEDGERBOOK_EXPORT CNamePathStack final : public INamePath {
public:
    void Push(const QString& name) override { m_names.push_back(name); }
    void Pop() override;
    // The names joined by the separator; empty for an empty stack.
    QString GetPath(wchar_t separator) const override;
    int Depth() const { return static_cast<int>(m_names.size()); }

private:
    QStringList m_names;
};

} // namespace report

// What the report dialog is about to do, with its window-title prefix and button text.
class LEDGERBOOK_EXPORT CReportExportType {
public:
    enum Kind : unsigned { preview = 0, print = 1, excel = 2, directPrint = 3 };
    static CReportExportType& Singleton();

    void SetPreviewType() { m_kind = preview; }
    void SetPrintType() { m_kind = print; }
    void SetExcelType() { m_kind = excel; }
    void SetDirectPrintType() { m_kind = directPrint; }
    unsigned GetKind() const { return m_kind; }

    // The window title with the kind's prefix put at its start.
    QString ShowTitle(const QString& title) const;
    // The text of the dialog's start button.
    QString ShowText() const;

private:
    unsigned m_kind = preview;
};
