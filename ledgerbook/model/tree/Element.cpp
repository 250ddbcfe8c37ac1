/*
 * Implements components, whose children are result rows, and an heir that adds a category text.
 * For a result table the component reserves space and lets its rows append their cells in order.
 * In the item pass the heir names its category to the current sink before each row reports, which
 * ties the amounts to that category. Category edits arrive through SetProperty under the same
 * label that GetPropertys shows, and the dialog behind that row is one process-wide pointer.
 */
#include "ledgerbook/model/tree/Element.h"

#include "corestone/services/TreeNode.h"
#include "include/IChangeUIShowFrmDoc.h"
#include "ironcat/model/StatType.h"
#include "traitboard/model/PropInfo.h"
#include "ledgerbook/model/tree/ElementResult.h"
#include "ledgerbook/model/tree/TotalSinks.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

using platform::CArchive;

namespace ELEMENT {

PLATFORM_IMPLEMENT_SERIAL(CElement, CEaRCps, 0)

std::unique_ptr<CEleAndRstBase> CElement::Clone() const
{
    return std::unique_ptr<CEleAndRstBase>(new CElement(*this));
}

void CElement::GetTreeNodes(std::uint32_t parentId, std::vector<misc::TreeNode>& nodes) const
{
    // The component lists itself alone; its result rows do not become tree nodes.
    nodes.emplace_back(GetName(), GetId(), parentId, GetImageIndex());
}

std::uint32_t CElement::GetNodeType() const { return nodeComponent; }

void CElement::GetAllResult(platform::CTextTable& cells) const
{
    // Rows that do not know their cell count answer 0, so this is a size hint and not a limit. Ten
    // rows of nine cells reserve 90 cells and 720 characters.
    qsizetype count = 0;
    for (const CEleAndRstBase* child : Children())
        count += child->GetResultTextCount();
    // About eight characters a cell.
    cells.reserve(count, count * 8);
    for (const CEleAndRstBase* child : Children())
        child->GetAllResult(cells);
}

void CElement::AcceptDrop(CEleAndRstBase* node, int)
{
    // A node dropped on a component goes in front of it, into its folder.
    CEaRCps* parent = GetParent();
    if (!parent)
        return;
    // The given index is ignored. MoveTo has already taken the node out of its old parent, so this
    // position is current even when both share a folder.
    const int index = parent->IndexOf(this);
    parent->InsertChild(node, index);
    if (IChangeUIShowFrmDoc* sink = NotifySink())
        sink->InsertFrmInner(parent->GetId(), index, node->GetId(), node->IsResult());
}

// The folder pass ends at a component, so its result rows are not visited.
void CElement::FolderWalk(IFolderSink&, const QString&, double, const CStatTypeArray&) {}

int CElement::GetImageIndex() const { return 1; }
bool CElement::IsFolder() const { return false; }
QString CElement::GetCountLabel() const { return QStringLiteral("构件个数"); }
QString CElement::GetNameLabel() const { return QStringLiteral("构件名称"); }

CElementResult* CElement::ResultAt(int index) const
{
    CEleAndRstBase* child = ChildAt(index);
    // The virtual check turns away non-rows before the cast, and the cast still gives null for a
    // row not derived from CElementResult.
    return child && child->IsResult() ? dynamic_cast<CElementResult*>(child) : nullptr;
}

} // namespace ELEMENT

PLATFORM_IMPLEMENT_SERIAL(CElement2, ELEMENT::CElement, platform::VERSIONABLE_SCHEMA | 1)

namespace {

class NoCategoryDialog : public IPropInfoCallback {
public:
    // False reports that nothing was changed.
    std::pair<bool, QString> Edit(const QString& currentValue) override { return {false, currentValue}; }
};

IPropInfoCallback*& installedCategoryDialog()
{
    // The pointer is not owned, so the dialog must stay alive until it is replaced or uninstalled
    // with null.
    static IPropInfoCallback* dialog = nullptr;
    return dialog;
}

IPropInfoCallback* categoryCallback()
{
    static NoCategoryDialog none;
    IPropInfoCallback* dialog = installedCategoryDialog();
    return dialog ? dialog : &none;
}

} // namespace

void CElement2::InstallCategoryDialog(IPropInfoCallback* dialog)
{
    installedCategoryDialog() = dialog;
}

void CElement2::Serialize(CArchive& ar)
{
    CElement::Serialize(ar);
    // Every heir stores the class reference of CElement2 itself, whatever its own class.
    if (ar.IsStoring()) {
        ar.WriteClass(&CElement2::class_record());
        ar << m_category;
        return;
    }
    unsigned schema = 0;
    ar.ReadClass(&CElement2::class_record(), &schema);
    // The check comes before the category is read, because another schema may lay out its data
    // differently and the rest of the archive would be misread.
    if (schema != 1)
        throw platform::CArchiveException(platform::CArchiveException::badSchema, ar.m_strFileName,
                                          QStringLiteral("未知构件格式"));
    ar >> m_category;
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CElement2::Clone() const
{
    return std::unique_ptr<ELEMENT::CEleAndRstBase>(new CElement2(*this));
}

QString CElement2::GetCategoryText() const
{
    // The placeholder is made on request; the stored category stays empty.
    return m_category.isEmpty() ? QStringLiteral("未指定") : m_category;
}

void CElement2::GetPropertys(std::vector<CPropInfo>& rows) const
{
    rows.emplace_back(QStringLiteral("类别"), GetCategoryText(), QStringLiteral("构件类别,在按类别汇总时使用"),
                      CPropInfo::text, categoryCallback(), true);
    CElement::GetPropertys(rows);
}

bool CElement2::SetProperty(const QString& name, const QString& value)
{
    // This text must match the label in GetPropertys exactly, or category edits fall through to
    // the base.
    if (name == u"类别") {
        m_category = value;
        return true;
    }
    return CElement::SetProperty(name, value);
}

void CElement2::VisitChild(ELEMENT::CEleAndRstBase* child, double factor, const CStatType& kind)
{
    // The sink is shared between components, so the category is set again for each child before
    // its amounts arrive.
    ELEMENT::CurrentCategorySink().SetCategory(GetCategoryText());
    child->TotalWalk(factor, kind);
}
