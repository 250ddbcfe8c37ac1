#pragma once

#include "corestone/CorestoneExport.h"

#include <QChar>
#include <QString>
#include <utility>
#include <vector>

namespace misc {

// The parts of a text cut at one separator character, in text order.
class CORESTONE_EXPORT CSplitStr {
public:
    using const_iterator = std::vector<QString>::const_iterator;

    CSplitStr() = default;
    CSplitStr(const QString& text, QChar separator);
    // Parts cut by the caller (rows of a comma-separated file keep an empty last part).
    explicit CSplitStr(std::vector<QString> parts) : m_parts(std::move(parts)) {}

    // Empty parts before and between separators are kept; an empty last part is not,
    // so "a," has one part and an empty text none.
    void Init(const QString& text, QChar separator);

    unsigned int size() const { return static_cast<unsigned int>(m_parts.size()); }
    bool empty() const { return m_parts.empty(); }
    const_iterator begin() const { return m_parts.begin(); }
    const_iterator end() const { return m_parts.end(); }
    // Callers keep i in [0, size()); outside it, as when a damaged stored text has fewer
    // fields than expected, the part is empty rather than undefined.
    QString operator[](int i) const
    {
        return i >= 0 && static_cast<std::size_t>(i) < m_parts.size() ? m_parts[static_cast<std::size_t>(i)] : QString();
    }

    // Every run of digits and points of the text read as a number, in text order: signs and
    // exponents are not read ("-5" gives 5, "1e3" gives 1 and 3), "1.2.3" gives 1.2 and a
    // lone point 0. Only the ASCII digits count. Never throws.
    static std::vector<double> GetVal(const QString& text);

private:
    std::vector<QString> m_parts;
};

} // namespace misc
