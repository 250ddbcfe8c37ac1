#include "tallysheet/options/ColWidths.h"

#include "corestone/grid/GridCtrl.h"
#include "corestone/services/IniFile.h"

namespace opt {

namespace {

QString columnKey(int col) { return QStringLiteral("COL%1").arg(col); }

// Leading blanks, an optional sign and digits, as the C runtime reads an integer; 0 when the
// text does not start with a number.
long long leadingInteger(const QString& text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > 1'000'000'000)
            return 0; // no real column is that wide
    }
    return negative ? -value : value;
}

} // namespace

CColWidths::CColWidths() = default;
CColWidths::~CColWidths() = default;
CColWidths::CColWidths(const CColWidths&) = default;
CColWidths& CColWidths::operator=(const CColWidths&) = default;

void CColWidths::InitDef(const int* widths, int count, const QString& iniPath, const QString& section)
{
    m_defaults.clear();
    if (widths && count > 0)
        m_defaults.assign(widths, widths + count);
    m_iniPath = iniPath;
    m_section = section;
}

void CColWidths::GetColumnWidth(std::vector<int>& widths) const
{
    if (m_iniPath.isEmpty() || m_section.isEmpty())
        return;
    misc::CIniFile ini(m_iniPath);
    if (!ini.IsSectionExists(m_section))
        return;
    for (int col = 0;; ++col) {
        const long long width = leadingInteger(ini.GetKeyValue(columnKey(col), m_section));
        if (width <= 0)
            break;
        widths.push_back(static_cast<int>(width));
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
    GetColumnWidth(stored);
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
