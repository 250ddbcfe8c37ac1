#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace platform {

// The texts of a table's cells, one after another, in one character block. A list of strings
// costs a string object and usually a block of its own for each cell; a result table of a
// hundred thousand items has millions of cells, and this costs their characters and the end of
// each.
class PLATFORM_EXPORT CTextTable {
public:
    qsizetype size() const { return static_cast<qsizetype>(m_ends.size()); }
    bool isEmpty() const { return m_ends.empty(); }
    // The text of a cell; empty past either end.
    QStringView at(qsizetype cell) const;

    void append(QStringView text);
    // A cell written piece by piece: append to the pending text, then end the cell.
    QString& pending() { return m_chars; }
    void endCell();
    void reserve(qsizetype cells, qsizetype chars);
    qsizetype charCount() const { return m_chars.size(); }

    void appendList(const QStringList& texts);
    static CTextTable fromList(const QStringList& texts);
    QStringList toList() const;

private:
    QString m_chars;
    // Four bytes an end: a table of more than 4G characters is refused (std::bad_alloc).
    std::vector<std::uint32_t> m_ends;
};

} // namespace platform
