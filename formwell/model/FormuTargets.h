#pragma once

#include "formwell/FormwellExport.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace formu {

// The list of a combo box that the formula library fills: an entry's text and its item data
// (the address of the library object it stands for, handed back to SetCur when chosen).
class FORMWELL_EXPORT IFormuComboBox {
public:
    virtual ~IFormuComboBox();
    virtual void AddEntry(const QString& text, quintptr itemData) = 0;
};

// A parameter grid that a formula fills with its variables: the cells row after row, three a
// row below the head row, and the cell to select afterwards.
class FORMWELL_EXPORT IFormuParamGrid {
public:
    virtual ~IFormuParamGrid();
    virtual void FillText(const QStringList& cells, int row, int col) = 0;
};

} // namespace formu
