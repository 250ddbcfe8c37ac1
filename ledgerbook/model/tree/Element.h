#pragma once

#include "ledgerbook/model/tree/EaRCps.h"

class IPropInfoCallback;

namespace ELEMENT {

// A component: its children are its result rows.
class LEDGERBOOK_EXPORT CElement : public CEaRCps {
    PLATFORM_DECLARE_SERIAL(CElement)
public:
    CElement() = default;
    explicit CElement(const QString& name) : CEaRCps(name) {}

    std::unique_ptr<CEleAndRstBase> Clone() const override;
    void GetTreeNodes(std::uint32_t parentId, std::vector<misc::TreeNode>& nodes) const override;
    std::uint32_t GetNodeType() const override;
    using CEaRCps::GetAllResult;
    void GetAllResult(platform::CTextTable& cells) const override;
    void AcceptDrop(CEleAndRstBase* node, int index) override;
    void FolderWalk(IFolderSink& visitor, const QString& path, double factor, const CStatTypeArray& kinds) override;
    int GetImageIndex() const override;
    bool IsFolder() const override;
    QString GetCountLabel() const override;
    QString GetNameLabel() const override;

    // The result row at `index`, or null.
    CElementResult* ResultAt(int index) const;

protected:
    CElement(const CElement&) = default;
};

} // namespace ELEMENT

// A component with a category (empty: unspecified).
class LEDGERBOOK_EXPORT CElement2 : public ELEMENT::CElement {
    PLATFORM_DECLARE_SERIAL(CElement2)
public:
    CElement2() = default;
    explicit CElement2(const QString& name) : CElement(name) {}
    // The upgrade of an older component layout: same id, name, coefficient and rows.
    explicit CElement2(const ELEMENT::CElement& from) : CElement(from) {}

    void Serialize(platform::CArchive& ar) override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    void GetPropertys(std::vector<CPropInfo>& rows) const override;
    bool SetProperty(const QString& name, const QString& value) override;
    void VisitChild(ELEMENT::CEleAndRstBase* child, double factor, const CStatType& kind) override;

    const QString& GetCategory() const { return m_category; }
    void SetCategory(const QString& category) { m_category = category; }
    // The category, "未指定" when empty.
    QString GetCategoryText() const;

    // What the category row's callback does: the window side installs the category dialog
    // (null uninstalls; without one the row keeps its value).
    static void InstallCategoryDialog(IPropInfoCallback* dialog);

protected:
    CElement2(const CElement2&) = default;

private:
    QString m_category;
};
