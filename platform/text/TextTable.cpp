/*
 * Keeps many texts in one character block together with the offset at which each cell ends; a cell
 * starts where the one before it ends. Characters are added first and become a cell when endCell
 * records the offset, so text left pending without that call joins the next cell.
 */
#include "platform/text/TextTable.h"

#include "platform/memory/HugePages.h"

#include <algorithm>
#include <new>

namespace platform {

QStringView CTextTable::at(qsizetype cell) const
{
    if (cell < 0 || cell >= size())
        return {};
    // With ends 3 and 5, cell 1 starts at 3 and has 5 - 3 = 2 characters.
    const qsizetype start = cell ? m_ends[static_cast<size_t>(cell - 1)] : 0;
    return QStringView(m_chars).sliced(start, qsizetype(m_ends[static_cast<size_t>(cell)]) - start);
}

void CTextTable::endCell()
{
    // Checked before the cast below, which would wrap a larger offset.
    if (static_cast<std::uint64_t>(m_chars.size()) > UINT32_MAX)
        throw std::bad_alloc();
    m_ends.push_back(static_cast<std::uint32_t>(m_chars.size()));
}

void CTextTable::append(QStringView text)
{
    m_chars.append(text);
    endCell();
}

void CTextTable::reserve(qsizetype cells, qsizetype chars)
{
    m_ends.reserve(m_ends.size() + static_cast<size_t>(std::max<qsizetype>(0, cells)));
    m_chars.reserve(m_chars.size() + std::max<qsizetype>(0, chars));
    // Comes after both reserves, as growing can move the blocks.
    adviseHugePages(m_ends.data(), m_ends.capacity() * sizeof(std::uint32_t));
    adviseHugePages(m_chars.constData(), static_cast<std::size_t>(m_chars.capacity()) * sizeof(QChar));
}

void CTextTable::appendList(const QStringList& texts)
{
    qsizetype chars = 0;
    for (const QString& text : texts)
        chars += text.size();
    reserve(texts.size(), chars);
    for (const QString& text : texts)
        append(text);
}

CTextTable CTextTable::fromList(const QStringList& texts)
{
    CTextTable table;
    table.appendList(texts);
    return table;
}

QStringList CTextTable::toList() const
{
    QStringList texts;
    texts.reserve(size());
    for (qsizetype cell = 0; cell < size(); ++cell)
        texts.append(at(cell).toString());
    return texts;
}

} // namespace platform
