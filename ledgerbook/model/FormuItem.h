#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/Formulate.h"

#include <QString>
#include <memory>

namespace platform {
class CArchive;
}
namespace ELEMENT {
class CElmntCalcPropAry;
class IParamGrid;
} // namespace ELEMENT

class CFormuItem;
using FormuItemPtr = std::shared_ptr<const CFormuItem>;

// An object holding one shared formula and answering a name and a hint: a parameter of a
// parametric component, a supplementary quantity, or a collection of them.
class LEDGERBOOK_EXPORT CFormuItem {
public:
    CFormuItem();
    explicit CFormuItem(const QString& text);
    explicit CFormuItem(VL_RESULT::FormulatePtr formula);
    virtual ~CFormuItem();

    // A copy of the same class sharing the formula.
    virtual FormuItemPtr Clone() const = 0;
    // A new item edited in its dialog, or null when nothing changed (the dialog was cancelled
    // or the item has none). The collection is the one the item belongs to.
    virtual FormuItemPtr EditByDlg(const ELEMENT::CElmntCalcPropAry& collection) const;
    // Reads a stored formula text; a clone of this item holding the formula built from it.
    virtual FormuItemPtr Load(platform::CArchive& ar) const;
    // The text with names of parameters replaced by their values; unchanged here.
    virtual QString ReplaceName(const QString& text) const { return text; }
    virtual void Save(platform::CArchive& ar) const;
    // Fills the cells of one grid row; nothing here.
    virtual void FillGridRow(int row, ELEMENT::IParamGrid& grid) const;
    virtual QString GetName() const { return {}; }
    virtual QString GetDescription() const { return {}; }

    const VL_RESULT::FormulatePtr& GetFormula() const { return m_formula; }
    // A clone holding `formula`.
    FormuItemPtr WithFormula(VL_RESULT::FormulatePtr formula) const;
    // A clone holding the formula the factory makes of `text`.
    FormuItemPtr WithFormula(const QString& text) const;

    // Every whole-word `name` in `text` replaced by `value`, written in plain decimals at full
    // precision (expressions have no exponent) and in brackets when negative, so "a-L" with
    // L = -3 reads a-(-3).
    static QString SubstituteVariable(const QString& text, const QString& name, double value);

protected:
    CFormuItem(const CFormuItem&) = default;

private:
    VL_RESULT::FormulatePtr m_formula;
};

// The amounts the user already knows, one per calculation kind, typed directly.
#define LEDGERBOOK_DECLARE_SUPPLEMENT(ClassName)                                                  \
    class LEDGERBOOK_EXPORT ClassName final : public CFormuItem {                                \
    public:                                                                                       \
        using CFormuItem::CFormuItem;                                                             \
        static const FormuItemPtr& Prototype();                                                   \
        FormuItemPtr Clone() const override { return std::make_shared<ClassName>(GetFormula()); } \
        QString GetName() const override;                                                         \
        QString GetDescription() const override;                                                  \
    };

LEDGERBOOK_DECLARE_SUPPLEMENT(CSupplementMass)
LEDGERBOOK_DECLARE_SUPPLEMENT(CSupplementArea)
LEDGERBOOK_DECLARE_SUPPLEMENT(CSupplementVolume)
LEDGERBOOK_DECLARE_SUPPLEMENT(CSupplementCount)
LEDGERBOOK_DECLARE_SUPPLEMENT(CSupplementLength)

#undef LEDGERBOOK_DECLARE_SUPPLEMENT
