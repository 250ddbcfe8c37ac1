#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QString>
#include <QStringList>

namespace VL_RESULT {
class CCalItem;
}
namespace flyweight {
class CCacheSpec;
}

namespace option {

// Whether steel-structure result rows show a sub-row per further quantity (their area and
// other lines). Kept in the settings file, section "Option", key "ShowSSAreaRow".
class LEDGERBOOK_EXPORT CShowOtherRow {
public:
    // Reads the setting on first use; a missing key shows the rows.
    static CShowOtherRow& Singleton();

    bool IsShow() const { return m_show; }
    // save false: `checked` takes the setting. save true: the setting takes `checked` and is
    // written ("1" or "0"); when the file cannot be written the running program still uses it.
    void Update(bool& checked, bool save);

    // Grows `cells` by n cells, or by n per sub-row while the rows are shown.
    void ResizeStraryResult(int n, QStringList& cells, int subRows) const;
    // Quantity line of sub-row `subRow` into cell stride x subRow + offset; false (and nothing
    // written) for a further sub-row while those are hidden.
    bool FillResult(QStringList& cells, int stride, int offset, const QString& countText,
                    const flyweight::CCacheSpec* spec, const VL_RESULT::CCalItem* item,
                    const VL_RESULT::CCalItem* first, int subRow) const;
    bool FillFormulate(QStringList& cells, int stride, int offset, const VL_RESULT::CCalItem* item, int subRow) const;
    // The formula cell at `index`, only while further sub-rows are shown.
    void FillFormulate(const VL_RESULT::CCalItem& item, QStringList& cells, int index) const;

private:
    CShowOtherRow();

    bool m_show = true;
};

} // namespace option
