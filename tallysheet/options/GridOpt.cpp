/*
 * Defines the defaulted constructor, destructor and copy operations of a class without data.
 */
#include "tallysheet/options/GridOpt.h"

namespace opt {

CGridOpt::CGridOpt() = default;
CGridOpt::~CGridOpt() = default;
CGridOpt::CGridOpt(const CGridOpt&) = default;
CGridOpt& CGridOpt::operator=(const CGridOpt&) = default;

} // namespace opt
