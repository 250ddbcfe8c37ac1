#pragma once

#include "tallysheet/TallysheetExport.h"

#include <QString>
#include <vector>

namespace UI::grid {
class CGridCtrl;
}

namespace opt {

// The column widths of one kind of grid, kept in a section of the settings file with one key
// "COL<n>" per column. A grid class gives its defaults once; the stored widths win when they
// fit the grid's column count.
class TALLYSHEET_EXPORT CColWidths {
public:
    CColWidths();
    ~CColWidths();
    CColWidths(const CColWidths&);
    CColWidths& operator=(const CColWidths&);

    void InitDef(const int* widths, int count, const QString& iniPath, const QString& section);

    void SetColumnWidth(UI::grid::CGridCtrl* grid) const;
    // Nothing is written while no settings file is named.
    void SaveColumnWidth(UI::grid::CGridCtrl* grid) const;

    const std::vector<int>& GetDefaults() const { return m_defaults; }
    const QString& GetIniPath() const { return m_iniPath; }
    const QString& GetSection() const { return m_section; }

private:
    // The run of stored widths from COL0, at most `most` of them; a value that is not a
    // positive number ends it.
    void GetColumnWidth(std::vector<int>& widths, int most) const;
    void DoSetColumnWidth(UI::grid::CGridCtrl* grid, const std::vector<int>& widths) const;

    std::vector<int> m_defaults;
    QString m_iniPath;
    QString m_section;
};

} // namespace opt
