#pragma once

#include "ledgerbook/model/tree/EleAndRstBase.h"

#include <utility>
#include <vector>

class CPropInfo;
class IParamGridView;
class CElementResult;

namespace ELEMENT {

// A node with children: folders, the root folder and components. The children are kept in
// display order and not owned (the node-id registry owns them).
class LEDGERBOOK_EXPORT CEaRCps : public CEleAndRstBase {
    PLATFORM_DECLARE_SERIAL(CEaRCps)
public:
    CEaRCps();
    explicit CEaRCps(const QString& name);

    void Serialize(platform::CArchive& ar) override;
    void LoadRecord(platform::CArchive& ar) override;
    std::unique_ptr<CEleAndRstBase> Clone() const override;
    void GetTreeNodes(std::uint32_t parentId, std::vector<misc::TreeNode>& nodes) const override;
    CEaRCps* FindParent(const CEleAndRstBase* node) override;
    CEleAndRstBase* FindById(std::uint32_t id) override;
    const CEleAndRstBase* FindById(std::uint32_t id) const override;
    void SaveRecord(platform::CArchive& ar) override;
    CStatTypeAmountAry GetStatAmounts(const CStatTypeArray& kinds) const override;
    bool IsResult() const override;
    void TotalWalk(double factor, const CStatType& kind) override;
    void FolderWalk(IFolderSink& visitor, const QString& path, double factor, const CStatTypeArray& kinds) override;
    void SheetWalk(IElementSink& visitor, const QString& path, double factor, const CStatTypeArray& kinds) override;
    void DescribeTo(CAmountCell& sink, int quantity) override;
    QString GetName() const override;
    void RefreshCacheSpec() override;

    virtual int GetImageIndex() const;
    virtual bool IsFolder() const;
    virtual void GetPropertys(std::vector<CPropInfo>& rows) const;
    // false for a name the node does not take, or a value it refuses.
    virtual bool SetProperty(const QString& name, const QString& value);
    virtual void SetParamVal(int row, const QString& text);
    virtual void ShowParamProperty(IParamGridView* grid);
    virtual bool EditMarcoParam();
    virtual std::unique_ptr<CElementResult> NewResultRow() const;
    virtual std::unique_ptr<CEleAndRstBase> EditItemByDlg(int row, int col);
    virtual QString GetCountLabel() const;
    virtual QString GetNameLabel() const;
    // One child's part of the item pass.
    virtual void VisitChild(CEleAndRstBase* child, double factor, const CStatType& kind);
    virtual void AfterChildren(double factor, const CStatType& kind);

    // The deepest nesting of node records a project file may hold; the root folder is level 1.
    static constexpr int MaxRecordDepth = 1000;
    // Whether `node`, with everything it holds, may go under this node without the project
    // nesting deeper than a project file may; tells the user when it may not.
    bool AcceptsNesting(const CEleAndRstBase* node) const;

    // Enters `node` in the node-id registry and inserts it at `index` (appends when negative).
    // Returns the index it took. With `cmds`, records the undoable add. Sends no notice.
    int InsertChild(CEleAndRstBase* node, int index, INodeCmdMng* cmds = nullptr);
    int RemoveChild(const CEleAndRstBase* node);
    // Many children in one step, costing the same as a few: what InsertChild (without `cmds`)
    // does for each in turn, the nodes ascending and distinct by the index each is to take (a
    // negative one, or one past the end, appends). Each node taken, with the index it took.
    std::vector<std::pair<int, CEleAndRstBase*>> InsertChildren(
        const std::vector<std::pair<int, CEleAndRstBase*>>& nodes);
    // Takes out those of the nodes that are children, in one step; each with the index it had,
    // ascending.
    std::vector<std::pair<int, CEleAndRstBase*>> RemoveChildren(const std::vector<CEleAndRstBase*>& nodes);
    int ReplaceChild(const CEleAndRstBase* oldNode, CEleAndRstBase* newNode);
    void SetChildAt(int index, CEleAndRstBase* node);
    CEleAndRstBase* ChildAt(int index) const;
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    int IndexOf(const CEleAndRstBase* node) const;
    int IndexOfId(std::uint32_t id) const;
    const std::vector<CEleAndRstBase*>& Children() const { return m_children; }
    // Moves child `index` one place up or down; false at either end.
    bool MoveChild(int index, bool up);
    // Takes out the child with `id`, looked for among the children and else among the
    // siblings; with `cmds`, records the undoable delete. false when not found.
    bool DeleteChildById(INodeCmdMng* cmds, std::uint32_t id);
    // Empties the child list; the children stay with the registry.
    void ClearChildren();

    double GetCoef() const { return m_coef; }
    void SetCoef(double coef) { m_coef = coef; }
    // The plain name, without the coefficient.
    const QString& GetPlainName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    bool HasSubFolders() const;

protected:
    CEaRCps(const CEaRCps&) = default;
    explicit CEaRCps(ContainerTag tag) : CEleAndRstBase(tag) {}
    // "%s*%g" of name and coefficient.
    QString NameWithCoef() const;

private:
    // A component holds result rows only: a folder or component inside it would be out of the
    // tree yet counted in its totals. Logs the refusal.
    bool RefusesChild(const CEleAndRstBase* node) const;

    std::vector<CEleAndRstBase*> m_children;
    QString m_name;
    double m_coef = 1.0;
};

} // namespace ELEMENT
