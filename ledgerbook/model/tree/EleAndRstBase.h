#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "platform/archive/CObject.h"

#include <QString>
#include "platform/text/TextTable.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CStatType;
class CStatTypeArray;
class CStatTypeAmountAry;
class IElementSink;
class IFolderSink;
class INodeCmdMng;
class CAmountCell;
class CSheetRowList;

namespace misc {
struct TreeNode;
}
namespace platform {
class CArchive;
}

namespace ELEMENT {

class CEaRCps;
class CElmntCalcPropAry;

// Node type codes (GetNodeType).
enum NodeType : std::uint32_t { nodeBase = 0, nodeRoot = 1, nodeFolder = 2, nodeComponent = 3, nodeResult = 4 };

// Every node of the project tree: an id, and the operations through which the library walks
// and edits the tree. Nodes do not own each other: the node-id registry owns them all, so a
// node taken out of the tree lives on for the undo commands.
//
// A node made new takes the next id of the process-wide counter; a copy (Clone, and the
// upgrade of an older stored layout) keeps the id of the node it was made from, so an edited
// copy put in place of a node is still addressed by the same id.
class LEDGERBOOK_EXPORT CEleAndRstBase : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CEleAndRstBase)
public:
    CEleAndRstBase();
    ~CEleAndRstBase() override;
    CEleAndRstBase& operator=(const CEleAndRstBase&) = delete;

    std::uint32_t GetId() const { return m_id; }

    // Reads the rest of the node record (after class name and node type) into this node.
    virtual void LoadRecord(platform::CArchive& ar);
    virtual std::unique_ptr<CEleAndRstBase> Clone() const;
    virtual void GetTreeNodes(std::uint32_t parentId, std::vector<misc::TreeNode>& nodes) const;
    // The composite below this node that holds `node`, or null.
    virtual CEaRCps* FindParent(const CEleAndRstBase* node);
    virtual CEleAndRstBase* FindById(std::uint32_t id);
    virtual const CEleAndRstBase* FindById(std::uint32_t id) const;
    // Writes the node record with everything below it.
    virtual void SaveRecord(platform::CArchive& ar);
    virtual std::uint32_t GetNodeType() const;
    // The cells of the node's rows, nine a row, appended.
    virtual void GetAllResult(platform::CTextTable& cells) const;
    void GetAllResult(QStringList& cells) const;
    // How many cells GetAllResult appends, where a node knows it cheaply (0 otherwise); lets a
    // component size its table once.
    virtual int GetResultTextCount() const;
    virtual CStatTypeAmountAry GetStatAmounts(const CStatTypeArray& kinds) const;
    virtual void SetResultVal(CEleAndRstBase* row, int subRow, int col, const QString& text);
    // true when the cell took the text.
    virtual bool SetCellText(int subRow, int col, const QString& text);
    virtual bool IsResult() const;
    // The item pass: result rows report their amounts of `kind`, multiplied by `factor`.
    virtual void TotalWalk(double factor, const CStatType& kind);
    // The folder pass of the folder calculation sheet.
    virtual void FolderWalk(IFolderSink& visitor, const QString& path, double factor, const CStatTypeArray& kinds);
    // The sheet pass of the component and detailed calculation sheets.
    virtual void SheetWalk(IElementSink& visitor, const QString& path, double factor, const CStatTypeArray& kinds);
    virtual void DescribeTo(CAmountCell& sink, int quantity);
    // A node of a newer layout made from this one (same id), or null for the current layout.
    virtual std::unique_ptr<CEleAndRstBase> Upgrade();
    virtual void AcceptDrop(CEleAndRstBase* node, int index);
    // The text the tree shows.
    virtual QString GetName() const;
    virtual bool IsEmpty() const;
    virtual void SetLock(bool lock);
    virtual void SetCurItem(int itemRow, int subRow);
    virtual void AddDetailRecords(CEaRCps* component, int row, double factor, const CStatTypeArray& kinds,
                                  CSheetRowList& records);
    virtual void RefreshCacheSpec();
    // Null `params`: a node binds to its own parameters, if it has any.
    virtual bool BindParams(const CElmntCalcPropAry* params);
    // An owned changed copy of the row, or null.
    virtual std::unique_ptr<CEleAndRstBase> EditBindingByDialog(int col);

    // Takes the node out of its parent in the tree; with `cmds`, records the undoable delete.
    void DeleteSelf(INodeCmdMng* cmds);
    // Puts `replacement` in this node's place; with `cmds`, records the undoable replace.
    void ReplaceSelf(CEleAndRstBase* replacement, INodeCmdMng* cmds);
    // Takes the node out of its parent (sending DelFrmInner) and drops it on `target`. Returns
    // the old parent and index (null and -1 when it had no parent).
    std::pair<CEaRCps*, int> MoveTo(CEleAndRstBase* target, int index);
    // Swaps the node with its previous (up) or next sibling; false when there is none.
    bool MoveUpDown(bool up, INodeCmdMng* cmds);
    // The parent in the project tree (the hidden container for the root folder), or null.
    CEaRCps* GetParent() const;
    // The full path text of the parent; empty without one.
    QString GetParentPath() const;
    // The product of the coefficients of the ancestors that have a parent themselves.
    double GetAncestorCoef() const;

protected:
    // Copies keep the id; a copy is not in the tree until it is put there.
    CEleAndRstBase(const CEleAndRstBase& other) : platform::CObject(other), m_id(other.m_id) {}
    // The hidden container of the tree holder, which takes id 0 without using the counter.
    struct ContainerTag {};
    explicit CEleAndRstBase(ContainerTag);

    // Writes and reads the node's stored-data block as the record carries it.
    void SaveBlock(platform::CArchive& ar);
    void LoadBlock(platform::CArchive& ar);

private:
    friend class CTreeIndex;
    friend class CNodeIdRegistry;
    static constexpr std::size_t kNotRegistered = ~std::size_t{0};

    std::uint32_t m_id;
    // Kept by the tree index: the parent in the project tree, valid in the index's epoch.
    CEaRCps* m_treeParent = nullptr;
    std::uint32_t m_treeEpoch = 0;
    // The node's place in the node-id registry, which owns it.
    std::size_t m_registryPlace = kNotRegistered;
};

// A node without children.
class LEDGERBOOK_EXPORT CEaRLeaf : public CEleAndRstBase {
    PLATFORM_DECLARE_SERIAL(CEaRLeaf)
public:
    CEaRLeaf() = default;
    std::unique_ptr<CEleAndRstBase> Clone() const override;

protected:
    CEaRLeaf(const CEaRLeaf&) = default;
};

// The process-wide id counter.
class LEDGERBOOK_EXPORT CNodeIdGen {
public:
    static std::uint32_t Next();
    // The id the next node will take.
    static std::uint32_t Peek();
    static void SetNext(std::uint32_t id);
};

} // namespace ELEMENT
