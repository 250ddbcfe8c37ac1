#pragma once

#include "ironcat/model/StatType.h"
#include "ledgerbook/LedgerbookExport.h"

#include <QString>
#include <memory>
#include <vector>

namespace ELEMENT {
class CEaRCps;
}

class CPageSubtotal;

// The writer of one row of the component calculation sheet: kinds + 2 cells a row.
class LEDGERBOOK_EXPORT CRowCursor {
public:
    CRowCursor(std::vector<QString>& cells, int colCount) : m_cells(cells), m_colCount(colCount) {}

    // Appends a row of empty cells and makes it current.
    void NewRow();
    void SetNo(const QString& text) { Cell(0) = text; }
    void SetName(const QString& text) { Cell(1) = text; }
    // Kind column i; an empty text shows "0".
    void SetAmount(int i, const QString& text) { Cell(2 + i) = text.isEmpty() ? QStringLiteral("0") : text; }

private:
    QString& Cell(int i);

    std::vector<QString>& m_cells;
    int m_colCount;
    std::size_t m_row = 0;
};

// The writer of one row of the detailed calculation sheet: nine cells, "序号", "名称",
// "类型规格牌号", "工程量计算公式", "个数", "计算系数", "构件数", "计算结果", "注释".
class LEDGERBOOK_EXPORT IDetailRowWriter {
public:
    virtual ~IDetailRowWriter();
    virtual void NewRow() = 0;
    virtual void SetNo(const QString& text) = 0;
    virtual void SetName(const QString& text) = 0;
    virtual void SetTypeSpec(const QString& text) = 0;
    virtual void SetGrade(const QString& text) = 0;
    virtual void SetCount(const QString& text) = 0;
    virtual void SetElementCount(const QString& text) = 0;
    virtual void SetMemo(const QString& text) = 0;
    // Builds the joined cells of an item row; a component row (with a number) keeps them empty.
    virtual void Finish() = 0;
    virtual void SetFormula(const QString& text) = 0;
    virtual void SetCoefA(const QString& text) = 0;
    virtual void SetCoefB(const QString& text) = 0;
    virtual void SetResult(const QString& text) = 0;
    virtual void SetResultCell(const QString& text) = 0;
    virtual void FinishCells() = 0;
};

// The detailed sheet's writer over a vector of cells.
class LEDGERBOOK_EXPORT CDetailRowWriter final : public IDetailRowWriter {
public:
    static constexpr int ColCount = 9;
    explicit CDetailRowWriter(std::vector<QString>& cells) : m_cells(cells) {}

    void NewRow() override;
    void SetNo(const QString& text) override;
    void SetName(const QString& text) override { Cell(1) = text; }
    void SetTypeSpec(const QString& text) override { m_typeSpec = text; }
    void SetGrade(const QString& text) override { m_grade = text; }
    void SetCount(const QString& text) override { Cell(4) = text; }
    void SetElementCount(const QString& text) override { Cell(6) = text; }
    void SetMemo(const QString& text) override { Cell(8) = text; }
    void Finish() override;
    void SetFormula(const QString& text) override { Cell(3) = text; }
    void SetCoefA(const QString& text) override { m_coefA = text; }
    void SetCoefB(const QString& text) override { m_coefB = text; }
    void SetResult(const QString& text) override { m_result = text; }
    void SetResultCell(const QString& text) override { Cell(7) = text; }
    void FinishCells() override;

private:
    QString& Cell(int i);

    QString m_typeSpec, m_grade, m_no, m_result, m_coefA, m_coefB;
    std::vector<QString>& m_cells;
    std::size_t m_row = 0;
};

// What a calculation item hands, line by line, when it describes one quantity for the
// detailed sheet (its DescribeTo).
class LEDGERBOOK_EXPORT CAmountCell {
public:
    virtual ~CAmountCell();
    virtual void SetName(const QString& name) = 0;
    // The type name immediately followed by the specification name.
    virtual void SetTypeSpec(const QString& typeSpec) = 0;
    // Only when the item has a grade.
    virtual void SetGrade(const QString& grade) = 0;
    virtual void SetCount(const QString& countText) = 0;
    virtual void SetMemo(const QString& memo) = 0;
    virtual void SetFormula(const QString& formulaText) = 0;
    // The specification's coefficient text and its unit, for the quantity's kind.
    virtual void SetCoefText(const QString& coefText) = 0;
    virtual void SetCoefUnit(const QString& unitText) = 0;
    virtual void SetResult(double value, int decimals) = 0;
};

// The amount cell of a component: hands an item's texts to the writer of the row being
// written, and the component's amounts to the rows that total them.
class LEDGERBOOK_EXPORT CItemAmountCell final : public CAmountCell {
public:
    CItemAmountCell(ELEMENT::CEaRCps* component, double coef) : m_component(component), m_coef(coef) {}

    // Writes item `item`'s quantity line `part` through `writer`, amounts times `coef`.
    void CalcAmount(IDetailRowWriter& writer, double coef, int item, int part);
    // The component's own totals for the kinds, times the coefficient it was walked with.
    CStatTypeAmountAry GetAmounts(const CStatTypeArray& kinds) const;

    ELEMENT::CEaRCps* GetComponent() const { return m_component; }
    double GetCoef() const { return m_coef; }

    void SetName(const QString& name) override;
    void SetTypeSpec(const QString& typeSpec) override;
    void SetGrade(const QString& grade) override;
    void SetCount(const QString& countText) override;
    void SetMemo(const QString& memo) override;
    void SetFormula(const QString& formulaText) override;
    void SetCoefText(const QString& coefText) override;
    void SetCoefUnit(const QString& unitText) override;
    void SetResult(double value, int decimals) override;

private:
    ELEMENT::CEaRCps* m_component;
    double m_coef;
};

// One row of a calculation sheet.
class LEDGERBOOK_EXPORT CSheetRow {
public:
    virtual ~CSheetRow();
    // A row of the component sheet; nothing by default.
    virtual void WriteSheetRow(CRowCursor& cursor, CPageSubtotal& subtotal, const CStatTypeArray& kinds);
    virtual void WriteDetailRow(IDetailRowWriter& writer, CPageSubtotal& subtotal, const CStatTypeArray& kinds) = 0;
};

// A component: its number, name and totals.
class LEDGERBOOK_EXPORT CElementRow final : public CSheetRow {
public:
    CElementRow(std::uint32_t index, const QString& name, ELEMENT::CEaRCps* component, double coef)
        : m_cell(component, coef), m_name(name), m_index(index)
    {
    }

    void WriteSheetRow(CRowCursor& cursor, CPageSubtotal& subtotal, const CStatTypeArray& kinds) override;
    void WriteDetailRow(IDetailRowWriter& writer, CPageSubtotal& subtotal, const CStatTypeArray& kinds) override;

    const CItemAmountCell& GetCell() const { return m_cell; }
    const QString& GetName() const { return m_name; }
    std::uint32_t GetIndex() const { return m_index; }

private:
    CItemAmountCell m_cell;
    QString m_name;
    std::uint32_t m_index;
};

// One quantity line of a calculation item: detailed sheet only.
class LEDGERBOOK_EXPORT CItemRow final : public CSheetRow {
public:
    CItemRow(ELEMENT::CEaRCps* component, int item, double coef, int part)
        : m_item(item), m_part(part), m_cell(component, coef), m_coef(coef)
    {
    }

    void WriteDetailRow(IDetailRowWriter& writer, CPageSubtotal& subtotal, const CStatTypeArray& kinds) override;

    int GetItem() const { return m_item; }
    int GetPart() const { return m_part; }
    double GetCoef() const { return m_coef; }

private:
    int m_item;
    int m_part;
    CItemAmountCell m_cell;
    double m_coef;
};

// The amounts of the component rows of one page.
class LEDGERBOOK_EXPORT CPageSubtotal {
public:
    CPageSubtotal() : m_name(QStringLiteral("本页构件小计:  ")) {}

    void Add(const CStatTypeAmountAry& amounts) { m_amounts = m_amounts + amounts; }
    const CStatTypeAmountAry& GetAmounts() const { return m_amounts; }
    const QString& GetName() const { return m_name; }

    void WriteSheetRow(CRowCursor& cursor, const CStatTypeArray& kinds) const;
    void WriteDetailRow(IDetailRowWriter& writer) const;

private:
    CStatTypeAmountAry m_amounts;
    QString m_name;
};

// The rows of a calculation sheet, owned.
class LEDGERBOOK_EXPORT CSheetRowList {
public:
    CSheetRowList() = default;
    CSheetRowList(const CSheetRowList&) = delete;
    CSheetRowList& operator=(const CSheetRowList&) = delete;

    void AddElementRow(std::uint32_t index, const QString& name, ELEMENT::CEaRCps* component, double coef);
    void AddItemRow(ELEMENT::CEaRCps* component, int item, double coef, int part);
    void Clear() { m_rows.clear(); }
    int Count() const { return static_cast<int>(m_rows.size()); }
    const CSheetRow* At(int i) const { return m_rows[static_cast<std::size_t>(i)].get(); }

    // Rows first to last - 1, as far as there are rows.
    void WriteSheetRange(int first, int last, CRowCursor& cursor, CPageSubtotal& subtotal,
                         const CStatTypeArray& kinds) const;
    void WriteDetailRange(int first, int last, IDetailRowWriter& writer, CPageSubtotal& subtotal,
                          const CStatTypeArray& kinds) const;

private:
    std::vector<std::unique_ptr<CSheetRow>> m_rows;
};
