#include "ledgerbook/model/body/ProjectBody.h"

#include "ledgerbook/model/body/ResultStruct.h"
#include "ledgerbook/model/body/StatPersistObj.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "platform/archive/CArchive.h"

namespace ELEMENT {

namespace {

// The open project out of the model's singletons, which it leaves as EmptyModel leaves them.
// Deleted with this object unless put back.
class CSetAsideProject {
public:
    CSetAsideProject()
    {
        CNodeCmdMng::Singleton().SwapHistory(m_history);
        CTreeHolder& holder = CTreeHolder::Singleton();
        m_root = holder.HasRoot() ? holder.GetRoot() : nullptr;
        m_nextId = CNodeIdGen::Peek();
        holder.DeleteContents();
        m_nodes = CNodeIdRegistry::Singleton().TakeAll();
        CResultStructCatalogue::Singleton().Swap(m_records);
    }

    // Into an emptied model.
    void PutBack()
    {
        CNodeIdRegistry::Singleton().PutBack(m_nodes);
        CResultStructCatalogue::Singleton().Swap(m_records);
        if (m_root)
            CTreeHolder::Singleton().Container().InsertChild(m_root, -1);
        CNodeIdGen::SetNext(m_nextId);
        CNodeCmdMng::Singleton().SwapHistory(m_history);
    }

private:
    // Members go in reverse order: the commands before the nodes they point at.
    CHeldNodes m_nodes;
    std::vector<std::unique_ptr<CResultStruct>> m_records;
    CEleAndRstBase* m_root = nullptr;
    std::uint32_t m_nextId = 0;
    CEditHistory m_history;
};

} // namespace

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

void CProjectBody::LoadReplacing(platform::CArchive& ar)
{
    CSetAsideProject previous;
    try {
        Serialize(ar);
    } catch (...) {
        // Serialize has emptied the model again.
        previous.PutBack();
        throw;
    }
}

} // namespace ELEMENT
