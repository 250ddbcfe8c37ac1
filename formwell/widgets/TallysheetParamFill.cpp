/*
 * Passes a formula's cell texts on to a grid, which must outlive this adapter.
 */
#include "formwell/widgets/TallysheetParamFill.h"

#include "tallysheet/grid/TallysheetCtrl.h"

namespace formu {

void CTallysheetParamFill::FillText(const QStringList& cells, int row, int col)
{
    m_grid.FillText(cells, row, col);
}

} // namespace formu
