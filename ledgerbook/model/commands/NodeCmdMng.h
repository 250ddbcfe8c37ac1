#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/Formulate.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/tree/INodeCmdMng.h"

#include <memory>
#include <vector>

class CNodeCmd;

// A project's undo and redo stacks and its current node, held while the project is set aside.
struct LEDGERBOOK_EXPORT CEditHistory {
    CEditHistory();
    CEditHistory(CEditHistory&&) noexcept;
    CEditHistory& operator=(CEditHistory&&) noexcept;
    ~CEditHistory();

    std::vector<std::unique_ptr<CNodeCmd>> undo;
    std::vector<std::unique_ptr<CNodeCmd>> redo;
    std::unique_ptr<CNodeCmd> pending;
    ELEMENT::CEaRCps* current = nullptr;
};

// The undo manager. Ownership rule of the model: every node belongs to the node-id
// registry, in the tree or not; commands only point at nodes, so the stacks must be cleared
// whenever the registry is emptied (the document's EmptyModel does both). While a project is
// set aside for a load, its nodes are held apart from the registry together with its stacks.
//
// A new command empties the redo stack and the undo stack keeps the newest 32. A command
// recorded while an undo or redo runs goes on no stack: it is kept as pending, for DoLast.
class LEDGERBOOK_EXPORT CNodeCmdMng final : public INodeCmdMng {
public:
    static constexpr std::size_t MaxUndo = 32;

    // Made on first use; fills registry slot 5 (and, through the proxy, slots 1 and 6).
    static CNodeCmdMng& Singleton();

    void RecordDelRows(ELEMENT::CEaRCps* component, const std::vector<unsigned>* rows) override;
    void RecordInsertRows(ELEMENT::CEaRCps* component, const std::vector<ELEMENT::CEleAndRstBase*>& rows,
                          int start) override;
    void RecordLock(ELEMENT::CEaRCps* component, const std::vector<unsigned>& rows, bool lock) override;
    void RecordSelect(ELEMENT::CEleAndRstBase* oldNode, ELEMENT::CEleAndRstBase* newNode) override;
    void RecordMoveRows(ELEMENT::CEaRCps* composite, const std::vector<unsigned>& indices, bool up,
                        bool isResult) override;
    void RecordMoveNode(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* target) override;
    void RecordDelNode(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* parent, int index) override;
    void RecordAddNode(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* parent, std::uint32_t grandParentId,
                       int index) override;
    void RecordReplaceNode(ELEMENT::CEleAndRstBase* newNode, ELEMENT::CEleAndRstBase* oldNode,
                           ELEMENT::CEaRCps* parent) override;
    void DoLast() override;
    ~CNodeCmdMng() override;

    void RecordReplaceFormula(VL_RESULT::FormulatePtr newFormula, VL_RESULT::FormulatePtr oldFormula, int itemRow,
                              int subRow, ELEMENT::CEaRCps* component);
    void Undo();
    void Redo();
    bool IsUndoCmdValid() const { return !m_undo.empty(); }
    bool IsRedoCmdValid() const { return !m_redo.empty(); }
    std::size_t UndoCount() const { return m_undo.size(); }
    void Clear();
    // Exchanges the stacks and the current node with `history`; not while an undo or redo runs.
    void SwapHistory(CEditHistory& history);
    CCurNodeProxy& GetCurNodeProxy() { return m_proxy; }
    // Puts the manager and its proxy back into their registry slots (after a test emptied them).
    void FillSlots();

private:
    CNodeCmdMng();
    void Record(std::unique_ptr<CNodeCmd> cmd);
    // Takes the newest command of `from`, undoes or redoes it and puts it on `to`.
    void Step(std::vector<std::unique_ptr<CNodeCmd>>& from, std::vector<std::unique_ptr<CNodeCmd>>& to, bool redo);

    CCurNodeProxy m_proxy;
    std::vector<std::unique_ptr<CNodeCmd>> m_redo;
    std::vector<std::unique_ptr<CNodeCmd>> m_undo;
    bool m_running = false;
    std::unique_ptr<CNodeCmd> m_pending;
};
