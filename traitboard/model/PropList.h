#pragma once

#include "traitboard/TraitboardExport.h"
#include "traitboard/model/PropInfo.h"

#include <cstddef>
#include <vector>

// The rows a host gives a property view to show, in order.
class TRAITBOARD_EXPORT EPropList {
public:
    void AddProperty(const CPropInfo& row) { m_rows.push_back(row); }
    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    const CPropInfo& at(std::size_t index) const { return m_rows.at(index); }
    void clear() { m_rows.clear(); }

private:
    std::vector<CPropInfo> m_rows;
};
