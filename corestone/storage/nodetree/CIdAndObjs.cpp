/*
 * Keeps byte blocks under numeric ids in two parallel vectors: m_ids strictly ascending, and
 * m_blocks holding the block of each id at the same index, never null. Places are found by binary
 * search, so a change must keep the order and touch both vectors alike. Serialize writes the ids
 * first and then the blocks, and checks these rules when reading.
 */
#include "corestone/storage/nodetree/CIdAndObjs.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CByteArray.h"
#include "platform/archive/CException.h"

#include <algorithm>

namespace db {

CIdAndObjs::CIdAndObjs() = default;
CIdAndObjs::~CIdAndObjs() = default;

void CIdAndObjs::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        platform::CDWordArray(m_ids).Serialize(ar);
        ar.WriteCount(m_blocks.size());
        for (const auto& block : m_blocks)
            ar.WriteObject(block.get());
        return;
    }
    platform::CDWordArray ids;
    ids.Serialize(ar);
    const std::uint64_t count = ar.ReadCount();
    ar.CheckAvailable(count * 2);
    std::vector<std::unique_ptr<platform::CByteArray>> blocks;
    blocks.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        auto block = ar.ReadOwned<platform::CByteArray>();
        if (!block)
            throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.m_strFileName, QStringLiteral("empty block"));
        blocks.push_back(std::move(block));
    }
    if (blocks.size() != ids.dwords().size())
        throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.m_strFileName, QStringLiteral("ids and blocks differ in number"));
    // Using greater_equal rejects duplicates as well as descending ids: 3, 5, 5 fails just as 3,
    // 7, 5 does. The binary searches depend on this order.
    if (std::adjacent_find(ids.dwords().begin(), ids.dwords().end(), std::greater_equal<>()) != ids.dwords().end())
        throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.m_strFileName, QStringLiteral("ids out of order"));
    // The members are replaced only after all checks, so an archive that throws leaves the old
    // content in place.
    m_ids = std::move(ids.dwords());
    m_blocks = std::move(blocks);
}

std::uint32_t CIdAndObjs::LastId() const
{
    // The ids ascend, so the last one is the largest; 0 is also the answer when there are none.
    return m_ids.empty() ? 0 : m_ids.back();
}

std::unique_ptr<platform::CByteArray> CIdAndObjs::GetData(std::uint32_t id) const
{
    auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end() || *it != id)
        return nullptr;
    // The caller gets a block of its own; changes to it are kept only if it is passed to Add
    // again.
    return std::make_unique<platform::CByteArray>(m_blocks[static_cast<std::size_t>(it - m_ids.begin())]->bytes());
}

// Inserts or replaces, and ignores a null block. With ids 2, 5, 9, adding 7 finds index 2 and
// gives 2, 5, 7, 9, with the block put at index 2 too; adding 5 only replaces the block at index
// 1.
void CIdAndObjs::Add(std::uint32_t id, std::unique_ptr<platform::CByteArray> block)
{
    if (!block)
        return;
    auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    const auto index = static_cast<std::size_t>(it - m_ids.begin());
    if (it != m_ids.end() && *it == id) {
        m_blocks[index] = std::move(block);
        return;
    }
    m_ids.insert(it, id);
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(index), std::move(block));
}

void CIdAndObjs::Remove(std::uint32_t id)
{
    auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end() || *it != id)
        return;
    // Computed before the erase, which invalidates the iterator.
    const auto index = static_cast<std::ptrdiff_t>(it - m_ids.begin());
    m_ids.erase(it);
    m_blocks.erase(m_blocks.begin() + index);
}

// Unknown or repeated ids do no harm, as the single Remove skips what it does not find.
void CIdAndObjs::Remove(const std::vector<std::uint32_t>& ids)
{
    for (std::uint32_t id : ids)
        Remove(id);
}

} // namespace db
