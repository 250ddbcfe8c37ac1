/*
 * Keeps one on/off setting for further result sub-rows and fills the flat cell lists of result
 * rows by it. At program start it only registers a query function; the settings file is read when
 * the singleton is first asked for. Callers grow a list for their sub-rows and then fill cells by
 * stride, sub-row and offset. Sub-row 0 is filled whatever the setting is.
 */
#include "ledgerbook/reports/ShowOtherRow.h"

#include "formwell/model/MerovastIni.h"
#include "ledgerbook/model/CalItem.h"
#include "ledgerbook/model/rows/SSResult.h"

namespace option {

namespace {

// Both strings must stay defined above the registration below: statics of one file are initialised
// in order, and the constructor that the registered function can trigger reads them.
const QString section = QStringLiteral("Option");
const QString key = QStringLiteral("ShowSSAreaRow");

bool extraRowsShown()
{
    return CShowOtherRow::Singleton().IsShow();
}

// Result rows ask this setting from the start of the program.
[[maybe_unused]] const bool installed = (CSSResult60::SetExtraRowsOption(&extraRowsShown), true);

void putAt(QStringList& cells, int index, const QString& text)
{
    // A negative index means no cell and is ignored. An index past the end pads the list with
    // empty cells: index 4 in a list of 2 appends 3.
    if (index < 0)
        return;
    while (cells.size() <= index)
        cells.append(QString());
    cells[index] = text;
}

} // namespace

CShowOtherRow::CShowOtherRow()
    : m_show(singleton::CMerovastIni::Singleton().GetPrivateProfileIntW(section, key, 1) != 0)
{
}

CShowOtherRow& CShowOtherRow::Singleton()
{
    static CShowOtherRow option;
    return option;
}

void CShowOtherRow::Update(bool& checked, bool save)
{
    if (!save) {
        checked = m_show;
        return;
    }
    singleton::CMerovastIni::Singleton().WritePrivateProfileStringW(section, key,
                                                                    checked ? QStringLiteral("1") : QStringLiteral("0"));
    m_show = checked;
}

void CShowOtherRow::ResizeStraryResult(int n, QStringList& cells, int subRows) const
{
    // With n = 5 and 3 sub-rows this appends 15 cells while shown and 5 while hidden; with 0
    // sub-rows it is 5 either way. The cells are added to those already in the list.
    const int grow = m_show && subRows > 0 ? n * subRows : n;
    for (int i = 0; i < grow; ++i)
        cells.append(QString());
}

bool CShowOtherRow::FillResult(QStringList& cells, int stride, int offset, const QString& countText,
                               const flyweight::CCacheSpec* spec, const VL_RESULT::CCalItem* item,
                               const VL_RESULT::CCalItem* first, int subRow) const
{
    if (!m_show && subRow >= 1)
        return false;
    // The result tells whether the sub-row is displayed, not whether a text was written, so
    // missing data still returns true and leaves the cell as it was.
    if (!item || !spec || !first)
        return true;
    // Stride 5, sub-row 2 and offset 3 give cell 13.
    putAt(cells, stride * subRow + offset, item->GetResultLine(countText, *spec, *first));
    return true;
}

bool CShowOtherRow::FillFormulate(QStringList& cells, int stride, int offset, const VL_RESULT::CCalItem* item,
                                  int subRow) const
{
    if (!m_show && subRow != 0)
        return false;
    if (item)
        putAt(cells, stride * subRow + offset, item->GetFormulaText());
    return true;
}

void CShowOtherRow::FillFormulate(const VL_RESULT::CCalItem& item, QStringList& cells, int index) const
{
    if (m_show)
        putAt(cells, index, item.GetFormulaText());
}

} // namespace option
