/*
 * Defines the interfaces' virtual destructors outside the header, anchoring their virtual tables
 * here.
 */
#include "ironcat/model/DlgControls.h"

namespace VL_MAT {

IDlgControl::~IDlgControl() = default;
ISpecListCtrl::~ISpecListCtrl() = default;
IGrid4IroncatSingle::~IGrid4IroncatSingle() = default;

} // namespace VL_MAT
