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
}

} // namespace ELEMENT
