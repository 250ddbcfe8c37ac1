#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/Formulate.h"

#include <QString>

namespace VL_RESULT {
class CCalItem;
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

private:
    CCurCalcItem() = default;

    VL_RESULT::CCalItem* m_item = nullptr;
};

} // namespace cur
