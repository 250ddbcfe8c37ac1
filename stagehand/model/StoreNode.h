#pragma once

#include "platform/archive/CObArray.h"
#include "stagehand/StagehandExport.h"

#include <QString>
#include <memory>

namespace db {
class IStorgeObj;
}
class CShowData;
class IShowDataTree;

// The name of a stored node with the storage object that travels after it.
class STAGEHAND_EXPORT CStoreNodeName {
public:
    virtual QString GetName() const { return m_name; }
    virtual void SetName(const QString& name) { m_name = name; }
    virtual std::unique_ptr<db::IStorgeObj> CreateStorageObj() const;
    virtual void DeleteStorageObj(std::unique_ptr<db::IStorgeObj> object) const;
    virtual ~CStoreNodeName();

private:
    QString m_name;
};

class STAGEHAND_EXPORT IStoreNodeAccess {
public:
    // Throws CInvalidArgException for an index out of range.
    virtual platform::CObject* GetChildAt(int index) const = 0;
    virtual int GetChildCount() const = 0;
    virtual IShowDataTree* GetRoot() = 0;
    virtual CStoreNodeName* GetNameHolder() = 0;
    virtual ~IStoreNodeAccess();
};

// A stored node: children, a root of display data and a name.
class STAGEHAND_EXPORT CStoreNode : public platform::CObject, public IStoreNodeAccess {
    PLATFORM_DECLARE_SERIAL(CStoreNode)
public:
    CStoreNode();
    ~CStoreNode() override;
    CStoreNode(const CStoreNode&) = delete;
    CStoreNode& operator=(const CStoreNode&) = delete;

    platform::CObject* GetChildAt(int index) const override { return m_children.GetAt(index); }
    int GetChildCount() const override { return m_children.GetSize(); }
    IShowDataTree* GetRoot() override;
    CStoreNodeName* GetNameHolder() override { return &m_name; }

    CShowData* GetRootData() const { return m_root.get(); }
    platform::CObArray& Children() { return m_children; }

    // A root that is not display data is refused as a damaged archive.
    void Serialize(platform::CArchive& ar) override;

private:
    platform::CObArray m_children;
    std::unique_ptr<CShowData> m_root;
    CStoreNodeName m_name;
};
