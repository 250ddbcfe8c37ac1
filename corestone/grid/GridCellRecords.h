#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/grid/GridDefs.h"

#include <QHash>
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace UI::grid {

// The cells of a long table kept as records until something needs a cell object: eight bytes
// a cell and its text in one character block, the attributes shared between cells that have
// the same. A record stands for a standard cell with the default font, no caller's value and
// no editor; a cell that needs more is made an object by its grid.
class CORESTONE_EXPORT CGridCellRecords {
public:
    // What a record keeps of a cell besides its text.
    struct Attributes {
        DWORD state = 0;
        DWORD format = 0;
        COLORREF fg = CLR_DEFAULT;
        COLORREF bk = CLR_DEFAULT;
        int image = -1;
        bool operator==(const Attributes&) const = default;
        friend size_t qHash(const Attributes& a, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, a.state, a.format, a.fg, a.bk, a.image);
        }
    };
    static constexpr std::uint32_t none = ~std::uint32_t(0);

    // Rows of records made alike: the attributes of each column, looked up once.
    using RowPattern = std::vector<std::uint16_t>;
    RowPattern Pattern(const std::vector<Attributes>& columns);
    // Appends one record for each column of the pattern, with empty texts; the index of the first.
    std::uint32_t AddRow(const RowPattern& pattern);
    void Reserve(std::size_t records);
    void ReserveText(std::size_t chars);

    // A dropped record stands for a cell that is gone or has become an object.
    bool IsDropped(std::uint32_t record) const { return m_records[record].attributes == dropped; }
    void Drop(std::uint32_t record);

    QStringView Text(std::uint32_t record) const;
    void SetText(std::uint32_t record, QStringView text);
    const Attributes& AttributesOf(std::uint32_t record) const { return m_attributes[m_records[record].attributes]; }
    // False when the table has room for no more distinct attributes; the record is unchanged.
    bool SetAttributes(std::uint32_t record, const Attributes& attributes);
    // Clears state bits of every record at once; false, changing nothing, when the table has
    // no room for the attribute sets that needs.
    bool ClearStateBits(DWORD bits);

    // Whether more than half of the records and characters held are dropped ones or overwritten
    // texts, so copying the live ones would shrink the store.
    bool IsMostlyWaste() const;
    std::size_t RecordCount() const { return m_records.size(); }
    std::size_t LiveCount() const { return m_records.size() - m_droppedRecords; }
    void Clear();
    // Memory held, for measuring.
    std::size_t HeldBytes() const;

private:
    struct Record {
        std::uint32_t start = 0;
        // A length of longText or more is kept in the two characters before the text.
        std::uint16_t length = 0;
        std::uint16_t attributes = 0;
    };
    static constexpr std::uint16_t dropped = 0xFFFF;
    static constexpr std::uint16_t longText = 0xFFFF;
    std::uint16_t Intern(const Attributes& attributes);
    std::size_t LengthOf(const Record& record) const;

    std::vector<Record> m_records;
    std::vector<char16_t> m_chars;
    std::vector<Attributes> m_attributes;
    // Looked up by a scan while few, by hash beyond.
    QHash<Attributes, std::uint16_t> m_attributeIndex;
    std::size_t m_droppedRecords = 0;
    std::size_t m_wastedChars = 0;
};

} // namespace UI::grid
