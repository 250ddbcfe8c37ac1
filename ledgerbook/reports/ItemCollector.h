#pragma once

#include "ironcat/model/DlgControls.h"
#include "ledgerbook/reports/GroupTree.h"
#include "ledgerbook/reports/ItemRecordSink.h"

#include <QStringList>

namespace report {

// The price grid of the main program: one row per item of the project, below a heading row.
// It also shows the default price unit of each row's section type.
class LEDGERBOOK_EXPORT IGrid4PrjItemNames : public VL_MAT::IGrid4IroncatSingle {
public:
    // Rows, the heading row included.
    virtual void SetItemCount(int rows) = 0;
    virtual void SetNo(int row, const QString& text) = 0;
    virtual void SetItemName(int row, const QString& text) = 0;
};

// A list box of texts; the reverse-lookup dialog adapts its two lists to this.
class LEDGERBOOK_EXPORT ITextList {
public:
    virtual ~ITextList();
    virtual void ResetContent() = 0;
    virtual void AddString(const QString& text) = 0;
};

} // namespace report

// Registry slot 10: the distinct material items of the project, for the reverse lookup and
// the price grid.
class LEDGERBOOK_EXPORT IItemCollector {
public:
    virtual void FillListBox(report::ITextList* box) = 0;
    virtual void FillItemGrid(report::IGrid4PrjItemNames* grid) = 0;
    // Adds the name path of each component holding the item at `index` (order of the list),
    // one line per component: two components of one name give the path twice.
    virtual void FindElements(int index, report::ITextList* box) = 0;
    virtual void Collect() = 0;
    virtual ~IItemCollector();
};

class LEDGERBOOK_EXPORT CItemCollector final : public IItemCollector, private CItemRecordSink {
public:
    static CItemCollector& Singleton();

    // One line per item, "type spec grade"; an empty project empties the list.
    void FillListBox(report::ITextList* box) override;
    void FillItemGrid(report::IGrid4PrjItemNames* grid) override;
    void FindElements(int index, report::ITextList* box) override;
    // Gathers the items of the whole project, whatever the report options say.
    void Collect() override;

    // The keys (type, spec, grade) of every item in order.
    std::vector<QStringList> GetItems();

private:
    CItemCollector() = default;

    void Commit() override;

    CGroupTree m_items {3};
};
