/*
 * Declares the tree of display data: a plain node that owns its children, and typed nodes derived
 * from it. A plain node answers a Get by searching its children, while a typed node answers for
 * itself or returns null. Adding works the same on both, since the typed nodes inherit it. Owner
 * pointers run upwards and own nothing; ownership runs downwards through the child list.
 */
#pragma once

#include "platform/archive/CObject.h"
#include "stagehand/StagehandExport.h"

#include <memory>
#include <vector>

class CElementShow;
class CFolderShow;
class CStlStructDetail;
class CStlStructTotal;

// A node of display data with typed children.
class STAGEHAND_EXPORT IShowDataTree {
public:
    // The pointer an Add returns stays owned by the node and must not be deleted by the caller. A
    // Get returns null when it has nothing of that kind to offer.
    virtual CElementShow* AddElementShow() = 0;
    virtual CElementShow* GetElementShow() = 0;
    virtual CFolderShow* AddFolderShow() = 0;
    virtual CFolderShow* GetFolderShow() = 0;
    virtual CStlStructDetail* AddStlStructDetail() = 0;
    virtual CStlStructDetail* GetStlStructDetail() = 0;
    virtual CStlStructTotal* AddStlStructTotal() = 0;
    virtual CStlStructTotal* GetStlStructTotal() = 0;

protected:
    // Being protected and not virtual, it keeps callers from deleting a node through this
    // interface.
    ~IShowDataTree() = default;
};

// The plain node: it owns its children and finds the first of a kind among them. It keeps
// nothing in archives.
class STAGEHAND_EXPORT CShowData : public platform::CObject, public IShowDataTree {
    PLATFORM_DECLARE_SERIAL(CShowData)
public:
    CShowData();
    ~CShowData() override;
    // A copy could not share the children, which are held by unique pointers.
    CShowData(const CShowData&) = delete;
    CShowData& operator=(const CShowData&) = delete;

    CElementShow* AddElementShow() override;
    CElementShow* GetElementShow() override;
    CFolderShow* AddFolderShow() override;
    CFolderShow* GetFolderShow() override;
    CStlStructDetail* AddStlStructDetail() override;
    CStlStructDetail* GetStlStructDetail() override;
    CStlStructTotal* AddStlStructTotal() override;
    CStlStructTotal* GetStlStructTotal() override;

    void Serialize(platform::CArchive& ar) override;

    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    // An index out of range throws std::out_of_range. A negative one does too, because the cast
    // turns it into a huge unsigned value.
    CShowData* GetChildAt(int index) const { return m_children.at(static_cast<std::size_t>(index)).get(); }
    platform::CObject* GetOwner() const { return m_owner; }
    void SetOwner(platform::CObject* owner) { m_owner = owner; }

protected:
    // The body is in ShowData.cpp, so the template can be instantiated only there.
    template<class T>
    T* addChild();
    platform::CObject* firstChildNamed(const char* className) const;

    // Destroying a node destroys the whole subtree below it.
    std::vector<std::unique_ptr<CShowData>> m_children;
    // Null until a parent adds the node or a holder such as CStoreNode calls SetOwner.
    platform::CObject* m_owner = nullptr;
};

// The base of the typed nodes: none of them is found by kind unless it says so itself.
class STAGEHAND_EXPORT CShowDataBase : public CShowData {
    PLATFORM_DECLARE_SERIAL(CShowDataBase)
public:
    // These overrides switch off the search among children: a folder that holds an element still
    // returns null from GetElementShow.
    CElementShow* GetElementShow() override { return nullptr; }
    CFolderShow* GetFolderShow() override { return nullptr; }
    CStlStructDetail* GetStlStructDetail() override { return nullptr; }
    CStlStructTotal* GetStlStructTotal() override { return nullptr; }
};

class STAGEHAND_EXPORT IElementShowKind {
public:
    virtual ~IElementShowKind();
};
class STAGEHAND_EXPORT IFolderShowKind {
public:
    virtual ~IFolderShowKind();
};
// The two kinds of steel-structure sheet tell each other apart.
class STAGEHAND_EXPORT IStlStructShowKind {
public:
    virtual ~IStlStructShowKind();
    // For either kind of sheet one of these two returns the object itself and the other returns
    // null.
    virtual CStlStructTotal* AsStlStructTotal() = 0;
    virtual CStlStructDetail* AsStlStructDetail() = 0;
};

class STAGEHAND_EXPORT CElementShow : public CShowDataBase, public IElementShowKind {
    PLATFORM_DECLARE_SERIAL(CElementShow)
public:
    CElementShow* GetElementShow() override { return this; }
};

class STAGEHAND_EXPORT CFolderShow : public CShowDataBase, public IFolderShowKind {
    PLATFORM_DECLARE_SERIAL(CFolderShow)
public:
    CFolderShow* GetFolderShow() override { return this; }
};

// GetStlStructDetail is not overridden and so returns null even here; a sheet identifies itself
// through AsStlStructDetail.
class STAGEHAND_EXPORT CStlStructDetail : public CShowDataBase, public IStlStructShowKind {
    PLATFORM_DECLARE_SERIAL(CStlStructDetail)
public:
    CStlStructTotal* AsStlStructTotal() override { return nullptr; }
    CStlStructDetail* AsStlStructDetail() override { return this; }
};

class STAGEHAND_EXPORT CStlStructTotal : public CShowDataBase, public IStlStructShowKind {
    PLATFORM_DECLARE_SERIAL(CStlStructTotal)
public:
    CStlStructTotal* AsStlStructTotal() override { return this; }
    CStlStructDetail* AsStlStructDetail() override { return nullptr; }
};
