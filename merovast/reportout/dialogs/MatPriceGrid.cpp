/*
 * Gives the price grid its headings, widths, colours and read-only cells. The Column numbers index
 * the widths, the headings and the background colours alike, so a new or moved column has to be
 * changed in all of them. The setters only fill cells; the styles are laid on separately by
 * ApplyColumnStyles once the rows exist.
 */
#include "merovast/reportout/dialogs/MatPriceGrid.h"

#include "corestone/services/VorlinComAppDataDir.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const int kDefaultWidths[] = {10, 210, 60, 70, 150, 380};

// Empty when the data directory cannot be had, so the constructor still gets through.
QString settingsFile()
{
    try {
        return myfile::CVorlinComAppDataDir::Singleton().GetDir() + u"/Merovast.ini"_s;
    } catch (const std::overflow_error&) {
        return QString();
    }
}

} // namespace

CMatPriceGrid::CMatPriceGrid(QWidget* parent)
    : CTallysheetCtrl(true, parent)
{
    ColWidths().InitDef(kDefaultWidths, 6, settingsFile(), u"CMatPriceGrid"_s);
}

CMatPriceGrid::~CMatPriceGrid() = default;

void CMatPriceGrid::SetItemCount(int rows)
{
    SetRowCount(rows);
}

void CMatPriceGrid::SetNo(int row, const QString& text)
{
    SetItemText(row, colNo, text);
}

void CMatPriceGrid::SetItemName(int row, const QString& text)
{
    SetItemText(row, colName, text);
}

void CMatPriceGrid::SetDefPriceUnit(int row, const QString& priceUnit)
{
    SetItemText(row, colUnit, priceUnit);
}

// Reaches only the rows present at the call, so it has to run again after the grid is refilled.
void CMatPriceGrid::ApplyColumnStyles()
{
    // Row 0 is the heading, and the number column is left out as well.
    for (int row = 1; row < GetRowCount(); ++row)
        for (int col = colName; col <= colSupplier; ++col) {
            const auto [text, back] = GetColTextColor(row, 0, col);
            SetItemFgColour(row, col, text);
            SetItemBkColour(row, col, back);
            // The flag is added to the present state, so the cell's other state bits stay.
            if (GetColReadOnly(row, 0, col))
                SetItemState(row, col, GetItemState(row, col) | UI::grid::GVIS_READONLY);
        }
}

void CMatPriceGrid::GetHeadNames(QStringList& names) const
{
    names = {u" "_s, u"名称"_s, u"价格(元)"_s, u"单位"_s, u"信息价(元)"_s, u"供应商"_s};
}

std::pair<CMatPriceGrid::DWORD, CMatPriceGrid::DWORD> CMatPriceGrid::GetColTextColor(int, int, int col) const
{
    const DWORD blue = UI::RGB(0x80, 0xC4, 0xFF);
    const DWORD violet = UI::RGB(0xC4, 0xC4, 0xFF);
    const DWORD white = UI::RGB(0xFF, 0xFF, 0xFF);
    // Indexed by Column: colPrice (2) is white, colUnit (3) violet. A column outside 0 to 5 gets
    // white.
    const DWORD backs[] = {white, blue, white, violet, blue, violet};
    return {UI::RGB(0, 0, 0), col >= 0 && col < 6 ? backs[col] : white};
}
