#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/Formulate.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CFormuItem;
class CStatType;
class CAmountCell;

namespace flyweight {
class CCacheSpec;
}
namespace platform {
class CArchive;
}

namespace VL_RESULT {

// One calculated quantity of a calculation item: its formula and the value last computed.
class LEDGERBOOK_EXPORT CCalItem {
public:
    CCalItem();
    virtual ~CCalItem();
    virtual std::unique_ptr<CCalItem> Clone() const;
    virtual int GetKind() const { return 0; }
    virtual QString GetName() const { return {}; }
    virtual QString GetUnit() const { return {}; }
    // Decimals of the value in the calculation sheets.
    virtual int GetDecimals() const { return 3; }

    const FormulatePtr& GetFormulate() const { return m_formula; }
    void SetFormulate(FormulatePtr formula);
    void SetFormula(const QString& text);
    double GetValue() const { return m_value; }

    // value := (own formula, else the default formula, else 0) x count x coefficient.
    void Compute(double count, double coefficient, const CFormulate* defaultFormula);
    void ComputeWithSpec(double count, const flyweight::CCacheSpec& spec, const CCalItem& first);

    QString GetFormulaText() const { return m_formula->GetText(); }
    QString GetShowText() const { return m_formula->GetShowText(); }
    // The quantity line of a result row, e.g. 质量:7.85kg/m*6*2=94.20 kg.
    QString GetResultLine(const QString& countText, const flyweight::CCacheSpec& spec, const CCalItem& first) const;
    // The same line appended to out, for tables written by the million.
    void AppendResultLine(QString& out, const QString& countText, const flyweight::CCacheSpec& spec,
                          const CCalItem& first) const;
    void FillResultLine(QStringList& cells, int index, const QString& countText, const flyweight::CCacheSpec& spec,
                        const CCalItem& first) const;

    void Store(platform::CArchive& ar) const;
    void Load(platform::CArchive& ar);

protected:
    CCalItem(const CCalItem&) = default;
    CCalItem& operator=(const CCalItem&) = default;

private:
    FormulatePtr m_formula;
    double m_value = 0.0;
};

#define LEDGERBOOK_DECLARE_CALITEM(ClassName)                  \
    class LEDGERBOOK_EXPORT ClassName final : public CCalItem { \
    public:                                                     \
        ClassName() = default;                                  \
        explicit ClassName(const CCalItem& other);              \
        std::unique_ptr<CCalItem> Clone() const override;       \
        int GetKind() const override;                           \
        QString GetName() const override;                       \
        QString GetUnit() const override;                       \
        int GetDecimals() const override;                       \
    };

LEDGERBOOK_DECLARE_CALITEM(CCalItemMass)
LEDGERBOOK_DECLARE_CALITEM(CCalItemArea)
LEDGERBOOK_DECLARE_CALITEM(CCalItemVolume)
LEDGERBOOK_DECLARE_CALITEM(CCalItemCount)
LEDGERBOOK_DECLARE_CALITEM(CCalItemLength)

#undef LEDGERBOOK_DECLARE_CALITEM

// The quantity of a kind 0 to 4, new or carrying another quantity's formula and value;
// null for any other kind.
LEDGERBOOK_EXPORT std::unique_ptr<CCalItem> CreateCalItem(int kind, const CCalItem* copyOf = nullptr);

// Whether a specification yields a quantity of the kind: a kind counts when it has a unit
// the unit table knows. Built-in sections thus yield mass and area; their volume and count
// come without a unit and their length per metre ("m/m") is no unit of the table.
LEDGERBOOK_EXPORT bool YieldsKind(const flyweight::CCacheSpec& spec, int kind);

// The quantities of one calculation item, one per kind its specification yields, in kind
// order, never fewer than one. The first quantity's formula is the default of the others.
class LEDGERBOOK_EXPORT CCalItemList {
public:
    CCalItemList();
    CCalItemList(const CCalItemList& other);
    CCalItemList& operator=(const CCalItemList& other);
    // The source keeps no quantity: it is meant to be destroyed or assigned next.
    CCalItemList(CCalItemList&& other) noexcept = default;
    CCalItemList& operator=(CCalItemList&& other) noexcept = default;
    virtual ~CCalItemList();

    int Count() const { return static_cast<int>(m_items.size()); }
    // The caller keeps i in [0, Count()).
    CCalItem* At(int i) const { return m_items[static_cast<std::size_t>(i)].get(); }
    int KindAt(int i) const { return At(i)->GetKind(); }
    CCalItem* FindKind(int kind) const;
    void Clear() { m_items.clear(); }
    void AddDefault();
    void Append(std::unique_ptr<CCalItem> item) { m_items.push_back(std::move(item)); }

    void ResetFromSpec(const flyweight::CCacheSpec& spec);
    void ComputeAll(const flyweight::CCacheSpec* spec, double count);
    // Recomputes the quantity alone, or all of them for the first, which the others follow.
    void ComputeAt(int i, const flyweight::CCacheSpec& spec, double count);
    // Outside the list nothing happens.
    void SetFormulaAt(int i, const QString& text, const flyweight::CCacheSpec& spec, double count);
    bool Rebind(const CFormuItem& variables);
    double ValueOfKind(const CStatType& kind) const;
    void MakeCurrent(int i) const;
    // Hands the amount of each listed kind the list holds, times the coefficient, to the item
    // sink of the running total pass, one record each; with no kind listed, one record
    // without an amount (the item collector counts items so).
    void Total(double coefficient, const CStatType& kinds) const;
    // Quantity i's formula (the first quantity's when its own shows nothing) and value, as a
    // line of the detailed calculation sheet.
    void DescribeTo(CAmountCell& sink, int i) const;

    // Only the first quantity's cells unless the extra rows are shown.
    void FillFormulaCells(QStringList& cells, int columnsPerRow, int firstColumn, bool extraRows) const;
    void FillResultCells(QStringList& cells, int columnsPerRow, int firstColumn, const QString& countText,
                         const flyweight::CCacheSpec* spec, bool extraRows) const;

    void Store(platform::CArchive& ar) const;
    // A kind index outside 0 to 4 throws CArchiveException (badIndex); the list is then left
    // as it was.
    void Load(platform::CArchive& ar);

private:
    std::vector<std::unique_ptr<CCalItem>> m_items;
};

} // namespace VL_RESULT
