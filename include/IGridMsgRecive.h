#pragma once

#include <QString>

namespace UI {
class CTallysheetCtrl;
}

// The owner of a result grid: asked for a new item when the Enter walk passes the last stop,
// and told of every cell text the user changed, with the item (from 0) and the row's place in
// its item (0 for the item row).
class IGridMsgRecive {
public:
    virtual ~IGridMsgRecive() = default;
    virtual void CreateNewRow() = 0;
    virtual void CellChange(UI::CTallysheetCtrl* grid, int row, int col, int item, int subRow, const QString& text) = 0;
};
