/*
 * Gives the parameter grid its columns and lets a collection write into it through CCells, which
 * sets each cell's colours and read-only state along with its text.
 */
#include "ledgerbook/window/DlgParamViewGrid.h"

#include "formwell/model/MerovastIni.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
// One width per column; the count passed to InitDef has to match this array.
const int kDefaultWidths[] = {10, 240, 110};
}

CDlgParamViewGrid::CDlgParamViewGrid(QWidget* parent) : CTallysheetCtrl(true, parent)
{
    ColWidths().InitDef(kDefaultWidths, 3, singleton::CMerovastIni::Singleton().GetPath(), u"CDlgParamViewGrid"_s);
}

CDlgParamViewGrid::~CDlgParamViewGrid() = default;

void CDlgParamViewGrid::GetHeadNames(QStringList& names) const
{
    names = {u" "_s, u"名称"_s, u"值"_s};
}

std::pair<CDlgParamViewGrid::DWORD, CDlgParamViewGrid::DWORD>
CDlgParamViewGrid::GetColTextColor(int, int, int col) const
{
    return {UI::RGB(0, 0, 0), col == 2 ? UI::RGB(0xFF, 0xFF, 0xFF) : UI::RGB(128, 196, 255)};
}

void CDlgParamViewGrid::CCells::SetItemText(int row, int col, const QString& text)
{
    if (!m_grid.IsValid(row, col))
        return;
    // The qualified name calls the base class version directly, without virtual dispatch.
    m_grid.CGridCtrl::SetItemText(row, col, text);
    const auto [fore, back] = m_grid.GetColTextColor(row, 0, col);
    m_grid.SetItemFgColour(row, col, fore);
    m_grid.SetItemBkColour(row, col, back);
    const auto state = m_grid.GetItemState(row, col);
    // Changes the read-only bit alone and keeps the other state bits: column 2 loses it, columns 0
    // and 1 gain it.
    m_grid.SetItemState(row, col, m_grid.GetColReadOnly(row, 0, col) ? state | UI::grid::GVIS_READONLY
                                                                     : state & ~UI::grid::GVIS_READONLY);
}

void CDlgParamViewGrid::CCells::Repaint()
{
    m_grid.viewport()->update();
}
