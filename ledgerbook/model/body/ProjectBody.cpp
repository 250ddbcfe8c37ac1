#include "ledgerbook/model/body/ProjectBody.h"

#include "ledgerbook/model/body/ResultStruct.h"
#include "ledgerbook/model/body/StatPersistObj.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "platform/archive/CArchive.h"

namespace ELEMENT {

void CProjectBody::EmptyModel()
{
    // Commands point at nodes the registry is about to delete.
    CNodeCmdMng::Singleton().Clear();
    CNodeCmdMng::Singleton().GetCurNodeProxy().SetCurCps(nullptr);
    CTreeHolder::Singleton().DeleteContents();
    CNodeIdRegistry::Singleton().DeleteAll();
    CResultStructCatalogue::Singleton().DeleteAll();
}

void CProjectBody::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        CResultStructCatalogue::Singleton().Serialize(ar);
        CTreeHolder::Singleton().SerializeRoot(ar);
        IReportSection::Get().Serialize(ar);
        return;
    }
    EmptyModel();
    try {
        CResultStructCatalogue::Singleton().Serialize(ar);
        CTreeHolder::Singleton().SerializeRoot(ar);
        IReportSection::Get().Serialize(ar);
    } catch (...) {
        EmptyModel();
        throw;
    }
}

} // namespace ELEMENT
