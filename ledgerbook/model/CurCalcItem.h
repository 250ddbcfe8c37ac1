#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/Formulate.h"

#include <QString>

namespace VL_RESULT {
class CCalItem;
}
namespace ELEMENT {
class CEaRCps;
}

namespace cur {

// The quantity the formula dialog works on. It owns nothing: callers make a quantity
// current right before they use this object.
class LEDGERBOOK_EXPORT CCurCalcItem {
public:
    static CCurCalcItem& Singleton();

    void Init(VL_RESULT::CCalItem* item) { m_item = item; }
    VL_RESULT::CCalItem* GetCur() const { return m_item; }

    // The current quantity's formula save text; empty without a current quantity.
    QString GetSaveFmtStr() const;
    // The formula edits below recompute nothing; they do nothing without a current quantity.
    void UpdateFormu(const QString& text);
    void ChangeFormuToDirect();
    void ChangeFormuToParam();
    void ReplaceFormulate(VL_RESULT::FormulatePtr formula);
    // Records (does not carry out) the undoable replace of the current quantity's formula by
    // `formula` in cell (itemRow, subRow) of `component`.
    void AddReplaceFormulateCmd(ELEMENT::CEaRCps* component, int itemRow, int subRow,
                                VL_RESULT::FormulatePtr formula);
    // Makes that quantity current and opens the formula dialog on its formula; true when the
    // user confirmed.
    bool EditFormuByDialog(int itemRow, int subRow);

private:
    CCurCalcItem() = default;

    VL_RESULT::CCalItem* m_item = nullptr;
};

} // namespace cur
