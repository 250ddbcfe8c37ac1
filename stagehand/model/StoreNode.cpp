/*
 * Keeps a stored node's root of display data and moves the whole node through an archive. The
 * order is fixed: the children, an array holding the root, the name, then a storage object.
 * Storing and loading must follow the same order, or later reads start at the wrong bytes.
 */
#include "stagehand/model/StoreNode.h"

#include "corestone/storage/storageobj/IStorgeObj.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "stagehand/model/ShowData.h"

PLATFORM_IMPLEMENT_SERIAL(CStoreNode, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

IStoreNodeAccess::~IStoreNodeAccess() = default;
CStoreNodeName::~CStoreNodeName() = default;

std::unique_ptr<db::IStorgeObj> CStoreNodeName::CreateStorageObj() const
{
    return db::IStorgeObj::CreateObj(QString());
}

void CStoreNodeName::DeleteStorageObj(std::unique_ptr<db::IStorgeObj> object) const
{
    object.reset();
}

CStoreNode::CStoreNode()
    : m_root(std::make_unique<CShowData>())
{
    m_root->SetOwner(this);
}

CStoreNode::~CStoreNode() = default;

IShowDataTree* CStoreNode::GetRoot()
{
    return m_root.get();
}

void CStoreNode::Serialize(platform::CArchive& ar)
{
    m_children.Serialize(ar);

    platform::CObArray rootArray;
    if (ar.IsStoring()) {
        // The array owns what it holds, so the root is lent to it and has to be taken back before
        // rootArray is destroyed.
        rootArray.Add(std::unique_ptr<platform::CObject>(m_root.release()));
        try {
            rootArray.Serialize(ar);
        } catch (...) {
            // A failed write must not cost the node its root, so it is recovered before the
            // exception goes on.
            m_root.reset(static_cast<CShowData*>(rootArray.DetachAt(0).release()));
            throw;
        }
        m_root.reset(static_cast<CShowData*>(rootArray.DetachAt(0).release()));
        ar << m_name.GetName();
        std::unique_ptr<db::IStorgeObj> storage = m_name.CreateStorageObj();
        storage->Serialize(ar);
        m_name.DeleteStorageObj(std::move(storage));
        return;
    }

    rootArray.Serialize(ar);
    // The new root waits here until the name and the storage object are read; if one of those
    // reads throws, the old root and name stay.
    std::unique_ptr<CShowData> loadedRoot;
    if (rootArray.GetSize() > 0) {
        platform::CObject* first = rootArray.GetAt(0);
        if (!first || !first->IsKindOf(&CShowData::class_record()))
            throw platform::CArchiveException(platform::CArchiveException::badClass, ar.m_strFileName,
                                              QStringLiteral("the root of a stored node is not display data"));
        loadedRoot.reset(static_cast<CShowData*>(rootArray.DetachAt(0).release()));
    }
    QString name;
    ar >> name;
    std::unique_ptr<db::IStorgeObj> storage = m_name.CreateStorageObj();
    // The object is read to bring the archive past its bytes and is then dropped.
    storage->Serialize(ar);
    m_name.DeleteStorageObj(std::move(storage));

    // With an empty array the node keeps the root it already had.
    if (loadedRoot) {
        m_root = std::move(loadedRoot);
        // The archive carries no owner, so it is set again after loading.
        m_root->SetOwner(this);
    }
    m_name.SetName(name);
}
