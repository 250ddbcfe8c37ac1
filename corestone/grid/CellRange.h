/*
 * Gives grid code value types for a cell address and a block of cells. The constructor and setters
 * store bounds as given, neither ordering nor clamping them, so IsValid is the test to make before
 * the spans, count or cells of a range are used.
 */
#pragma once

#include <algorithm>

namespace UI::grid {

// Address of one cell; fixed rows and columns are counted. (-1, -1) is no cell.
struct CCellID {
    int row = -1;
    int col = -1;

    constexpr CCellID(int nRow = -1, int nCol = -1)
        : row(nRow)
        , col(nCol)
    {
    }
    friend constexpr bool operator==(const CCellID&, const CCellID&) = default;
};

// A rectangular block of cells, both maxima inclusive; (-1, -1, -1, -1) is the empty range.
class CCellRange {
public:
    constexpr CCellRange(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1)
        : m_nMinRow(minRow)
        , m_nMinCol(minCol)
        , m_nMaxRow(maxRow)
        , m_nMaxCol(maxCol)
    {
    }

    void Set(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1)
    {
        *this = CCellRange(minRow, minCol, maxRow, maxCol);
    }

    int GetMinRow() const { return m_nMinRow; }
    void SetMinRow(int v) { m_nMinRow = v; }
    int GetMinCol() const { return m_nMinCol; }
    void SetMinCol(int v) { m_nMinCol = v; }
    int GetMaxRow() const { return m_nMaxRow; }
    void SetMaxRow(int v) { m_nMaxRow = v; }
    int GetMaxCol() const { return m_nMaxCol; }
    void SetMaxCol(int v) { m_nMaxCol = v; }

    bool IsValid() const
    {
        return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow
            && m_nMinCol <= m_nMaxCol;
    }
    bool InRange(int row, int col) const
    {
        // This compares bounds only: on the empty range it is true for the no-cell address (-1,
        // -1).
        return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
    }
    bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }

    CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
    // Both ends count: rows 2 to 4 span 3. The empty range also gives 1 by this sum, so its Count
    // is 1, not 0.
    int GetRowSpan() const { return m_nMaxRow - m_nMinRow + 1; }
    int GetColSpan() const { return m_nMaxCol - m_nMinCol + 1; }
    int Count() const { return GetRowSpan() * GetColSpan(); }

    CCellRange Intersect(const CCellRange& rhs) const
    {
        // Blocks that do not meet give crossed bounds: rows 0 to 2 with rows 5 to 7 yield minimum
        // 5 and maximum 2. IsValid is false then, but the result does not equal the default empty
        // range.
        return CCellRange(std::max(m_nMinRow, rhs.m_nMinRow), std::max(m_nMinCol, rhs.m_nMinCol),
            std::min(m_nMaxRow, rhs.m_nMaxRow), std::min(m_nMaxCol, rhs.m_nMaxCol));
    }

    friend constexpr bool operator==(const CCellRange&, const CCellRange&) = default;

private:
    int m_nMinRow;
    int m_nMinCol;
    int m_nMaxRow;
    int m_nMaxCol;
};

} // namespace UI::grid
