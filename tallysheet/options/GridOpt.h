#pragma once

#include "tallysheet/TallysheetExport.h"

namespace opt {

// Options of a result grid; none are defined yet.
class TALLYSHEET_EXPORT CGridOpt {
public:
    CGridOpt();
    ~CGridOpt();
    CGridOpt(const CGridOpt&);
    CGridOpt& operator=(const CGridOpt&);
};

} // namespace opt
