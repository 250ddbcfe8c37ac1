#pragma once

#include "platform/PlatformExport.h"

#include <QString>

namespace platform {

// One cell of a workbook: nothing, a text or a number. An empty text is no cell at all,
// as in the file.
class PLATFORM_EXPORT WorkbookCell {
public:
    WorkbookCell() = default;
    WorkbookCell(const QString& text);
    WorkbookCell(double number);

    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isNumber() const { return m_kind == Kind::Number; }

    const QString& text() const { return m_text; }
    double number() const { return m_number; }

    // The text, or the number in its shortest exact form ("12.5", "-3", "1e-07").
    QString toString() const;

    friend bool operator==(const WorkbookCell&, const WorkbookCell&) = default;

private:
    enum class Kind { Empty, Text, Number };
    Kind m_kind = Kind::Empty;
    QString m_text;
    double m_number = 0;
};

} // namespace platform
