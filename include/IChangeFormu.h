#pragma once

#include <QString>
#include <QtGlobal>
#include <map>

// What the formula dialog asks of the document model when the user confirms it (registry
// slot 6): the quantity cell of one sub-row of a result row becomes a directly typed cell, or
// gets a common formula with variable values. `group` and `formula` are the item data of the
// dialog's two lists (the library's group and formula objects), 0 when nothing was chosen.
class IChangeFormu {
public:
    virtual void ChangeFormuToDirect(int itemRow, int subRow) = 0;
    virtual void ChangeFormuToParam(int itemRow, int subRow, quintptr group, quintptr formula,
                                    const std::map<QString, QString>& values) = 0;
    virtual ~IChangeFormu() = default;
};
