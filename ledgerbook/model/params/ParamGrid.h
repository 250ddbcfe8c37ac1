#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QString>

namespace ELEMENT {

// The part of a result grid that parameter and supplementary items fill; the window side
// adapts the real grid, so the model stays free of widgets. The parameter pane's grid
// implements it beside IParamGridView.
class LEDGERBOOK_EXPORT IParamGrid {
public:
    virtual ~IParamGrid();
    // Rows including the heading row 0.
    virtual void SetRowCount(int rows) = 0;
    virtual void SetItemText(int row, int col, const QString& text) = 0;
    // Repaints the whole grid, background included.
    virtual void Repaint() = 0;
};

} // namespace ELEMENT
