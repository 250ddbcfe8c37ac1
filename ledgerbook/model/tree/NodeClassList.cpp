#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/rows/StlStructResult.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ledgerbook/model/tree/StlStructEle.h"

namespace ELEMENT {

// Records name these classes; a record of any other class cannot be read. The bases
// (CEleAndRstBase, CEaRLeaf, CEaRCps, CElement, CElement2, CElementResult) are not listed.
void FillNodeClassRegistry(CNodeClassRegistry& registry)
{
    registry.Add(&CRootFolder::class_record());
    registry.Add(&CElementFolder::class_record());
    registry.Add(&CStlStructEle::class_record());
    registry.Add(&CStlStructEle2::class_record());
    registry.Add(&CStlStructResult::class_record());
    registry.Add(&CStlStructResult2::class_record());
    registry.Add(&CSSResult35::class_record());
    registry.Add(&CElmntStlStct40::class_record());
    registry.Add(&CElmntStlStct50::class_record());
    registry.Add(&CElmntStlStct60::class_record());
    registry.Add(&CSSResult50::class_record());
    registry.Add(&CSSResult55::class_record());
    registry.Add(&CSSResult60::class_record());
    // A stored CStlStructEle2 goes on to the parametric layouts when read.
    CElmntStlStct40::InstallUpgradeStep();
}

} // namespace ELEMENT
