/*
 * Builds and searches a tree of display nodes. The Add methods share one template that creates a
 * child, makes this node its owner and appends it. The Get methods of the plain node scan the
 * direct children by runtime class name and cast the hit to the kind asked for. Children stay in
 * insertion order, so the one added first is the one found.
 */
#include "stagehand/model/ShowData.h"

#include <cstring>

constexpr unsigned kShowDataSchema = platform::VERSIONABLE_SCHEMA | 1;
PLATFORM_IMPLEMENT_SERIAL(CShowData, platform::CObject, kShowDataSchema)
PLATFORM_IMPLEMENT_SERIAL(CShowDataBase, CShowData, kShowDataSchema)
PLATFORM_IMPLEMENT_SERIAL(CElementShow, CShowDataBase, kShowDataSchema)
PLATFORM_IMPLEMENT_SERIAL(CFolderShow, CShowDataBase, kShowDataSchema)
PLATFORM_IMPLEMENT_SERIAL(CStlStructDetail, CShowDataBase, kShowDataSchema)
PLATFORM_IMPLEMENT_SERIAL(CStlStructTotal, CShowDataBase, kShowDataSchema)

IElementShowKind::~IElementShowKind() = default;
IFolderShowKind::~IFolderShowKind() = default;
IStlStructShowKind::~IStlStructShowKind() = default;

CShowData::CShowData() = default;
CShowData::~CShowData() = default;

template<class T>
T* CShowData::addChild()
{
    auto child = std::make_unique<T>();
    child->SetOwner(this);
    // The raw pointer is taken before the move, because child is empty afterwards.
    T* added = child.get();
    m_children.push_back(std::move(child));
    return added;
}

platform::CObject* CShowData::firstChildNamed(const char* className) const
{
    for (const auto& child : m_children) {
        // The names must match exactly, so a child of a class derived from the kind looked for is
        // passed over. Grandchildren are not searched.
        if (std::strcmp(child->GetRuntimeClass()->m_lpszClassName, className) == 0)
            return child.get();
    }
    return nullptr;
}

CElementShow* CShowData::AddElementShow() { return addChild<CElementShow>(); }
CFolderShow* CShowData::AddFolderShow() { return addChild<CFolderShow>(); }
CStlStructDetail* CShowData::AddStlStructDetail() { return addChild<CStlStructDetail>(); }
CStlStructTotal* CShowData::AddStlStructTotal() { return addChild<CStlStructTotal>(); }

// A class of that name is one of ours only when it derives from the kind looked for.
CElementShow* CShowData::GetElementShow()
{
    return dynamic_cast<CElementShow*>(firstChildNamed("CElementShow"));
}

CFolderShow* CShowData::GetFolderShow()
{
    return dynamic_cast<CFolderShow*>(firstChildNamed("CFolderShow"));
}

CStlStructDetail* CShowData::GetStlStructDetail()
{
    return dynamic_cast<CStlStructDetail*>(firstChildNamed("CStlStructDetail"));
}

CStlStructTotal* CShowData::GetStlStructTotal()
{
    return dynamic_cast<CStlStructTotal*>(firstChildNamed("CStlStructTotal"));
}

// Nothing is written or read here, so a node that went through an archive comes back without its
// children and its owner.
void CShowData::Serialize(platform::CArchive&) {}
