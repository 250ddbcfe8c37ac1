#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <functional>
#include <unordered_map>

namespace express {

struct VariableNameHash {
    using is_transparent = void;
    std::size_t operator()(QStringView name) const noexcept { return qHash(name); }
};

// Variable name to value; names match exactly (case-sensitive). Looked up by views into
// the formula text, so parsing builds no temporary strings.
using VariableTable = std::unordered_map<QString, double, VariableNameHash, std::equal_to<>>;

} // namespace express
