/*
 * Keeps table cells as small fixed-size records that point into one block of characters and one
 * table of distinct attribute sets. A row is added from a pattern of attribute indices worked out
 * beforehand; text and attributes are then changed record by record. Overwritten and dropped
 * content stays in place and is merely counted, until IsMostlyWaste reports that a copy would pay.
 * Record numbers index the vector without a range check, and a dropped record has no attributes to
 * ask for.
 */
#include "corestone/grid/GridCellRecords.h"

#include "platform/memory/HugePages.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace UI::grid {

namespace {

// Below this many distinct attributes a scan finds one faster than hashing it.
constexpr std::size_t scannedAttributes = 16;

} // namespace

CGridCellRecords::RowPattern CGridCellRecords::Pattern(const std::vector<Attributes>& columns)
{
    RowPattern pattern;
    pattern.reserve(columns.size());
    for (const Attributes& attributes : columns) {
        pattern.push_back(Intern(attributes));
        if (pattern.back() == dropped)
            throw std::bad_alloc(); // the table is full
    }
    return pattern;
}

std::uint32_t CGridCellRecords::AddRow(const RowPattern& pattern)
{
    if (m_records.size() + pattern.size() >= none)
        throw std::bad_alloc();
    const auto first = static_cast<std::uint32_t>(m_records.size());
    // Room for the whole row is made first, so a failed allocation cannot leave half a row. With
    // 1020 records, a capacity of 1024 and 8 columns, 1028 do not fit and 2048 are reserved.
    if (m_records.size() + pattern.size() > m_records.capacity())
        m_records.reserve(std::max<std::size_t>(1024, std::max(m_records.size() + pattern.size(), m_records.capacity() * 2)));
    for (const std::uint16_t attributes : pattern)
        m_records.push_back(Record {0, 0, attributes});
    return first;
}

void CGridCellRecords::Reserve(std::size_t records)
{
    m_records.reserve(records);
    platform::adviseHugePages(m_records.data(), m_records.capacity() * sizeof(Record));
}

// Takes the characters to come on top of those held, where Reserve takes a total. The advice
// covers the block as it lies now; growth beyond it moves the text elsewhere.
void CGridCellRecords::ReserveText(std::size_t chars)
{
    m_chars.reserve(m_chars.size() + chars);
    platform::adviseHugePages(m_chars.data(), m_chars.capacity() * sizeof(char16_t));
}

void CGridCellRecords::Drop(std::uint32_t record)
{
    Record& r = m_records[record];
    if (r.attributes == dropped)
        return;
    m_wastedChars += LengthOf(r) + (r.length == longText ? 2 : 0);
    r = Record {0, 0, dropped};
    ++m_droppedRecords;
}

std::size_t CGridCellRecords::LengthOf(const Record& record) const
{
    if (record.length != longText)
        return record.length;
    return (std::size_t(m_chars[record.start - 2]) << 16) | m_chars[record.start - 1];
}

// The view points into the character block, so it lasts only until SetText makes that block grow
// or overwrites this text.
QStringView CGridCellRecords::Text(std::uint32_t record) const
{
    const Record& r = m_records[record];
    const std::size_t length = LengthOf(r);
    return length ? QStringView(m_chars.data() + r.start, static_cast<qsizetype>(length)) : QStringView();
}

void CGridCellRecords::SetText(std::uint32_t record, QStringView text)
{
    Record& r = m_records[record];
    const std::size_t old = LengthOf(r);
    const auto length = static_cast<std::size_t>(text.size());
    if (r.length != longText && length <= old) {
        // Overwritten in place; a shorter text leaves the rest unused.
        std::copy(text.utf16(), text.utf16() + length, m_chars.data() + r.start);
        r.length = static_cast<std::uint16_t>(length);
        if (!length)
            r.start = 0;
        m_wastedChars += old - length;
        return;
    }
    const bool isLong = length >= longText;
    const std::size_t needed = length + (isLong ? 2 : 0);
    if (m_chars.size() + needed >= none)
        throw std::bad_alloc();
    // Reserving here means the appends below cannot fail, so the record changes either wholly or
    // not at all.
    if (m_chars.size() + needed > m_chars.capacity())
        m_chars.reserve(std::max(m_chars.size() + needed, std::max<std::size_t>(4096, m_chars.capacity() * 2)));
    // A length of 70000 is stored as 1 and 4464, since 65536 + 4464 = 70000.
    if (isLong) {
        m_chars.push_back(static_cast<char16_t>(length >> 16));
        m_chars.push_back(static_cast<char16_t>(length & 0xFFFF));
    }
    m_wastedChars += old + (r.length == longText ? 2 : 0);
    r.start = static_cast<std::uint32_t>(m_chars.size());
    r.length = isLong ? longText : static_cast<std::uint16_t>(length);
    m_chars.insert(m_chars.end(), text.utf16(), text.utf16() + length);
}

bool CGridCellRecords::SetAttributes(std::uint32_t record, const Attributes& attributes)
{
    Record& r = m_records[record];
    if (m_attributes[r.attributes] == attributes)
        return true;
    const std::uint16_t index = Intern(attributes);
    if (index == dropped)
        return false;
    r.attributes = index;
    return true;
}

std::uint16_t CGridCellRecords::Intern(const Attributes& attributes)
{
    if (m_attributes.size() <= scannedAttributes) {
        const auto found = std::find(m_attributes.begin(), m_attributes.end(), attributes);
        if (found != m_attributes.end())
            return static_cast<std::uint16_t>(found - m_attributes.begin());
    } else if (const auto found = m_attributeIndex.constFind(attributes); found != m_attributeIndex.cend()) {
        return *found;
    }
    // Index 0xFFFF marks dropped records, so the table ends at 65535 sets, numbered 0 to 65534.
    if (m_attributes.size() >= dropped)
        return dropped;
    const auto index = static_cast<std::uint16_t>(m_attributes.size());
    m_attributes.push_back(attributes);
    // Filled from the first set on, so that it is complete when the table holds seventeen and the
    // scan gives way to it.
    m_attributeIndex.insert(attributes, index);
    return index;
}

bool CGridCellRecords::ClearStateBits(DWORD bits)
{
    // Each distinct attribute set maps once to its counterpart without the bits.
    std::vector<std::uint16_t> cleared(m_attributes.size());
    for (std::size_t i = 0; i < cleared.size(); ++i) {
        // A copy, because Intern may grow the table and move its entries.
        Attributes without = m_attributes[i];
        without.state &= ~bits;
        cleared[i] = Intern(without);
        if (cleared[i] == dropped)
            return false;
    }
    // Records change only after every set has its counterpart, so a false return leaves them as
    // they were.
    for (Record& record : m_records)
        if (record.attributes != dropped)
            record.attributes = cleared[record.attributes];
    return true;
}

bool CGridCellRecords::IsMostlyWaste() const
{
    // 70000 dropped out of 130000 records pass; out of 150000 they do not, nor do 1000 out of
    // 1000.
    constexpr std::size_t worthIt = 1 << 16;
    return (m_droppedRecords > worthIt && m_droppedRecords * 2 > m_records.size())
        || (m_wastedChars > worthIt && m_wastedChars * 2 > m_chars.size());
}

// Assigning a new object gives the memory back, where emptying the vectors would keep it. Patterns
// made before are void, as the attribute table starts again.
void CGridCellRecords::Clear() { *this = CGridCellRecords(); }

std::size_t CGridCellRecords::HeldBytes() const
{
    return m_records.capacity() * sizeof(Record) + m_chars.capacity() * sizeof(char16_t)
        + m_attributes.capacity() * sizeof(Attributes);
}

} // namespace UI::grid
