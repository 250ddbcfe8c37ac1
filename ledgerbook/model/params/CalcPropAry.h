#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/FormuItem.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace UNIT {
class CUnit;
}

namespace ELEMENT {

class CElmntCalcPropAry;
using CalcPropAryPtr = std::shared_ptr<const CElmntCalcPropAry>;

// One named parameter of a parametric component; formulas of its calculation items use the
// name as a variable.
class LEDGERBOOK_EXPORT CElmntCalcProp final : public CFormuItem {
public:
    CElmntCalcProp(const QString& name, const QString& value, const QString& description, const QString& unit);

    FormuItemPtr Clone() const override;
    FormuItemPtr EditByDlg(const CElmntCalcPropAry& collection) const override;
    FormuItemPtr Load(platform::CArchive& ar) const override;
    void Save(platform::CArchive& ar) const override;
    // Every whole-word name in the text replaced by the parameter's value.
    QString ReplaceName(const QString& text) const override;
    void FillGridRow(int row, IParamGrid& grid) const override;
    QString GetName() const override { return m_name; }
    QString GetDescription() const override { return m_description; }
    const UNIT::CUnit* GetUnit() const { return m_unit; }
    QString GetUnitText() const;

private:
    CElmntCalcProp(const CElmntCalcProp&) = default;

    QString m_name;
    QString m_description;
    const UNIT::CUnit* m_unit;
};

// The parameters, or the supplementary quantities, of a component: an ordered list of
// shared items. A collection never changes once made: each change answers a changed copy
// that shares the untouched items, and the owner swaps its pointer.
class LEDGERBOOK_EXPORT CElmntCalcPropAry final : public CFormuItem {
public:
    CElmntCalcPropAry() = default;
    explicit CElmntCalcPropAry(std::vector<FormuItemPtr> items) : m_items(std::move(items)) {}
    // One parameter per index of the template's parallel lists (the shortest decides).
    static CalcPropAryPtr FromTemplate(const QStringList& names, const QStringList& values,
                                       const QStringList& descriptions, const QStringList& units);

    // Shared constants.
    static const CalcPropAryPtr& Empty();
    static const FormuItemPtr& EmptyParam();
    // The five supplementary quantities in kind order, each without a formula.
    static const CalcPropAryPtr& DefaultSupplement();

    FormuItemPtr Clone() const override;
    // The supplementary collection read from its five stored formula texts.
    FormuItemPtr Load(platform::CArchive& ar) const override;
    // Each item's Save in order, without a count: the owner frames the items.
    void Save(platform::CArchive& ar) const override;
    // Each item's substitution in turn, the output of one the input of the next.
    QString ReplaceName(const QString& text) const override;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Null outside the list.
    FormuItemPtr At(int index) const;
    int IndexOfName(const QString& name) const;

    // Changed copies; null where the index or name is not in the list or nothing changed.
    CalcPropAryPtr SetItem(int index, FormuItemPtr item) const;
    CalcPropAryPtr SetValueAt(int index, const QString& text) const;
    CalcPropAryPtr SetValueByName(const QString& name, const QString& text) const;
    // The item edited in its own dialog.
    CalcPropAryPtr EditAt(int index) const;
    CalcPropAryPtr RemoveAt(int index) const;
    CalcPropAryPtr Add(const QString& name, const QString& description, const QString& value,
                       const QString& unit) const;

    // The heading row and one row per item.
    void FillGrid(IParamGrid& grid) const;
    // The value of `text` evaluated with these parameters, as a plain decimal text that reads
    // back as the same value.
    QString GetValueText(const QString& text) const;

private:
    bool validIndex(int index) const { return index >= 0 && index < GetCount(); }

    std::vector<FormuItemPtr> m_items;
};

} // namespace ELEMENT
