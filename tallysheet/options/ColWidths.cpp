/*
 * Loads and stores a grid's column widths through an INI section. Saving writes one key per
 * column; applying reads the run of stored widths back and takes it only when its length equals
 * the grid's column count, otherwise the defaults. InitDef has to come first, since without a path
 * and a section nothing is read or written.
 */
#include "tallysheet/options/ColWidths.h"

#include "tallysheet/options/LeadingInt.h"

#include "corestone/grid/GridCtrl.h"
#include "corestone/services/IniFile.h"

namespace opt {

namespace {

QString columnKey(int col) { return QStringLiteral("COL%1").arg(col); }

} // namespace

CColWidths::CColWidths() = default;
CColWidths::~CColWidths() = default;
CColWidths::CColWidths(const CColWidths&) = default;
CColWidths& CColWidths::operator=(const CColWidths&) = default;

void CColWidths::InitDef(const int* widths, int count, const QString& iniPath, const QString& section)
{
    m_defaults.clear();
    // A null array or a count of zero or less leaves the defaults empty, and applying them then
    // changes no column.
    if (widths && count > 0)
        m_defaults.assign(widths, widths + count);
    m_iniPath = iniPath;
    m_section = section;
}

void CColWidths::GetColumnWidth(std::vector<int>& widths, int most) const
{
    if (m_iniPath.isEmpty() || m_section.isEmpty())
        return;
    misc::CIniFile ini(m_iniPath);
    if (!ini.IsSectionExists(m_section))
        return;
    for (int col = 0; col < most; ++col) {
        const int width = leadingInt(ini.GetKeyValue(columnKey(col), m_section));
        // Text such as "wide" parses to 0, so it ends the run just as a negative width does.
        if (width <= 0)
            break;
        widths.push_back(width);
    }
}

void CColWidths::DoSetColumnWidth(UI::grid::CGridCtrl* grid, const std::vector<int>& widths) const
{
    for (int col = 0; col < static_cast<int>(widths.size()); ++col)
        grid->SetColumnWidth(col, widths[static_cast<size_t>(col)]);
}

void CColWidths::SetColumnWidth(UI::grid::CGridCtrl* grid) const
{
    if (!grid)
        return;
    std::vector<int> stored;
    // One key past the columns tells a longer stored list; the rest need not be read.
    GetColumnWidth(stored, grid->GetColumnCount() + 1);
    // With 4 columns at most 5 keys are read: 4 widths fit, while 3 or 5 give the defaults.
    DoSetColumnWidth(grid, static_cast<int>(stored.size()) == grid->GetColumnCount() ? stored : m_defaults);
}

void CColWidths::SaveColumnWidth(UI::grid::CGridCtrl* grid) const
{
    if (!grid || m_iniPath.isEmpty() || m_section.isEmpty())
        return;
    misc::CIniFile ini(m_iniPath);
    for (int col = 0; col < grid->GetColumnCount(); ++col)
        ini.SetKey(QString::number(grid->GetColumnWidth(col)), columnKey(col), m_section);
}

} // namespace opt
