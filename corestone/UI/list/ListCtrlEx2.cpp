/*
 * Keeps no row number of its own: the current row is read from the base list's selection each
 * time.
 */
#include "corestone/UI/list/ListCtrlEx2.h"

namespace UI {

CListCtrlEx2::CListCtrlEx2(QWidget* parent)
    : CListCtrl(parent)
{
}

CListCtrlEx2::~CListCtrlEx2() = default;

void CListCtrlEx2::Init()
{
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

int CListCtrlEx2::GetCurSel() const
{
    return GetNextSelectedItem(-1);
}

void CListCtrlEx2::SetCurSel(int row)
{
    const int selected = GetCurSel();
    if (selected >= 0)
        SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // A row such as -1 is refused here, so the call then only unselects.
    SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

} // namespace UI
