#pragma once

#include "stagehand/StagehandExport.h"

#include "platform/text/TextTable.h"

#include <QStringList>
#include <vector>

// The result grid of the main window as the controllers drive it. Rows are addressed by item
// number (the zero-based calculation item of the current component); the texts of one item
// are the flat cell texts of the model's GetResultAt.
class STAGEHAND_EXPORT IResultRowsUI {
public:
    virtual ~IResultRowsUI();
    virtual void DeleteRow(int item) = 0;
    // The first and last selected column.
    virtual void GetSelectedCols(int cols[2]) = 0;
    virtual void InsertRow(int item, const QStringList& texts) = 0;
    // All items of the component, one after another (the model's GetAllResult).
    virtual void FillText(const QStringList& texts) = 0;
    // The same from the cells in one block, as a component of many items gives them.
    virtual void FillText(const platform::CTextTable& texts) { FillText(texts.toList()); }
    virtual void SetRow(int item, const QStringList& texts) = 0;
    // Many items put in or taken out in one step, ascending: the items they are once inserted
    // (each with its texts), or were before they were deleted. A grid that has no way of its
    // own gets them one at a time, as InsertRow and DeleteRow.
    virtual void InsertRows(const std::vector<int>& items, const std::vector<QStringList>& texts);
    virtual void DeleteRows(const std::vector<int>& items);
    virtual void SelectItem(int first, int last) = 0;
    virtual void SetSelectedRange(const int cols[2]) = 0;
};
