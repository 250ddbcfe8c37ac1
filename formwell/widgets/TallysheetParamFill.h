#pragma once

#include "formwell/FormwellExport.h"
#include "formwell/model/FormuTargets.h"

namespace UI {
class CTallysheetCtrl;
}

namespace formu {

// Lets a formula fill a result grid with its variables.
class FORMWELL_EXPORT CTallysheetParamFill : public IFormuParamGrid {
public:
    explicit CTallysheetParamFill(UI::CTallysheetCtrl& grid) : m_grid(grid) {}

    void FillText(const QStringList& cells, int row, int col) override;

private:
    UI::CTallysheetCtrl& m_grid;
};

} // namespace formu
