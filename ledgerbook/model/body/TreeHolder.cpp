/*
 * Owns the hidden container at the top of the project tree and moves node records between the
 * tree, a project archive and byte blocks. Reading a record takes two steps that must follow in
 * order: MakeNodeFromRecord takes the class name and node type off the archive and makes the node,
 * then LoadRecord reads the rest into it. A formula share scope is kept open around LoadRecord.
 */
#include "ledgerbook/model/body/TreeHolder.h"

#include "ledgerbook/model/Formulate.h"

#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ledgerbook/model/tree/TreeIndex.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"

using platform::CArchive;
using platform::CArchiveException;

namespace ELEMENT {

CTreeHolder& CTreeHolder::Singleton()
{
    static CTreeHolder holder;
    return holder;
}

CTreeHolder::CTreeHolder() : m_container(CElementFolder::MakeContainer())
{
    // The index keeps working after DeleteContents, as the container itself is emptied and not
    // replaced.
    CTreeIndex::Singleton().SetTop(m_container.get());
}

CTreeHolder::~CTreeHolder() = default;

bool CTreeHolder::HasRoot() const { return m_container->ChildCount() > 0; }

CRootFolder* CTreeHolder::GetRoot()
{
    if (!HasRoot())
        return NewProject();
    // The cast relies on the container's first child being a root folder: NewProject makes one,
    // and SerializeRoot checks the class before inserting.
    return static_cast<CRootFolder*>(m_container->ChildAt(0));
}

CRootFolder* CTreeHolder::NewProject()
{
    auto* root = new CRootFolder;
    m_container->InsertChild(root, -1);
    return root;
}

CEaRCps* CTreeHolder::FindParent(const CEleAndRstBase* node) const
{
    return m_container->FindParent(node);
}

void CTreeHolder::DeleteContents()
{
    CNodeIdGen::SetNext(m_container->GetId() + 1);
    m_container->ClearChildren();
}

std::unique_ptr<CEleAndRstBase> MakeNodeFromRecord(CArchive& ar)
{
    // Taken before the class name is read, so that the message gives the start of the record: a
    // file of 1000 bytes with 400 left gives byte 600.
    const std::uint64_t offset = ar.GetFile()->GetLength() - ar.GetBytesLeft();
    QString className;
    std::uint32_t nodeType = 0;
    ar >> className >> nodeType;
    std::unique_ptr<CEleAndRstBase> node = CNodeClassRegistry::Singleton().Create(className);
    if (!node)
        throw CArchiveException(CArchiveException::badClass, ar.m_strFileName,
                                QStringLiteral("unknown node class \"%1\" in the record at byte %2")
                                    .arg(className)
                                    .arg(offset));
    return node;
}

void CTreeHolder::SerializeRoot(CArchive& ar)
{
    if (ar.IsStoring()) {
        // GetRoot makes a root folder when there is none, so storing an empty tree adds one to it
        // and writes that.
        GetRoot()->SaveRecord(ar);
        return;
    }
    std::unique_ptr<CEleAndRstBase> node = MakeNodeFromRecord(ar);
    if (!dynamic_cast<CRootFolder*>(node.get()))
        throw CArchiveException(CArchiveException::badClass, ar.m_strFileName,
                                QStringLiteral("the project's top record is a \"%1\", not a root folder")
                                    .arg(QString::fromLatin1(node->GetRuntimeClass()->m_lpszClassName)));
    CEleAndRstBase* root = node.release();
    // The root goes into the container before its contents are read. If LoadRecord throws, a
    // partly read root stays there, and the caller has to empty the tree.
    m_container->InsertChild(root, -1);
    const VL_RESULT::CFormulateFcty::CShareScope sharedFormulas;
    root->LoadRecord(ar);
}

QByteArray Save2ObjectBytes(CEleAndRstBase& node)
{
    platform::CMemFile file;
    CArchive ar(&file, CArchive::store);
    node.SaveRecord(ar);
    // Closing writes out what the archive still buffers; without it the bytes taken next could be
    // cut short.
    ar.Close();
    return file.GetData();
}

std::unique_ptr<CEleAndRstBase> LoadObj(const QByteArray& bytes)
{
    platform::CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CEleAndRstBase> node = MakeNodeFromRecord(ar);
    const VL_RESULT::CFormulateFcty::CShareScope sharedFormulas;
    node->LoadRecord(ar);
    return node;
}

} // namespace ELEMENT
