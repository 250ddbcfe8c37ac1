/*
 * Turns the rows of a calculation sheet into one flat vector of cell texts, row after row. The row
 * list starts a row on the cursor or writer and lets the row object fill it; component rows also
 * add their amounts to the page subtotal. An item row goes through its amount cell, to which the
 * calculation item describes itself, and the cell forwards each text to the writer noted in a
 * shared current line. Detailed rows are closed by Finish, since some cells are joined from parts
 * that arrive separately.
 */
#include "ledgerbook/reports/SheetRows.h"

#include "ledgerbook/model/FixedText.h"
#include "ledgerbook/model/tree/StlStructEle.h"
#include "ledgerbook/reports/JoinedText.h"

#include <QStringList>

// ---- writers ----

void CRowCursor::NewRow()
{
    // The row is kept as an index, not a pointer, because resizing the vector may move the
    // strings.
    m_row = m_cells.size();
    m_cells.resize(m_cells.size() + static_cast<std::size_t>(m_colCount));
}

QString& CRowCursor::Cell(int i)
{
    // Creates the first row when a text is set on an empty vector. Over a vector that already
    // holds a full row, NewRow must come first, or the texts land in row 0. The column i itself is
    // not checked.
    if (m_cells.size() < m_row + static_cast<std::size_t>(m_colCount))
        NewRow();
    return m_cells[m_row + static_cast<std::size_t>(i)];
}

IDetailRowWriter::~IDetailRowWriter() = default;

void CDetailRowWriter::NewRow()
{
    m_row = m_cells.size();
    m_cells.resize(m_cells.size() + ColCount);
    // The number has to be cleared for each row, since Finish tells component rows from item rows
    // by whether it is empty.
    m_typeSpec.clear();
    m_grade.clear();
    m_no.clear();
}

QString& CDetailRowWriter::Cell(int i)
{
    if (m_cells.size() < m_row + ColCount)
        NewRow();
    return m_cells[m_row + static_cast<std::size_t>(i)];
}

void CDetailRowWriter::SetNo(const QString& text)
{
    // Kept besides the cell so that Finish can see that this row has a number.
    m_no = text;
    Cell(0) = text;
}

namespace {

// Joined texts outlive a writer: a sheet is written a page, and so a writer, at a time.
CJoinedText& typeSpecGrade()
{
    thread_local CJoinedText joined {u" "};
    return joined;
}

CJoinedText& coefficient()
{
    thread_local CJoinedText joined {u" "};
    return joined;
}

} // namespace

void CDetailRowWriter::Finish()
{
    // With number "3" only cell 7 is written here, and cells 2 and 5 stay empty; without a number
    // cells 2 and 5 are joined from their parts too. It must run after the last setter of the row.
    FinishCells();
    if (m_no.isEmpty())
        Cell(2) = typeSpecGrade().Join(m_typeSpec, m_grade);
}

void CDetailRowWriter::FinishCells()
{
    if (m_no.isEmpty())
        Cell(5) = coefficient().Join(m_coefA, m_coefB);
    // Written for both kinds of row, so a component row has to set an empty result to keep this
    // cell blank.
    Cell(7) = m_result;
}

// ---- amount cells ----

CAmountCell::~CAmountCell() = default;

namespace {

// The writer and coefficient of the item row being written; sheets are written on the
// user-interface thread only.
struct CurrentLine {
    // Null outside CalcAmount, which makes the Set methods of the amount cell do nothing.
    IDetailRowWriter* writer = nullptr;
    double coef = 1.0;
};

CurrentLine& currentLine()
{
    static CurrentLine line;
    return line;
}

QString blankWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

void CItemAmountCell::CalcAmount(IDetailRowWriter& writer, double coef, int item, int part)
{
    // Without a component, or with an item index outside 0 to ChildCount - 1, nothing is handed to
    // the writer.
    if (!m_component || item < 0 || item >= m_component->ChildCount())
        return;
    CurrentLine& line = currentLine();
    const CurrentLine saved = line;
    line = {&writer, coef};
    // The destructor puts the previous line back even if DescribeTo throws, so no pointer to a
    // finished writer remains and a nested call returns to the outer row.
    struct Restore {
        CurrentLine& line;
        CurrentLine saved;
        ~Restore() { line = saved; }
    } restore{line, saved};
    // The item calls back the Set methods below on this object, and they find the writer through
    // the current line.
    m_component->ChildAt(item)->DescribeTo(*this, part);
}

CStatTypeAmountAry CItemAmountCell::GetAmounts(const CStatTypeArray& kinds) const
{
    if (!m_component)
        return {};
    // The walk's coefficient already holds the component's count: its own totals, taken
    // without the count, times that coefficient (a count of 0 gives 0, not a division by 0).
    if (const auto* component = dynamic_cast<const CStlStructEle2*>(m_component)) {
        // An own total of 5 walked with coefficient 6 gives 30.
        std::vector<CStatTypeAmount> amounts;
        for (int i = 0; i < kinds.GetCount(); ++i)
            amounts.emplace_back(kinds.GetAt(i), component->TotalOfKind(kinds.GetAt(i)) * m_coef);
        return CStatTypeAmountAry(amounts);
    }
    // Other components have their children's amounts added first and scaled once: (2 + 3) x 4 =
    // 20.
    CStatTypeAmountAry sum;
    for (const ELEMENT::CEleAndRstBase* child : m_component->Children())
        sum = sum + child->GetStatAmounts(kinds);
    return sum * m_coef;
}

void CItemAmountCell::SetName(const QString& name)
{
    if (IDetailRowWriter* writer = currentLine().writer)
        writer->SetName(name);
}

void CItemAmountCell::SetTypeSpec(const QString& typeSpec)
{
    if (IDetailRowWriter* writer = currentLine().writer) {
        writer->SetTypeSpec(typeSpec);
        // The component count is the row's coefficient, written here because the item has no call
        // of its own for it; an item that never sets a type leaves that cell empty.
        writer->SetElementCount(
            VL_RESULT::CNumberTexts::ForThisThread().Get(currentLine().coef, 0, VL_RESULT::CNumberTexts::Form::General));
    }
}

void CItemAmountCell::SetGrade(const QString& grade)
{
    if (IDetailRowWriter* writer = currentLine().writer)
        writer->SetGrade(grade);
}

void CItemAmountCell::SetCount(const QString& countText)
{
    if (IDetailRowWriter* writer = currentLine().writer)
        writer->SetCount(blankWhenEmpty(countText));
}

void CItemAmountCell::SetMemo(const QString& memo)
{
    if (IDetailRowWriter* writer = currentLine().writer)
        writer->SetMemo(blankWhenEmpty(memo));
}

void CItemAmountCell::SetFormula(const QString& formulaText)
{
    if (IDetailRowWriter* writer = currentLine().writer)
        writer->SetFormula(blankWhenEmpty(formulaText));
}

void CItemAmountCell::SetCoefText(const QString& coefText)
{
    if (IDetailRowWriter* writer = currentLine().writer)
        writer->SetCoefA(coefText);
}

void CItemAmountCell::SetCoefUnit(const QString& unitText)
{
    if (IDetailRowWriter* writer = currentLine().writer)
        writer->SetCoefB(unitText);
}

void CItemAmountCell::SetResult(double value, int decimals)
{
    // The value is multiplied before it is formatted, so rounding applies to the final amount:
    // 1.25 with coefficient 4 is formatted as 5, to the given decimals.
    if (IDetailRowWriter* writer = currentLine().writer)
        writer->SetResult(VL_RESULT::CNumberTexts::ForThisThread().Get(value * currentLine().coef, decimals,
                                                                       VL_RESULT::CNumberTexts::Form::Fixed));
}

// ---- rows ----

CSheetRow::~CSheetRow() = default;

// Item rows inherit this, so in the component sheet they take up a row of empty cells and add
// nothing to the subtotal.
void CSheetRow::WriteSheetRow(CRowCursor&, CPageSubtotal&, const CStatTypeArray&) {}

void CElementRow::WriteSheetRow(CRowCursor& cursor, CPageSubtotal& subtotal, const CStatTypeArray& kinds)
{
    const CStatTypeAmountAry amounts = m_cell.GetAmounts(kinds);
    QStringList texts;
    kinds.GetVal(&texts, amounts);
    subtotal.Add(amounts);
    for (int i = 0; i < texts.size(); ++i)
        cursor.SetAmount(i, texts[i]);
    // The index counts from 0 and the number shown from 1; widening first keeps the largest 32-bit
    // index from wrapping to 0.
    cursor.SetNo(QString::number(static_cast<long long>(m_index) + 1));
    cursor.SetName(m_name);
}

void CElementRow::WriteDetailRow(IDetailRowWriter& writer, CPageSubtotal& subtotal, const CStatTypeArray& kinds)
{
    const CStatTypeAmountAry amounts = m_cell.GetAmounts(kinds);
    const QString memo = amounts.GetMemo();
    subtotal.Add(amounts);
    writer.SetNo(QString::number(static_cast<long long>(m_index) + 1));
    // The detailed sheet has no column per kind, so the component's totals appear in brackets
    // behind its name.
    writer.SetName(m_name + QStringLiteral(" (") + memo + QLatin1Char(')'));
    // NewRow does not reset the result, so without this the text of the preceding item row would
    // show up in the component's row.
    writer.SetResult(QString());
}

void CItemRow::WriteDetailRow(IDetailRowWriter& writer, CPageSubtotal&, const CStatTypeArray&)
{
    // The subtotal is left alone: the component row already adds the component's whole totals, and
    // adding its items would count them twice.
    m_cell.CalcAmount(writer, m_coef, m_item, m_part);
}

void CPageSubtotal::WriteSheetRow(CRowCursor& cursor, const CStatTypeArray& kinds) const
{
    cursor.NewRow();
    cursor.SetNo(m_name + u' ');
    QStringList texts;
    kinds.GetVal(&texts, m_amounts);
    // Runs over the kinds, not the texts, so that a kind without a text is passed as empty and
    // shows "0": with 3 kinds and 1 text the last two columns read "0".
    for (int i = 0; i < kinds.GetCount(); ++i)
        cursor.SetAmount(i, i < texts.size() ? texts[i] : QString());
}

void CPageSubtotal::WriteDetailRow(IDetailRowWriter& writer) const
{
    writer.NewRow();
    QString memo = m_amounts.GetMemo();
    if (memo.isEmpty())
        memo = QStringLiteral("无    ");
    // The whole subtotal line goes into the first cell, which SetNo writes at once, so no Finish
    // is needed.
    writer.SetNo(m_name + memo + u' ');
}

void CSheetRowList::AddElementRow(std::uint32_t index, const QString& name, ELEMENT::CEaRCps* component, double coef)
{
    m_rows.push_back(std::make_unique<CElementRow>(index, name, component, coef));
}

void CSheetRowList::AddItemRow(ELEMENT::CEaRCps* component, int item, double coef, int part)
{
    m_rows.push_back(std::make_unique<CItemRow>(component, item, coef, part));
}

void CSheetRowList::WriteSheetRange(int first, int last, CRowCursor& cursor, CPageSubtotal& subtotal,
                                    const CStatTypeArray& kinds) const
{
    // Both ends are clamped, so a page may reach past the list: -2 to 5 over 3 rows writes rows 0,
    // 1 and 2.
    for (int i = std::max(first, 0); i < last && i < Count(); ++i) {
        cursor.NewRow();
        m_rows[static_cast<std::size_t>(i)]->WriteSheetRow(cursor, subtotal, kinds);
    }
}

void CSheetRowList::WriteDetailRange(int first, int last, IDetailRowWriter& writer, CPageSubtotal& subtotal,
                                     const CStatTypeArray& kinds) const
{
    for (int i = std::max(first, 0); i < last && i < Count(); ++i) {
        writer.NewRow();
        m_rows[static_cast<std::size_t>(i)]->WriteDetailRow(writer, subtotal, kinds);
        writer.Finish();
    }
}
