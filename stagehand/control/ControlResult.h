#pragma once

#include "stagehand/control/ControlBase.h"

#include <QString>
#include <vector>

// Result items of the current component.
class STAGEHAND_EXPORT CControlResult : public CControlBase {
public:
    // Row -1 appends; the grid gets the row the model made.
    void InsResultToCurElement(int row);
    void DelResultFrmCurElement(const std::vector<unsigned>& items);
    void MoveResult(const std::vector<unsigned>& items, bool up);
    void SetCurElementResult(int item, int subRow, int col, const QString& text);
    // The cell's dialog; false when it changed nothing.
    bool EditByDlg(int row, int col);
    void LockItem(std::vector<unsigned>* items, bool lock);
    void RefreshScale();
    void EditProperty(IChangeUICtrlOfMVC* ui, int);

private:
    void InsRow2Ctrl(int row);
};
