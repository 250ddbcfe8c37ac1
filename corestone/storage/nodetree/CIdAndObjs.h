#pragma once

#include "corestone/CorestoneExport.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class CArchive;
class CByteArray;
}

namespace db {

// One byte block per id, ids kept ascending and unique.
class CORESTONE_EXPORT CIdAndObjs {
public:
    CIdAndObjs();
    ~CIdAndObjs();
    CIdAndObjs(const CIdAndObjs&) = delete;
    CIdAndObjs& operator=(const CIdAndObjs&) = delete;

    // Loading refuses ids out of order or repeated, and blocks that do not match the ids,
    // leaving the store unchanged.
    void Serialize(platform::CArchive& ar);
    std::uint32_t LastId() const;
    // A copy of the id's block; null when absent.
    std::unique_ptr<platform::CByteArray> GetData(std::uint32_t id) const;
    // Replaces the id's block or inserts it in order; a null block is ignored.
    void Add(std::uint32_t id, std::unique_ptr<platform::CByteArray> block);
    void Remove(std::uint32_t id);
    void Remove(const std::vector<std::uint32_t>& ids);
    const std::vector<std::uint32_t>& ids() const { return m_ids; }

private:
    std::vector<std::uint32_t> m_ids;
    std::vector<std::unique_ptr<platform::CByteArray>> m_blocks;
};

} // namespace db
