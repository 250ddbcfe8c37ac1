#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <cstdint>

namespace misc {

// One node as the tree controls take and return it.
struct CORESTONE_EXPORT TreeNode {
    TreeNode() = default;
    TreeNode(const QString& text, std::uint32_t id, std::uint32_t parentId, std::int32_t image)
        : text(text), id(id), parentId(parentId), image(image)
    {
    }

    // Writes the text to the debug output.
    void trace() const;

    QString text;
    std::uint32_t id = 0;
    std::uint32_t parentId = 0;
    std::int32_t image = 0;
};

} // namespace misc
