#pragma once

#include "ledgerbook/reports/StatObj.h"

#include <initializer_list>
#include <vector>

class CStatType;
class IElementSink;
class IFolderSink;
class IItemSink;
class ICategorySink;

// The base of every report table: the stale flag and the table's place in the catalogue.
class LEDGERBOOK_EXPORT CStatTblBase : public IStatObj {
public:
    CStatTblBase() = default;
    CStatTblBase(const CStatTblBase&) = delete;
    CStatTblBase& operator=(const CStatTblBase&) = delete;

    void Reserved(int) override {}
    void SelectTbl(int) override {}
    // Appends the title under the selected item, with the table's two images.
    void InsertTreeItem(report::IContentsTree* tree, report::ContentsItems* items) override;
    // The class name and the stale flag; the byte block stays empty.
    void SaveState(CStatPersistObj* state) override;
    // A loaded table rebuilds from the elements: only marks the table stale.
    void LoadState(const CStatPersistObj* state) override;

    void SetStale(bool stale) { m_stale = stale; }
    bool IsStale() const { return m_stale; }
    // 1-based position in the catalogue; 0 until numbered.
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    // The contents-tree images (normal, selected): sheets 2 and 3, summaries 4 and 5.
    virtual int GetImage() const { return 2; }
    virtual int GetSelectedImage() const { return GetImage() + 1; }

    // Width shares of the columns: each weight divided by the sum of all.
    static std::vector<double> WidthShares(const std::vector<double>& weights);

protected:
    // The sheet and folder passes start where the report options say: the root folder with
    // path "" and factor 1, or the current node with its parent's path and the product of its
    // ancestors' coefficients (the walk adds the node's own name and count).
    // The sheet pass: each component once to `sink`.
    static void TotalSheets(IElementSink* sink);
    // The folder pass with the same start rules: each folder once to `sink`, the start first.
    static void TotalFolders(IFolderSink* sink);
    // Installs `items` in slot 12, the silent name path in slot 8 and `category` (null: the
    // silent one) in slot 7, then runs the item pass with the report options.
    static void RunItemPass(IItemSink& items, ICategorySink* category = nullptr);
    // The same install, then the item pass over the whole project or the current node with
    // the given kinds, whatever the options say.
    static void RunItemPass(IItemSink& items, ICategorySink* category, bool whole, const CStatType& kinds);

private:
    bool m_stale = true;
    int m_index = 0;
};
