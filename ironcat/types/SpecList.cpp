/*
 * Lays out the columns of a specification list control and writes its rows, with code and name in
 * columns 0 and 1 and the further texts from column 2 on.
 */
#include "ironcat/types/SpecList.h"

#include "ironcat/model/DlgControls.h"

namespace VL_MAT {

void LayoutSpecListColumns(ISpecListCtrl* list, const QStringList& titles)
{
    const int width = list->GetClientWidth() - 20;
    // The width does not depend on the number of titles: a client width of 700 gives 680, then
    // (680 - 80) / 6 = 100 for each value column.
    const int other = (width - 80) / 6;
    while (list->GetColumnCount() > 2)
        list->DeleteColumn(2);
    constexpr int centred = 2;
    for (int i = 0; i < titles.size(); ++i)
        list->InsertColumn(2 + i, titles[i], centred, other);
}

void FillSpecRow(ISpecListCtrl* list, int row, const QString& code, const QString& name, const QStringList& further)
{
    list->SetItemText(row, 0, code);
    list->SetItemText(row, 1, name);
    for (int i = 0; i < further.size(); ++i)
        list->SetItemText(row, 2 + i, further[i]);
}

bool AppendSpecRow(ISpecListCtrl* list, const QString& code, const QString& name, const QStringList& further)
{
    const int row = list->InsertItem(list->GetItemCount(), code);
    if (row < 0)
        return false;
    FillSpecRow(list, row, code, name, further);
    return true;
}

} // namespace VL_MAT
