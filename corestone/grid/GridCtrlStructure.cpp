// Rows, columns and the cell objects that fill them.
#include "corestone/grid/GridCtrl.h"

#include "platform/msgbox/MessageBox.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>
#include <typeinfo>
#include <utility>

namespace UI::grid {

namespace {

// Adds, removes and re-marks the rows and columns of the grid, keeping its cells, row heights,
// column widths and counts in step. Growth first makes new cells in NewCells and reserves room
// inside tryGrow, and changes the grid only after that has succeeded. A row holds its cells as
// objects or as a run of records in m_records, starting at the row's own index. Adding or removing
// columns turns the records into objects first, while removing rows lets TidyRecords compact them
// afterwards. In virtual mode no cells are made, and just the sizes and counts change.
void reportOutOfMemory()
{
    platform::messageBox(QStringLiteral("Out of memory."), QString(), platform::MB_OK | platform::MB_ICONWARNING);
}

// Thrown inside the structure operations when a cell cannot be made, so the half-built row or
// column is taken back exactly as after running out of memory.
struct NoCell {};

// Cells made for a row or column that is not yet part of the grid: deleted unless taken.
struct NewCells {
    std::vector<CGridCellBase*> cells;
    NewCells() = default;
    NewCells(const NewCells&) = delete;
    NewCells& operator=(const NewCells&) = delete;
    ~NewCells()
    {
        for (CGridCellBase* cell : cells)
            delete cell;
    }
    // Hands the cells over and leaves the list empty, so the destructor has nothing left to delete
    // and ownership passes to the caller.
    std::vector<CGridCellBase*> take() { return std::exchange(cells, {}); }
};

// Makes count cells with make(i); throws NoCell when one cannot be made.
template <typename Make>
void makeCells(NewCells& made, int count, Make make)
{
    // The room is reserved before the first cell exists, so push_back cannot run out of memory and
    // lose a cell that nobody owns yet. A negative count is taken as 0, since the cast would
    // otherwise make it a huge size.
    made.cells.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        CGridCellBase* cell = make(i);
        if (!cell)
            throw NoCell();
        made.cells.push_back(cell);
    }
}

// Room for one more entry, growing geometrically: reserving exactly one more on every row or
// column added would copy the whole array each time.
template <typename Array>
void reserveOneMore(Array& array)
{
    // An empty array gets room for 16 entries, and a full one of 16 grows to 32. With room to
    // spare nothing happens. Once this has succeeded, adding one entry needs no further
    // allocation.
    if (array.size() == array.capacity())
        array.reserve(std::max<size_t>(16, array.capacity() * 2));
}

// Runs the part of a growth step that may run out of memory or fail to make a cell; false after
// either, the user told of the memory.
template <typename Step>
bool tryGrow(Step step)
{
    // Just these two exceptions are turned into false; others pass through to the caller. The step
    // should do nothing but reserve room and fill objects outside the grid, because nothing is
    // rolled back here.
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        reportOutOfMemory();
    } catch (const NoCell&) {
    }
    return false;
}

// A cell of a row or column that becomes fixed, or stops being fixed; one that stays fixed the
// other way only loses the line's bit and keeps its colours.
void setLineFixed(CGridCtrl& grid, int row, int col, UINT lineBit, bool fixed, bool fixedOtherWay)
{
    // A cell where a fixed row crosses a fixed column carries both line bits. If its state is 0x70
    // and the row stops being fixed, clearing GVIS_FIXEDROW (0x20) leaves 0x50, which is still
    // fixed through its column.
    const UINT state = grid.GetItemState(row, col);
    if (!fixed && fixedOtherWay) {
        grid.SetItemState(row, col, state & ~lineBit);
        return;
    }
    grid.SetItemState(row, col, fixed ? state | GVIS_FIXED | lineBit : state & ~(GVIS_FIXED | lineBit));
    grid.SetItemBkColour(row, col, CLR_DEFAULT);
    grid.SetItemFgColour(row, col, CLR_DEFAULT);
}

} // namespace

// Makes one cell with the default cell class and prepares it for the given place without storing
// it, so the caller owns the result. It returns null when no class is set or the class yields no
// cell. The fixed bits follow the fixed counts at the time of the call: with one fixed row and one
// fixed column, cell (0, 0) gets 0x10 | 0x20 | 0x40 = 0x70.
CGridCellBase* CGridCtrl::CreateCell(int row, int col)
{
    if (!m_pRtcDefault)
        return nullptr;
    CGridCellBase* cell = m_pRtcDefault();
    if (!cell)
        return nullptr;
    cell->SetGrid(this);
    cell->SetCoords(row, col);
    if (col < m_nFixedCols)
        cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDCOL);
    if (row < m_nFixedRows)
        cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
    if (CGridCellBase* def = cell->GetDefaultCell())
        cell->SetFormat(def->GetFormat());
    return cell;
}

// Removes the content of one cell, be it a record or an object, but keeps its slot; callers shrink
// or erase the containers themselves. The state is cleared first, while the cell can still be
// reached.
void CGridCtrl::DestroyCell(int row, int col)
{
    SetItemState(row, col, 0);
    if (m_bVirtualMode || row < 0 || row >= static_cast<int>(m_RowData.size()))
        return;
    RowCells& rowData = m_RowData[static_cast<size_t>(row)];
    // Columns are checked against m_nCols, so a caller that removes columns must lower the count
    // after destroying their cells, or the cells would be skipped here.
    if (col < 0 || col >= m_nCols)
        return;
    // The records of a row lie side by side, so the record of a column is the row's first index
    // plus the column: a row starting at 40 has column 3 at 43.
    if (rowData.records != CGridCellRecords::none)
        m_records.Drop(rowData.records + static_cast<std::uint32_t>(col));
    // A row kept as records can have a cells array shorter than the column count, or an empty one.
    if (col >= static_cast<int>(rowData.cells.size()))
        return;
    delete rowData.cells[static_cast<size_t>(col)];
    // The slot is set to null so that no later pass over the row meets a deleted cell.
    rowData.cells[static_cast<size_t>(col)] = nullptr;
}

// Empties every cell of a row and leaves the row's entry in m_RowData for the caller to erase. It
// runs over m_nCols columns, so it must come before that count is reset.
void CGridCtrl::DestroyRowCells(int row)
{
    for (int col = 0; col < m_nCols; ++col) {
        // A record going with its row needs no state of its own first, only its selection gone.
        if (const std::uint32_t record = RecordOf(row, col); record != CGridCellRecords::none) {
            if (!m_SelectedCellMap.isEmpty())
                m_SelectedCellMap.remove(SelectionKey(row, col));
            m_records.Drop(record);
        } else {
            DestroyCell(row, col);
        }
    }
}

// Finds out whether a row can be kept as records, by making one trial cell for each column and
// reading its attributes. The trial cells are deleted at once. An empty result tells the caller to
// make cell objects instead, as happens for fixed rows, in virtual mode and when there are no
// columns.
std::optional<CGridCellRecords::RowPattern> CGridCtrl::NewRecordRow(int row, DWORD firstColumnState)
{
    if (!m_bCellRecords || m_bVirtualMode || row < m_nFixedRows || m_nCols == 0)
        return std::nullopt;
    // Each column's cells are made alike; a grid whose cells are not plain standard cells
    // keeps objects.
    std::vector<CGridCellRecords::Attributes> columns;
    for (int col = 0; col < m_nCols; ++col) {
        const std::unique_ptr<CGridCellBase> cell(CreateCell(row, col));
        // The exact type is compared, so a class derived from CGridCell is refused too. Text,
        // data, an own font or an own margin also rule records out, since the attributes gathered
        // below have no place for them.
        if (!cell || typeid(*cell) != typeid(CGridCell) || !cell->GetText().isEmpty() || cell->GetData()
            || !cell->IsDefaultFont() || cell->GetMargin() != cell->GetDefaultCell()->GetMargin())
            return std::nullopt;
        columns.push_back({cell->GetState(), cell->GetFormat(), cell->GetTextClr(), cell->GetBackClr(), cell->GetImage()});
    }
    // The test for zero columns above guarantees that this first entry exists.
    columns[0].state |= firstColumnState;
    return m_records.Pattern(columns);
}

// Turns every row of records into a row of cell objects and then empties the record store. The
// operations that change the number of columns call it while m_nCols still has the old value,
// because a run of records is as long as the column count it was made with.
void CGridCtrl::MakeAllRecordCells()
{
    for (int row = 0; row < static_cast<int>(m_RowData.size()); ++row) {
        RowCells& rowData = m_RowData[static_cast<size_t>(row)];
        if (rowData.records == CGridCellRecords::none)
            continue;
        for (int col = 0; col < m_nCols; ++col)
            if (const std::uint32_t record = RecordOf(row, col); record != CGridCellRecords::none)
                MakeRecordCell(row, col, record);
        // Brings the array to full length, with null for columns that have no object, so that
        // callers can insert or erase at a column's position in each row.
        rowData.cells.resize(static_cast<size_t>(m_nCols), nullptr);
        rowData.records = CGridCellRecords::none;
    }
    m_records.Clear();
}

// Rebuilds the record store without its dropped records and points the rows at their new places.
// Callers erase removed rows first, so that only remaining rows are copied.
void CGridCtrl::TidyRecords()
{
    // There is work to do when no live record is left or when the store is mostly waste. In other
    // cases the dropped records stay, which spares a full copy after each small deletion.
    if (m_records.RecordCount() == 0 || (m_records.LiveCount() > 0 && !m_records.IsMostlyWaste()))
        return;
    // Rows left with no live record hold objects only; the others get their records copied.
    CGridCellRecords kept;
    std::vector<CGridCellRecords::Attributes> columns(static_cast<size_t>(m_nCols));
    for (RowCells& rowData : m_RowData) {
        if (rowData.records == CGridCellRecords::none)
            continue;
        const std::uint32_t old = rowData.records;
        bool live = false;
        for (int col = 0; col < m_nCols; ++col)
            if (!m_records.IsDropped(old + static_cast<std::uint32_t>(col))) {
                live = true;
                columns[static_cast<size_t>(col)] = m_records.AttributesOf(old + static_cast<std::uint32_t>(col));
            }
        if (!live) {
            rowData.cells.resize(static_cast<size_t>(m_nCols), nullptr);
            rowData.records = CGridCellRecords::none;
            continue;
        }
        // A row is copied at full width even if some of its columns were dropped, as a column's
        // record is found by its offset. Such a column may carry attributes left over from an
        // earlier row, which makes no difference because its new record is dropped just below.
        const std::uint32_t first = kept.AddRow(kept.Pattern(columns));
        for (int col = 0; col < m_nCols; ++col) {
            const auto offset = static_cast<std::uint32_t>(col);
            if (m_records.IsDropped(old + offset))
                kept.Drop(first + offset);
            else
                kept.SetText(first + offset, m_records.Text(old + offset));
        }
        // From here this row's index refers to the new store while m_records is still the old one.
        // Nothing in the loop may look a finished row up through m_records until the stores are
        // exchanged.
        rowData.records = first;
    }
    m_records = std::move(kept);
}

// Sets the class used by later calls of CreateCell. Existing cells keep the class they have.
bool CGridCtrl::SetDefaultCellType(CellClass cellClass)
{
    if (!cellClass)
        return false;
    m_pRtcDefault = cellClass;
    return true;
}

// Replaces a cell by one of another class, copying the old cell's content into it. It fails in
// virtual mode, for a place outside the grid and when no new cell can be made.
bool CGridCtrl::SetCellType(int row, int col, CellClass cellClass)
{
    // A row height still waiting to be measured is settled with the old cell, before the new class
    // can measure differently.
    if (IsValid(row, col))
        ResolveRowHeight(row);
    if (m_bVirtualMode || !IsValid(row, col) || !cellClass)
        return false;
    CGridCellBase* newCell = cellClass();
    if (!newCell)
        return false;
    CGridCellBase* oldCell = GetCell(row, col);
    if (oldCell)
        *newCell = *oldCell;
    else
        newCell->SetGrid(this);
    // Until SetCell succeeds the new cell belongs to this method and must be deleted on failure.
    // Afterwards the grid holds the new one and the old one is left to delete.
    if (!SetCell(row, col, newCell)) {
        delete newCell;
        return false;
    }
    delete oldCell;
    return true;
}

// Sets the number of rows by cutting rows off the end or adding rows there. If growth fails
// partway, the rows already added stay, m_nRows counts them, and the result is false.
bool CGridCtrl::SetRowCount(int nRows)
{
    if (nRows == m_nRows)
        return true;
    if (nRows < 0)
        return false;
    m_idTopLeftCell = CCellID();
    if (nRows < m_nFixedRows)
        m_nFixedRows = nRows;
    // The focus has to leave a row that is about to go while its cell still exists.
    if (m_idCurrentCell.row >= nRows)
        SetFocusCellNone();

    bool ok = true;
    if (nRows < m_nRows) {
        if (!m_bVirtualMode) {
            for (int row = nRows; row < m_nRows; ++row)
                DestroyRowCells(row);
            // The entries are cut off before TidyRecords runs, so it does not visit the removed
            // rows.
            m_RowData.resize(static_cast<size_t>(nRows));
            TidyRecords();
        }
        m_arRowHeights.resize(static_cast<size_t>(nRows));
        m_nRows = nRows;
    } else if (m_bVirtualMode) {
        m_arRowHeights.resize(static_cast<size_t>(nRows), static_cast<unsigned>(m_cellDefault.GetHeight()));
        m_nRows = nRows;
    } else {
        // One whole row at a time, so a failure leaves every row complete.
        std::optional<CGridCellRecords::RowPattern> pattern;
        bool asked = false;
        while (m_nRows < nRows) {
            NewCells made;
            RowCells row;
            ok = tryGrow([&] {
                reserveOneMore(m_arRowHeights);
                reserveOneMore(m_RowData);
                // The pattern is sought once, at the first row that is not fixed, and reused for
                // the rest, so trial cells are made for one row instead of each. Fixed rows before
                // it are made of objects.
                if (!asked && m_nRows >= m_nFixedRows) {
                    asked = true;
                    pattern = NewRecordRow(m_nRows);
                }
                if (pattern)
                    row.records = m_records.AddRow(*pattern);
                else
                    makeCells(made, m_nCols, [&](int col) { return CreateCell(m_nRows, col); });
            });
            if (!ok)
                break;
            // The room for both entries was reserved in the step above, so the row and its height
            // are added together and the two arrays stay equally long.
            row.cells = made.take();
            m_RowData.push_back(std::move(row));
            m_arRowHeights.push_back(static_cast<unsigned>(m_cellDefault.GetHeight()));
            ++m_nRows;
        }
    }
    m_bModified = true;
    ResetScrollBars();
    Refresh();
    return ok;
}

// Sets the number of columns at the right edge. As with rows, a failure partway keeps the whole
// columns already added and returns false.
bool CGridCtrl::SetColumnCount(int nCols)
{
    if (nCols == m_nCols)
        return true;
    if (nCols < 0)
        return false;
    // Rows waiting to be sized are sized with the cells they had.
    ResolveAllRowHeights();
    MakeAllRecordCells();
    m_idTopLeftCell = CCellID();
    if (nCols < m_nFixedCols)
        m_nFixedCols = nCols;
    if (m_idCurrentCell.col >= nCols)
        SetFocusCellNone();

    bool ok = true;
    if (nCols < m_nCols) {
        if (!m_bVirtualMode) {
            for (int row = 0; row < static_cast<int>(m_RowData.size()); ++row) {
                // DestroyCell ignores columns at or beyond m_nCols, so the count is lowered only
                // after this loop.
                for (int col = nCols; col < m_nCols; ++col)
                    DestroyCell(row, col);
                m_RowData[static_cast<size_t>(row)].cells.resize(static_cast<size_t>(nCols));
            }
        }
        m_arColWidths.resize(static_cast<size_t>(nCols));
        m_nCols = nCols;
    } else if (m_bVirtualMode) {
        m_arColWidths.resize(static_cast<size_t>(nCols), static_cast<unsigned>(m_cellFixedColDef.GetWidth()));
        m_nCols = nCols;
    } else {
        // One whole column at a time, so rows never differ in length.
        while (m_nCols < nCols) {
            NewCells made;
            ok = tryGrow([&] {
                // The new column's index is the present m_nCols. Its cells and the room in every
                // row are obtained before any row is touched, so the push_back calls below need no
                // memory.
                makeCells(made, static_cast<int>(m_RowData.size()), [&](int row) { return CreateCell(row, m_nCols); });
                reserveOneMore(m_arColWidths);
                for (RowCells& rowData : m_RowData)
                    reserveOneMore(rowData.cells);
            });
            if (!ok)
                break;
            const std::vector<CGridCellBase*> cells = made.take();
            for (size_t row = 0; row < m_RowData.size(); ++row)
                m_RowData[row].cells.push_back(cells[row]);
            m_arColWidths.push_back(static_cast<unsigned>(m_cellFixedColDef.GetWidth()));
            ++m_nCols;
        }
    }
    m_bModified = true;
    ResetScrollBars();
    Refresh();
    return ok;
}

// Changes how many rows at the top are fixed, adding rows when the grid has too few. Rows added
// this way start as ordinary ones and are marked by the loop below.
bool CGridCtrl::SetFixedRowCount(int nFixedRows)
{
    if (nFixedRows == m_nFixedRows)
        return true;
    if (nFixedRows < 0)
        return false;
    // Rows waiting to be sized are sized with the cells they had.
    ResolveAllRowHeights();
    ClearSelectionState();
    m_idTopLeftCell = CCellID();
    if (nFixedRows > m_nRows && !SetRowCount(nFixedRows))
        return false;
    if (!m_bVirtualMode) {
        const bool fixing = nFixedRows > m_nFixedRows;
        // Only rows between the old and new counts change. Going from 1 to 3 fixes rows 1 and 2,
        // and going from 3 to 1 frees the same two. The member is updated afterwards because the
        // loop needs the old count.
        for (int row = std::min(nFixedRows, m_nFixedRows); row < std::max(nFixedRows, m_nFixedRows); ++row)
            for (int col = 0; col < m_nCols; ++col)
                setLineFixed(*this, row, col, GVIS_FIXEDROW, fixing, col < m_nFixedCols);
    }
    m_nFixedRows = nFixedRows;
    Refresh();
    return true;
}

// The counterpart of SetFixedRowCount for columns; here a cell stays fixed the other way if its
// row is a fixed one.
bool CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
    if (nFixedCols == m_nFixedCols)
        return true;
    if (nFixedCols < 0)
        return false;
    // Rows waiting to be sized are sized with the cells they had.
    ResolveAllRowHeights();
    if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols))
        return false;
    ClearSelectionState();
    m_idTopLeftCell = CCellID();
    if (!m_bVirtualMode) {
        const bool fixing = nFixedCols > m_nFixedCols;
        for (int row = 0; row < m_nRows; ++row)
            for (int col = std::min(nFixedCols, m_nFixedCols); col < std::max(nFixedCols, m_nFixedCols); ++col)
                setLineFixed(*this, row, col, GVIS_FIXEDCOL, fixing, row < m_nFixedRows);
    }
    m_nFixedCols = nFixedCols;
    Refresh();
    return true;
}

// Inserts one row with the heading in its first column and returns its index, or -1 on failure. A
// negative row appends. A given row must be an existing one that is not fixed, so m_nRows itself
// is refused.
int CGridCtrl::InsertRow(const QString& heading, int row)
{
    if (row >= 0 && (row < m_nFixedRows || row >= m_nRows))
        return -1;
    m_idTopLeftCell = CCellID();
    ClearSelectionState();
    // The heading needs a column to stand in, so a grid without columns gets one.
    if (m_nCols == 0 && !SetColumnCount(1))
        return -1;
    const int at = row < 0 ? m_nRows : row;

    NewCells made;
    const bool grown = tryGrow([&] {
        if (!m_bVirtualMode) {
            makeCells(made, m_nCols, [&](int col) { return CreateCell(at, col); });
            reserveOneMore(m_RowData);
        }
        reserveOneMore(m_arRowHeights);
    });
    if (!grown)
        return -1;
    m_arRowHeights.insert(static_cast<size_t>(at), 0u);
    if (!m_bVirtualMode)
        m_RowData.insert(m_RowData.begin() + at, RowCells {made.take()});
    ++m_nRows;
    if (!m_bVirtualMode)
        SetItemText(at, 0, heading);

    unsigned height = static_cast<unsigned>(m_cellFixedRowDef.GetHeight());
    // An empty heading leaves the default fixed cell's height in place. A measured height is held
    // at 0 or more, since a negative one would become huge as an unsigned value.
    if (!heading.isEmpty())
        if (CGridCellBase* cell = GetCell(at, 0))
            height = static_cast<unsigned>(std::max(0, cell->GetTextExtent(heading).height()));
    m_arRowHeights.set(static_cast<size_t>(at), height);

    ResetScrollBars();
    m_bModified = true;
    Refresh();
    return at;
}

// Appends count rows with the same heading and returns the index of the first. If memory runs out
// partway the rows already added stay and the first index is still returned, so a caller who needs
// the exact number must compare row counts.
int CGridCtrl::AppendRows(const QString& heading, int count)
{
    if (count <= 0)
        return -1;
    if (m_bVirtualMode) {
        int first = -1;
        for (int i = 0; i < count; ++i) {
            const int at = InsertRow(heading);
            if (at < 0)
                break;
            first = first < 0 ? at : first;
        }
        return first;
    }
    m_idTopLeftCell = CCellID();
    ClearSelectionState();
    if (m_nCols == 0 && !SetColumnCount(1))
        return -1;
    const int first = m_nRows;
    // Room for all rows is reserved at once, so adding a finished row in the loop below does not
    // reallocate either array.
    if (!tryGrow([&] {
            m_RowData.reserve(m_RowData.size() + static_cast<size_t>(count));
            m_arRowHeights.reserve(m_arRowHeights.size() + static_cast<size_t>(count));
        }))
        return -1;

    // The heading's height as the row's first cell measures it; a cell that measures alike
    // (same kind, font, format and margin) gives the same height without measuring again.
    struct Measured {
        const std::type_info* kind = nullptr;
        const QFont* font = nullptr;
        DWORD format = 0;
        UINT margin = 0;
        unsigned height = 0;
    } measured;
    auto headingHeight = [&](CGridCellBase* cell) {
        if (heading.isEmpty() || !cell)
            return static_cast<unsigned>(m_cellFixedRowDef.GetHeight());
        const Measured key{&typeid(*cell), cell->GetFontObject(), cell->GetFormat(), cell->GetMargin()};
        // A cell with a font of its own is measured every time, even when the rest of the key
        // matches. The first call measures because no kind is stored yet.
        if (!measured.kind || *measured.kind != *key.kind || measured.font != key.font || measured.format != key.format
            || measured.margin != key.margin || !cell->IsDefaultFont()) {
            measured = key;
            measured.height = static_cast<unsigned>(std::max(0, cell->GetTextExtent(heading).height()));
        }
        return measured.height;
    };

    // Rows of records are made alike: the heading written as SetItemText writes it, and as
    // tall as the first one.
    std::optional<CGridCellRecords::RowPattern> pattern;
    if (!tryGrow([&] {
            pattern = NewRecordRow(m_nRows, GVIS_MODIFIED);
            if (pattern)
                m_records.Reserve(m_records.RecordCount() + static_cast<size_t>(count) * pattern->size());
        }))
        pattern.reset();
    const bool records = pattern.has_value();
    std::optional<unsigned> recordHeight;
    for (int i = 0; i < count; ++i) {
        NewCells made;
        RowCells row;
        if (!tryGrow([&] {
                if (records) {
                    row.records = m_records.AddRow(*pattern);
                    m_records.SetText(row.records, heading);
                } else {
                    makeCells(made, m_nCols, [&](int col) { return CreateCell(m_nRows, col); });
                }
            }))
            break;
        row.cells = made.take();
        m_RowData.push_back(std::move(row));
        m_arRowHeights.push_back(0u);
        const int at = m_nRows++;
        if (records) {
            // The first row of records is measured after it has joined the grid, and its height
            // serves all the rows that follow.
            if (!recordHeight) {
                SetModified(true, at, 0);
                recordHeight = headingHeight(CellForReading(at, 0));
            }
            m_arRowHeights.set(static_cast<size_t>(at), *recordHeight);
        } else {
            SetItemText(at, 0, heading);
            m_arRowHeights.set(static_cast<size_t>(at), headingHeight(GetCell(at, 0)));
        }
    }
    ResetScrollBars();
    m_bModified = true;
    Refresh();
    return m_nRows > first ? first : -1;
}

// Inserts a column, puts the heading in row 0 and gives the format to all its rows. A negative col
// appends, and unlike InsertRow a col equal to the present count is accepted too. Returns the new
// index, or -1 on failure.
int CGridCtrl::InsertColumn(const QString& heading, UINT format, int col)
{
    if (col >= 0 && (col < m_nFixedCols || col > m_nCols))
        return -1;
    m_idTopLeftCell = CCellID();
    ClearSelectionState();
    if (m_nRows == 0 && !SetRowCount(1))
        return -1;
    const int at = col < 0 ? m_nCols : col;

    if (!m_bVirtualMode && static_cast<int>(m_RowData.size()) != m_nRows)
        return -1;
    MakeAllRecordCells();
    NewCells made;
    const bool grown = tryGrow([&] {
        if (!m_bVirtualMode) {
            makeCells(made, m_nRows, [&](int row) { return CreateCell(row, at); });
            for (RowCells& rowData : m_RowData)
                reserveOneMore(rowData.cells);
        }
        reserveOneMore(m_arColWidths);
    });
    if (!grown)
        return -1;
    m_arColWidths.insert(static_cast<size_t>(at), 0u);
    if (!m_bVirtualMode) {
        const std::vector<CGridCellBase*> cells = made.take();
        for (size_t row = 0; row < m_RowData.size(); ++row)
            m_RowData[row].cells.insert(m_RowData[row].cells.begin() + at, cells[row]);
    }
    ++m_nCols;
    if (!m_bVirtualMode) {
        SetItemText(0, at, heading);
        for (int row = 0; row < m_nRows; ++row)
            SetItemFormat(row, at, format);
    }
    CGridCellBase* headingCell = GetCell(0, at);
    // The column becomes as wide as its heading in row 0; the other rows are not measured.
    m_arColWidths.set(static_cast<size_t>(at),
        headingCell ? static_cast<unsigned>(std::max(0, headingCell->GetTextExtent(heading).width())) : 0u);

    ResetScrollBars();
    m_bModified = true;
    Refresh();
    return at;
}

// Deletes one row and closes the gap in the row data and the heights. The selected range is reset
// first, while row numbers still mean the old rows.
bool CGridCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= m_nRows)
        return false;
    ResetSelectedRange();
    if (!m_bVirtualMode) {
        if (row >= static_cast<int>(m_RowData.size()))
            return false;
        DestroyRowCells(row);
        m_RowData.erase(m_RowData.begin() + row);
        TidyRecords();
    }
    m_arRowHeights.erase(static_cast<size_t>(row));
    --m_nRows;
    if (row < m_nFixedRows)
        --m_nFixedRows;
    // The focus follows its cell: with the focus in row 5, deleting row 2 moves it to row 4, and
    // deleting row 5 leaves no current cell.
    if (m_idCurrentCell.row == row)
        m_idCurrentCell = CCellID();
    else if (m_idCurrentCell.row > row)
        --m_idCurrentCell.row;
    ResetScrollBars();
    m_bModified = true;
    Refresh();
    return true;
}

namespace {

// True when each number is greater than the one before, so {1, 4} passes while {4, 1} and {2, 2}
// fail. An empty list or a single number passes.
bool ascendingAndDistinct(const std::vector<int>& lines)
{
    return std::adjacent_find(lines.begin(), lines.end(), [](int a, int b) { return a >= b; }) == lines.end();
}

} // namespace

// Inserts empty rows at the places they are to have in the finished grid, not at positions in the
// old one. In an ascending list the first number is the smallest, so testing it against the fixed
// rows covers the rest.
bool CGridCtrl::InsertRows(const std::vector<int>& rows)
{
    if (rows.empty() || rows.front() < m_nFixedRows || !ascendingAndDistinct(rows))
        return false;
    m_idTopLeftCell = CCellID();
    ClearSelectionState();
    if (m_nCols == 0 && !SetColumnCount(1))
        return false;

    // Every new row's cells are made before the grid changes, so a failure leaves it as it was;
    // then the old rows and the new are merged in one pass.
    std::vector<NewCells> made(m_bVirtualMode ? 0 : rows.size());
    std::vector<RowCells> merged;
    const bool grown = tryGrow([&] {
        if (!m_bVirtualMode) {
            for (std::size_t i = 0; i < rows.size(); ++i)
                makeCells(made[i], m_nCols, [&](int col) { return CreateCell(rows[i], col); });
            merged.reserve(m_RowData.size() + rows.size());
        }
        m_arRowHeights.reserve(m_arRowHeights.size() + rows.size());
    });
    if (!grown)
        return false;
    std::vector<int> placed;
    placed.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        placed.push_back(std::min(rows[i], m_nRows + static_cast<int>(i)));
    if (!m_bVirtualMode) {
        std::size_t old = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Old rows are taken until the merged list reaches the next place. Old rows A, B, C
            // with places {1, 3} give A, new, B, new, C.
            while (old < m_RowData.size() && merged.size() < static_cast<std::size_t>(placed[i]))
                merged.push_back(std::move(m_RowData[old++]));
            merged.push_back(RowCells{made[i].take()});
        }
        std::move(m_RowData.begin() + static_cast<std::ptrdiff_t>(old), m_RowData.end(), std::back_inserter(merged));
        m_RowData = std::move(merged);
    }
    m_arRowHeights.insert(placed, static_cast<unsigned>(m_cellFixedRowDef.GetHeight()));
    m_nRows += static_cast<int>(rows.size());
    if (!m_bVirtualMode)
        for (const int row : placed)
            SetItemText(row, 0, QString());

    ResetScrollBars();
    m_bModified = true;
    Refresh();
    return true;
}

// Deletes several rows in one pass over the row data, given their numbers before the deletion. The
// list must be ascending and distinct, so its two ends are enough to check the range.
bool CGridCtrl::DeleteRows(const std::vector<int>& rows)
{
    if (rows.empty() || rows.front() < 0 || rows.back() >= m_nRows || !ascendingAndDistinct(rows))
        return false;
    ResetSelectedRange();
    if (!m_bVirtualMode) {
        if (rows.back() >= static_cast<int>(m_RowData.size()))
            return false;
        // All cells are destroyed before any row moves, as the numbers in the list refer to the
        // old positions.
        for (const int row : rows)
            DestroyRowCells(row);
        std::size_t kept = 0;
        std::size_t next = 0;
        for (std::size_t row = 0; row < m_RowData.size(); ++row) {
            // Rows that stay are moved down over the deleted ones. Deleting {1, 3} of five rows
            // moves row 2 to 1 and row 4 to 2, and the last two entries are then erased.
            if (next < rows.size() && static_cast<std::size_t>(rows[next]) == row)
                ++next;
            else if (kept++ != row) // a vector moved onto itself would be left empty
                m_RowData[kept - 1] = std::move(m_RowData[row]);
        }
        m_RowData.erase(m_RowData.begin() + static_cast<std::ptrdiff_t>(kept), m_RowData.end());
        TidyRecords();
    }
    m_arRowHeights.erase(rows);
    m_nRows -= static_cast<int>(rows.size());
    // Counts the deleted rows that lay in the fixed part: with two fixed rows, deleting {0, 3}
    // takes one away.
    m_nFixedRows -= static_cast<int>(std::lower_bound(rows.begin(), rows.end(), m_nFixedRows) - rows.begin());
    if (m_idCurrentCell.row >= 0) {
        // The number of deleted rows before the focus is how far it moves up: with {1, 3} deleted,
        // row 5 becomes row 3.
        const auto before = std::lower_bound(rows.begin(), rows.end(), m_idCurrentCell.row);
        if (before != rows.end() && *before == m_idCurrentCell.row)
            m_idCurrentCell = CCellID();
        else
            m_idCurrentCell.row -= static_cast<int>(before - rows.begin());
    }
    ResetScrollBars();
    m_bModified = true;
    Refresh();
    return true;
}

// Deletes one column from every row and moves the focus and the fixed count along with it.
bool CGridCtrl::DeleteColumn(int col)
{
    if (col < 0 || col >= m_nCols)
        return false;
    ResetSelectedRange();
    if (!m_bVirtualMode) {
        // Every row is checked before the first cell is destroyed, so a refusal leaves the cells
        // as they were.
        for (int row = 0; row < m_nRows; ++row)
            if (row >= static_cast<int>(m_RowData.size()))
                return false;
        MakeAllRecordCells();
        for (int row = 0; row < m_nRows; ++row) {
            DestroyCell(row, col);
            auto& cells = m_RowData[static_cast<size_t>(row)].cells;
            cells.erase(cells.begin() + col);
        }
    }
    m_arColWidths.erase(static_cast<size_t>(col));
    --m_nCols;
    if (col < m_nFixedCols)
        --m_nFixedCols;
    if (m_idCurrentCell.col == col)
        m_idCurrentCell = CCellID();
    else if (m_idCurrentCell.col > col)
        --m_idCurrentCell.col;
    ResetScrollBars();
    m_bModified = true;
    Refresh();
    return true;
}

// Deletes the rows below the fixed ones through DeleteRow, with drawing switched off until all are
// gone. The former drawing flag is put back, so a caller who had switched drawing off finds it
// still off.
bool CGridCtrl::DeleteNonFixedRows()
{
    ClearSelectionState();
    const bool redraw = m_bAllowDraw;
    m_bAllowDraw = false;
    // Going from the end keeps the numbers of the rows still to be deleted unchanged. The first
    // pass names a row past the end, which DeleteRow refuses.
    for (int row = m_nRows; row >= m_nFixedRows; --row)
        DeleteRow(row);
    m_bAllowDraw = redraw;
    ResetScrollBars();
    Refresh();
    return true;
}

// Empties the grid entirely, fixed rows and columns included.
bool CGridCtrl::DeleteAllItems()
{
    ClearSelectionState();
    m_arRowHeights.clear();
    if (!m_bVirtualMode)
        for (int row = 0; row < static_cast<int>(m_RowData.size()); ++row)
            DestroyRowCells(row);
    m_arColWidths.clear();
    m_RowData.clear();
    m_records.Clear();
    m_idCurrentCell = CCellID();
    // The counts are zeroed last, since DestroyRowCells needs m_nCols to reach the cells.
    m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
    ResetScrollBars();
    m_bModified = true;
    Refresh();
    return true;
}

} // namespace UI::grid
