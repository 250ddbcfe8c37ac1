#pragma once

#include "ledgerbook/model/tree/EleAndRstBase.h"

// Base of every result row (the calculation items of a component).
class LEDGERBOOK_EXPORT CElementResult : public ELEMENT::CEaRLeaf {
    PLATFORM_DECLARE_SERIAL(CElementResult)
public:
    CElementResult() = default;

    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::uint32_t GetNodeType() const override;

    // Whether the quantity cell of `subRow` is typed directly (not through the dialog).
    virtual bool IsDirectEditFormula(int subRow) const;
    virtual double GetValueOfKind(const CStatType& kind) const;
    // Makes quantity `subRow` the current calculation item.
    virtual void MakeCurrentItem(int subRow);
    virtual int GetColCount() const;

protected:
    CElementResult(const CElementResult&) = default;
};
