/*
 * Implements project folders and the root folder, which keeps a project name apart from its fixed
 * folder name. Folders take dropped nodes as children and tell the listener after the insert. In
 * the folder pass a folder reports its own row first and then leaves the rest of the walk to its
 * base class.
 */
#include "ledgerbook/model/tree/ElementFolder.h"

#include "include/IChangeUIShowFrmDoc.h"
#include "ironcat/model/StatType.h"
#include "traitboard/model/PropInfo.h"
#include "ledgerbook/model/tree/TotalSinks.h"
#include "platform/archive/CArchive.h"

PLATFORM_IMPLEMENT_SERIAL(CElementFolder, ELEMENT::CEaRCps, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CRootFolder, CElementFolder, platform::VERSIONABLE_SCHEMA | 1)

using ELEMENT::CEleAndRstBase;

CElementFolder::CElementFolder() : CEaRCps(QStringLiteral("新构件夹")) {}

CElementFolder::CElementFolder(ContainerTag tag) : CEaRCps(tag) {}

std::unique_ptr<CElementFolder> CElementFolder::MakeContainer()
{
    // The tagged constructor is protected, which rules out std::make_unique.
    return std::unique_ptr<CElementFolder>(new CElementFolder(ContainerTag{}));
}

std::unique_ptr<CEleAndRstBase> CElementFolder::Clone() const
{
    return std::unique_ptr<CEleAndRstBase>(new CElementFolder(*this));
}

std::uint32_t CElementFolder::GetNodeType() const { return ELEMENT::nodeFolder; }

void CElementFolder::AcceptDrop(CEleAndRstBase* node, int index)
{
    InsertChild(node, index);
    if (IChangeUIShowFrmDoc* sink = ELEMENT::NotifySink())
        sink->InsertFrmInner(GetId(), index, node->GetId(), node->IsResult());
}

void CElementFolder::FolderWalk(IFolderSink& visitor, const QString& path, double factor, const CStatTypeArray& kinds)
{
    QString own = path;
    // The root adds no name, so paths start below it. Folder B gets "B" from an empty path and
    // "A\B" from path "A".
    if (GetNodeType() != ELEMENT::nodeRoot)
        own = path.isEmpty() ? GetPlainName() : path + u'\\' + GetPlainName();
    visitor.AddRow(this, own, GetStatAmounts(kinds) * factor, HasSubFolders());
    // The base receives the incoming path and factor, not the path built for this folder's row.
    CEaRCps::FolderWalk(visitor, path, factor, kinds);
}

QString CElementFolder::GetCountLabel() const { return QStringLiteral("构件夹个数"); }
QString CElementFolder::GetNameLabel() const { return QStringLiteral("构件夹名称"); }

CRootFolder::CRootFolder() : m_projectName(QStringLiteral("未命名工程"))
{
    SetName(QStringLiteral("工程目录"));
}

void CRootFolder::Serialize(platform::CArchive& ar)
{
    // The project name follows the folder data, and both directions must keep that order.
    CElementFolder::Serialize(ar);
    if (ar.IsStoring())
        ar << m_projectName;
    else
        ar >> m_projectName;
}

std::unique_ptr<CEleAndRstBase> CRootFolder::Clone() const
{
    return std::unique_ptr<CEleAndRstBase>(new CRootFolder(*this));
}

std::uint32_t CRootFolder::GetNodeType() const { return ELEMENT::nodeRoot; }

QString CRootFolder::GetName() const { return GetPlainName(); }

void CRootFolder::GetPropertys(std::vector<CPropInfo>& rows) const
{
    // The base rows are left out, and SetProperty likewise refuses other names, so the folder name
    // cannot be edited this way.
    rows.emplace_back(QStringLiteral("工程名称"), m_projectName, QStringLiteral("工程名称"), CPropInfo::text, nullptr,
                      true);
}

bool CRootFolder::SetProperty(const QString& name, const QString& value)
{
    if (name != u"工程名称")
        return false;
    m_projectName = value;
    return true;
}
