/*
 * Builds a cell from a text or a number, an empty text giving an empty cell, and turns a cell back
 * into text.
 */
#include "platform/workbook/WorkbookCell.h"

#include <QLocale>

namespace platform {

WorkbookCell::WorkbookCell(const QString& text)
    : m_kind(text.isEmpty() ? Kind::Empty : Kind::Text)
    , m_text(text)
{
}

WorkbookCell::WorkbookCell(double number)
    : m_kind(Kind::Number)
    , m_number(number)
{
}

QString WorkbookCell::toString() const
{
    if (m_kind == Kind::Number)
        return QString::number(m_number, 'g', QLocale::FloatingPointShortest);
    return m_text;
}

} // namespace platform
