#pragma once

#include "include/IGridMsgRecive.h"
#include "tallysheet/grid/TallysheetCtrl.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

namespace tallytest {

using UI::CTallysheetCtrl;
using UI::grid::CCellID;

struct Change {
    int row;
    int col;
    int item;
    int subRow;
    QString text;
    friend bool operator==(const Change&, const Change&) = default;
};

// The owner: records what the grid tells it.
class Receiver : public IGridMsgRecive {
public:
    void CreateNewRow() override { ++newRows; }
    void CellChange(CTallysheetCtrl* grid, int row, int col, int item, int subRow, const QString& text) override
    {
        changes.push_back({row, col, item, subRow, text});
    }
    int newRows = 0;
    std::vector<Change> changes;
};

// Three text columns; the walk stops in columns 1 and 3; column 2 of sub-rows is read-only.
class ItemGrid : public CTallysheetCtrl {
public:
    explicit ItemGrid(bool withTip = false)
        : CTallysheetCtrl(withTip)
    {
    }
    int GetHeadCount() const override { return 4; }
    void GetHeadNames(QStringList& names) const override
    {
        names = {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("规格"), QStringLiteral("数量")};
    }
    bool GetColDock(int row, int col) const override { return col == 1 || col == 3; }
    bool GetColReadOnly(int row, int subRow, int col) const override { return subRow > 0 && col == 2; }
    void DoSelectCell(int row, int col) override { selected.push_back(CCellID(row, col)); }
    std::vector<CCellID> selected;
};

// An item of one row per entry of `cells` (3 texts each); the first row carries the marker.
inline QStringList item(const QString& marker, std::initializer_list<QStringList> rows)
{
    QStringList texts;
    bool first = true;
    for (const QStringList& cells : rows) {
        texts << (first ? marker : QString());
        texts << cells;
        first = false;
    }
    return texts;
}

// A shown top-level window holding the grid, so it can take the keyboard focus.
struct Window {
    QWidget top;
    template <class Grid>
    Grid* add(std::unique_ptr<Grid>& grid)
    {
        grid->setParent(&top);
        grid->setGeometry(0, 0, 500, 400);
        top.resize(520, 420);
        top.show();
        top.activateWindow();
        QApplication::setActiveWindow(&top);
        QApplication::processEvents();
        return grid.get();
    }
};

} // namespace tallytest
