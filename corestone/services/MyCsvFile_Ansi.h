#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <memory>
#include <vector>

namespace misc {
class CSplitStr;
}

namespace myfile {

// A comma-separated file in the ANSI code page, read into rows of parts. Every comma
// ends a part, so "a,b," has three parts; a field in double quotes may hold commas,
// line breaks and doubled quotes ("" for "). Empty lines give no row; a file that
// cannot be read gives none.
class CORESTONE_EXPORT CMyCsvFile_Ansi {
public:
    using Rows = std::vector<std::unique_ptr<misc::CSplitStr>>;

    explicit CMyCsvFile_Ansi(const QString& path);
    ~CMyCsvFile_Ansi();
    CMyCsvFile_Ansi(const CMyCsvFile_Ansi&) = delete;
    CMyCsvFile_Ansi& operator=(const CMyCsvFile_Ansi&) = delete;

    const Rows& GetRows() const { return m_rows; }

private:
    Rows m_rows;
};

} // namespace myfile
