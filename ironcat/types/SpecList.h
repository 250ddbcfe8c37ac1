#pragma once

#include <QString>
#include <QStringList>

namespace VL_MAT {

class ISpecListCtrl;

// The editor's specification list: the two first columns stay, the value columns after
// them are replaced by `titles`, sharing the width left beside the first column.
void LayoutSpecListColumns(ISpecListCtrl* list, const QStringList& titles);

// Writes one row: code, name, then one text per further column.
void FillSpecRow(ISpecListCtrl* list, int row, const QString& code, const QString& name, const QStringList& further);

// Appends a row; false when the list refused it.
bool AppendSpecRow(ISpecListCtrl* list, const QString& code, const QString& name, const QStringList& further);

} // namespace VL_MAT
