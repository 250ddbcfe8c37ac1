#include "formwell/widgets/ParamGrid.h"

#include "corestone/services/VorlinComAppDataDir.h"

#include <stdexcept>

namespace UI {
namespace {

const int kDefaultWidths[] = {20, 75, 75};

// The settings file as this grid names it; empty (widths not kept) when its folder can be
// neither found nor made.
QString settingsFile()
{
    try {
        return myfile::CVorlinComAppDataDir::Singleton().GetDir() + QStringLiteral("/Merovast.ini");
    } catch (const std::overflow_error&) {
        return QString();
    }
}

} // namespace

CParamGrid::CParamGrid(QWidget* parent)
    : CTallysheetCtrl(false, parent)
{
    ColWidths().InitDef(kDefaultWidths, 3, settingsFile(), QStringLiteral("CParamGrid"));
}

CParamGrid::~CParamGrid() = default;

void CParamGrid::DoDelContent()
{
    if (GetRowCount() > 1)
        SetRowCount(1);
}

int CParamGrid::FindRow(const QString& name)
{
    for (int row = GetRowCount() - 1; row > 0; --row) {
        if (GetItemText(row, 1) == name)
            return row;
    }
    return 0;
}

void CParamGrid::ReplaceVal(const QString& name, const QString& value)
{
    const int row = FindRow(name);
    if (row <= 0)
        return;
    SetItemText(row, 2, value);
    viewport()->update();
}

void CParamGrid::GetHeadNames(QStringList& names) const
{
    names = {QStringLiteral(" "), QStringLiteral("名称"), QStringLiteral("值")};
}

std::pair<CParamGrid::DWORD, CParamGrid::DWORD> CParamGrid::GetColTextColor(int, int, int col) const
{
    return {RGB(0, 0, 0), col == 1 ? RGB(0x80, 0xC4, 0xFF) : RGB(0xFF, 0xFF, 0xFF)};
}

} // namespace UI
