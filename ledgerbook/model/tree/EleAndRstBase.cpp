/*
 * Gives tree nodes their default behaviour and the shared operations that delete, replace and move
 * them. Many of the virtuals here answer with nothing or do nothing, so a node class overrides
 * what it supports. A saved record holds the class name, the node type and then a data block;
 * loading starts at the block, after the caller has read the first two. Structural edits ask the
 * tree holder for the parent, change its child list at once, and then hand the finished change to
 * the command manager if there is one.
 */
#include "ledgerbook/model/tree/EleAndRstBase.h"

#include "include/IChangeUIShowFrmDoc.h"
#include "ironcat/model/StatType.h"
#include "ledgerbook/model/body/StoreObj.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/tree/EaRCps.h"
#include "ledgerbook/model/tree/INodeCmdMng.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ledgerbook/model/tree/TotalSinks.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

#include <unordered_map>

using platform::CArchive;

namespace ELEMENT {

PLATFORM_IMPLEMENT_SERIAL(CEleAndRstBase, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CEaRLeaf, CEleAndRstBase, platform::VERSIONABLE_SCHEMA | 1)

namespace {
// The container takes id 0, so the first node made gets 1.
std::uint32_t g_nextId = 1;
} // namespace

// With the counter at 1, Next returns 1 and leaves 2, which is what Peek then reports. The counter
// has no lock, so nodes must not be made on two threads at once.
std::uint32_t CNodeIdGen::Next() { return g_nextId++; }
std::uint32_t CNodeIdGen::Peek() { return g_nextId; }
// The value is taken unchecked. It must lie above the ids already in use, or a new node would
// share an id and FindById could return the wrong one.
void CNodeIdGen::SetNext(std::uint32_t id) { g_nextId = id; }

CEleAndRstBase::CEleAndRstBase() : m_id(CNodeIdGen::Next()) {}

CEleAndRstBase::CEleAndRstBase(ContainerTag) : m_id(0) {}

CEleAndRstBase::~CEleAndRstBase() = default;

void CEleAndRstBase::SaveBlock(CArchive& ar)
{
    static const QString blockName = QString::fromUtf16(CStoreByte::ClassName);
    ar << blockName;
    CStoreByte::SaveStraight(ar, *this);
}

void CEleAndRstBase::LoadBlock(CArchive& ar)
{
    QString blockName;
    ar >> blockName;
    // A block under this name is read straight into the node. Other names go through a temporary
    // block object, which reads its own layout and then copies the result into the node.
    if (blockName == QStringView(CStoreByte::ClassName)) {
        CStoreByte::LoadStraight(ar, *this);
        return;
    }
    auto block = MakeStoreObj(blockName);
    // Without a block object nothing knows how much data belongs to the block, so the load has to
    // stop here instead of skipping it.
    if (!block)
        throw platform::CArchiveException(platform::CArchiveException::badClass, ar.m_strFileName,
                                          QStringLiteral("unknown data block \"%1\"").arg(blockName));
    block->Serialize(ar);
    block->LoadTo(*this);
}

void CEleAndRstBase::LoadRecord(CArchive& ar) { LoadBlock(ar); }

std::unique_ptr<CEleAndRstBase> CEleAndRstBase::Clone() const
{
    // The copy constructor is protected, so std::make_unique cannot be used. It passes on the id
    // but not the tree parent or registry place, so the clone starts unregistered.
    return std::unique_ptr<CEleAndRstBase>(new CEleAndRstBase(*this));
}

void CEleAndRstBase::GetTreeNodes(std::uint32_t, std::vector<misc::TreeNode>&) const {}
CEaRCps* CEleAndRstBase::FindParent(const CEleAndRstBase*) { return nullptr; }
CEleAndRstBase* CEleAndRstBase::FindById(std::uint32_t id) { return id == m_id ? this : nullptr; }
const CEleAndRstBase* CEleAndRstBase::FindById(std::uint32_t id) const { return id == m_id ? this : nullptr; }

namespace {
// The stored name of a node class, made once per class: a project writes one per node.
const QString& storedClassName(const platform::CRuntimeClass* cls)
{
    // One map per thread needs no lock. A name is null just after its entry is inserted, and
    // references into the map stay valid when it grows.
    thread_local std::unordered_map<const platform::CRuntimeClass*, QString> names;
    QString& name = names[cls];
    if (name.isNull())
        name = QString::fromLatin1(cls->m_lpszClassName);
    return name;
}
} // namespace

void CEleAndRstBase::SaveRecord(CArchive& ar)
{
    // GetRuntimeClass and GetNodeType are virtual, so a derived node writes its own class and
    // type. Both must precede the block, because LoadRecord expects them to be consumed already.
    ar << storedClassName(GetRuntimeClass());
    ar << static_cast<std::uint32_t>(GetNodeType());
    SaveBlock(ar);
}

std::uint32_t CEleAndRstBase::GetNodeType() const { return nodeBase; }
void CEleAndRstBase::GetAllResult(platform::CTextTable&) const {}

void CEleAndRstBase::GetAllResult(QStringList& cells) const
{
    platform::CTextTable table;
    GetAllResult(table);
    cells += table.toList();
}

int CEleAndRstBase::GetResultTextCount() const { return 0; }
CStatTypeAmountAry CEleAndRstBase::GetStatAmounts(const CStatTypeArray&) const { return {}; }
void CEleAndRstBase::SetResultVal(CEleAndRstBase*, int, int, const QString&) {}
bool CEleAndRstBase::SetCellText(int, int, const QString&) { return false; }
bool CEleAndRstBase::IsResult() const { return true; }
void CEleAndRstBase::TotalWalk(double, const CStatType&) {}
void CEleAndRstBase::FolderWalk(IFolderSink&, const QString&, double, const CStatTypeArray&) {}
void CEleAndRstBase::SheetWalk(IElementSink&, const QString&, double, const CStatTypeArray&) {}
void CEleAndRstBase::DescribeTo(CAmountCell&, int) {}
std::unique_ptr<CEleAndRstBase> CEleAndRstBase::Upgrade() { return nullptr; }
void CEleAndRstBase::AcceptDrop(CEleAndRstBase*, int) {}
QString CEleAndRstBase::GetName() const { return {}; }
bool CEleAndRstBase::IsEmpty() const { return false; }
void CEleAndRstBase::SetLock(bool) {}
void CEleAndRstBase::SetCurItem(int, int) {}
void CEleAndRstBase::AddDetailRecords(CEaRCps*, int, double, const CStatTypeArray&, CSheetRowList&) {}
void CEleAndRstBase::RefreshCacheSpec() {}
bool CEleAndRstBase::BindParams(const CElmntCalcPropAry*) { return false; }
std::unique_ptr<CEleAndRstBase> CEleAndRstBase::EditBindingByDialog(int) { return nullptr; }

CEaRCps* CEleAndRstBase::GetParent() const
{
    return CTreeHolder::Singleton().FindParent(this);
}

void CEleAndRstBase::DeleteSelf(INodeCmdMng* cmds)
{
    CEaRCps* parent = GetParent();
    if (!parent)
        return;
    // The removal happens here because recording does not carry a command out. The index must be
    // kept now: once the node is out, its old position can no longer be looked up.
    const int index = parent->RemoveChild(this);
    if (cmds)
        cmds->RecordDelNode(this, parent, index);
}

void CEleAndRstBase::ReplaceSelf(CEleAndRstBase* replacement, INodeCmdMng* cmds)
{
    CEaRCps* parent = GetParent();
    // On either failure the replacement is neither registered nor recorded here.
    if (!parent || parent->ReplaceChild(this, replacement) < 0)
        return;
    // A node in the tree always belongs to the registry.
    CNodeIdRegistry::Singleton().Enter(replacement);
    if (cmds)
        cmds->RecordReplaceNode(replacement, this, parent);
}

std::pair<CEaRCps*, int> CEleAndRstBase::MoveTo(CEleAndRstBase* target, int index)
{
    CEaRCps* parent = GetParent();
    if (!parent)
        return {nullptr, -1};
    // Removal comes first, so `index` counts the children without this node. In a folder holding
    // A, B, C, moving A to index 2 of the same folder gives B, C, A.
    const int oldIndex = parent->RemoveChild(this);
    // The delete notice goes out before AcceptDrop sends its insert notice, so a listener sees the
    // two changes in the order they happen.
    if (IChangeUIShowFrmDoc* sink = NotifySink())
        sink->DelFrmInner(oldIndex, m_id, IsResult());
    // The target must be a node that takes drops, such as a folder. The base AcceptDrop does
    // nothing, which would leave this node without a parent.
    target->AcceptDrop(this, index);
    return {parent, oldIndex};
}

bool CEleAndRstBase::MoveUpDown(bool up, INodeCmdMng* cmds)
{
    CEaRCps* parent = GetParent();
    if (!parent)
        return false;
    const int index = parent->IndexOf(this);
    if (!parent->MoveChild(index, up))
        return false;
    // The recorded index is the one before the swap: a node moved up from 3 to 2 is recorded as 3
    // with `up` true.
    if (cmds)
        cmds->RecordMoveRows(parent, {static_cast<unsigned>(index)}, up, false);
    return true;
}

QString CEleAndRstBase::GetParentPath() const
{
    // The names from the root folder down; the hidden container has no parent itself.
    QStringList names;
    // The walk climbs, so each name is put in front. For a node in folder A under the root the
    // result is "工程目录\A".
    for (CEaRCps* node = GetParent(); node && node->GetParent(); node = node->GetParent())
        names.prepend(node->GetPlainName());
    return names.join(u'\\');
}

double CEleAndRstBase::GetAncestorCoef() const
{
    // The node's own coefficient is left out. Ancestors with 2 and 3 give 6; without ancestors the
    // result stays 1.
    double coef = 1.0;
    for (CEaRCps* node = GetParent(); node && node->GetParent(); node = node->GetParent())
        coef *= node->GetCoef();
    return coef;
}

std::unique_ptr<CEleAndRstBase> CEaRLeaf::Clone() const
{
    return std::unique_ptr<CEleAndRstBase>(new CEaRLeaf(*this));
}

} // namespace ELEMENT
