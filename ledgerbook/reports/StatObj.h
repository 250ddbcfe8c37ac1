#pragma once

#include "include/IPrintTblContent.h"
#include "ledgerbook/LedgerbookExport.h"

#include <QString>
#include <map>

class CStatPersistObj;

namespace report {

// The contents tree of the report dialog as the tables fill it; the dialog adapts its tree
// widget to this. Items are opaque handles of the tree, null for none.
class LEDGERBOOK_EXPORT IContentsTree {
public:
    using Item = void*;
    virtual ~IContentsTree();
    // Appends a child of `parent` (null: the top level) and returns it.
    virtual Item InsertItem(const QString& text, int image, int selectedImage, Item parent) = 0;
    virtual void SetItemData(Item item, int data) = 0;
    virtual void SelectItem(Item item) = 0;
    virtual Item GetSelectedItem() = 0;
    // The first child, or null.
    virtual Item GetChildItem(Item item) = 0;
    virtual void Expand(Item item) = 0;
};

using ContentsItems = std::map<int, IContentsTree::Item>;

} // namespace report

// One report table. The first eight operations are the printable content's; the table
// rebuilds its rows when asked for their count.
class LEDGERBOOK_EXPORT IStatObj : public report::IPrintTblContent {
public:
    // Adds the table to the contents tree under the selected item and records it in `items`
    // under the table's index.
    virtual void InsertTreeItem(report::IContentsTree* tree, report::ContentsItems* items) = 0;
    virtual void SaveState(CStatPersistObj* state) = 0;
    virtual void LoadState(const CStatPersistObj* state) = 0;
    virtual QString GetClassName() = 0;
};
