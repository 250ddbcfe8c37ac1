#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/Formulate.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ELEMENT {
class CEleAndRstBase;
class CEaRCps;
} // namespace ELEMENT

class CCurNodeProxy;

// One undoable change. Commands hold plain node pointers: the node-id registry owns every
// node, also the ones a command keeps after they left the tree, so deleting a command never
// deletes a node.
class LEDGERBOOK_EXPORT CNodeCmd {
public:
    virtual void Undo(CCurNodeProxy* proxy) = 0;
    virtual void Do(CCurNodeProxy* proxy) = 0;
    virtual ~CNodeCmd() = default;
};

class LEDGERBOOK_EXPORT CInsertRowsCmd final : public CNodeCmd {
public:
    // start -1: the end at the time of doing.
    CInsertRowsCmd(ELEMENT::CEaRCps* component, std::vector<ELEMENT::CEleAndRstBase*> rows, int start);
    void Undo(CCurNodeProxy* proxy) override;
    void Do(CCurNodeProxy* proxy) override;

private:
    ELEMENT::CEaRCps* m_component;
    std::vector<ELEMENT::CEleAndRstBase*> m_rows;
    int m_start;
};

// Each row keeps its own index, so undoing puts every row back where it was, however the
// indices were listed.
class LEDGERBOOK_EXPORT CDelRowsCmd final : public CNodeCmd {
public:
    // Indices that name no row, and repeated ones, are left out.
    CDelRowsCmd(ELEMENT::CEaRCps* component, const std::vector<unsigned>& indices);
    void Undo(CCurNodeProxy* proxy) override;
    void Do(CCurNodeProxy* proxy) override;
    bool IsEmpty() const { return m_rows.empty(); }

private:
    ELEMENT::CEaRCps* m_component;
    // In the order the indices were listed.
    std::vector<std::pair<int, ELEMENT::CEleAndRstBase*>> m_rows;
};

class LEDGERBOOK_EXPORT CLockRowsCmd final : public CNodeCmd {
public:
    CLockRowsCmd(ELEMENT::CEaRCps* component, std::vector<unsigned> rows, bool lock);
    void Undo(CCurNodeProxy* proxy) override;
    void Do(CCurNodeProxy* proxy) override;

private:
    void Apply(bool lock);

    ELEMENT::CEaRCps* m_component;
    std::vector<unsigned> m_rows;
    bool m_lock;
};

class LEDGERBOOK_EXPORT CSelectCmd final : public CNodeCmd {
public:
    CSelectCmd(ELEMENT::CEleAndRstBase* oldNode, ELEMENT::CEleAndRstBase* newNode);
    void Undo(CCurNodeProxy* proxy) override;
    void Do(CCurNodeProxy* proxy) override;

private:
    static void Select(CCurNodeProxy* proxy, ELEMENT::CEleAndRstBase* node);

    ELEMENT::CEleAndRstBase* m_old;
    ELEMENT::CEleAndRstBase* m_new;
};

class LEDGERBOOK_EXPORT CMoveRowsCmd final : public CNodeCmd {
public:
    CMoveRowsCmd(ELEMENT::CEaRCps* composite, std::vector<unsigned> indices, bool up, bool isResult);
    void Undo(CCurNodeProxy* proxy) override;
    void Do(CCurNodeProxy* proxy) override;
    // false when a listed child is already first (up) or last (down), or not there at all.
    static bool CanMove(const ELEMENT::CEaRCps& composite, const std::vector<unsigned>& indices, bool up);

private:
    void Move(const std::vector<unsigned>& indices, bool up);

    ELEMENT::CEaRCps* m_composite;
    std::vector<unsigned> m_indices;
    bool m_up;
    bool m_isResult;
    // A command recorded after its move was made stands for a move done; Do decides afresh.
    bool m_moved = true;
};

class LEDGERBOOK_EXPORT CMoveNodeCmd final : public CNodeCmd {
public:
    CMoveNodeCmd(ELEMENT::CEleAndRstBase* node, ELEMENT::CEleAndRstBase* target);
    void Undo(CCurNodeProxy* proxy) override;
    void Do(CCurNodeProxy* proxy) override;

private:
    ELEMENT::CEleAndRstBase* m_node;
    ELEMENT::CEleAndRstBase* m_target;
    ELEMENT::CEaRCps* m_oldParent = nullptr;
    int m_oldIndex = -1;
};

// A node at an index of its parent, going out of the tree or coming back.
class LEDGERBOOK_EXPORT CNodeAtCmd : public CNodeCmd {
protected:
    CNodeAtCmd(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* parent, int index);
    void Insert();
    void Remove();

private:
    ELEMENT::CEleAndRstBase* m_node;
    ELEMENT::CEaRCps* m_parent;
    int m_index;
};

class LEDGERBOOK_EXPORT CDelNodeCmd final : public CNodeAtCmd {
public:
    CDelNodeCmd(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* parent, int index) : CNodeAtCmd(node, parent, index) {}
    void Undo(CCurNodeProxy*) override { Insert(); }
    void Do(CCurNodeProxy*) override { Remove(); }
};

class LEDGERBOOK_EXPORT CAddNodeCmd final : public CNodeAtCmd {
public:
    CAddNodeCmd(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* parent, int index) : CNodeAtCmd(node, parent, index) {}
    void Undo(CCurNodeProxy*) override { Remove(); }
    void Do(CCurNodeProxy*) override { Insert(); }
};

class LEDGERBOOK_EXPORT CReplaceNodeCmd final : public CNodeCmd {
public:
    CReplaceNodeCmd(ELEMENT::CEleAndRstBase* newNode, ELEMENT::CEleAndRstBase* oldNode, ELEMENT::CEaRCps* parent);
    void Undo(CCurNodeProxy* proxy) override;
    void Do(CCurNodeProxy* proxy) override;

private:
    void PutInPlace(CCurNodeProxy* proxy, ELEMENT::CEleAndRstBase* in, ELEMENT::CEleAndRstBase* out);

    ELEMENT::CEleAndRstBase* m_new;
    ELEMENT::CEleAndRstBase* m_old;
    ELEMENT::CEaRCps* m_parent;
};

class LEDGERBOOK_EXPORT CReplaceFormulaCmd final : public CNodeCmd {
public:
    CReplaceFormulaCmd(VL_RESULT::FormulatePtr newFormula, VL_RESULT::FormulatePtr oldFormula, int itemRow,
                       int subRow, ELEMENT::CEaRCps* component);
    void Undo(CCurNodeProxy* proxy) override;
    void Do(CCurNodeProxy* proxy) override;

private:
    void Put(CCurNodeProxy* proxy, const VL_RESULT::FormulatePtr& formula);

    VL_RESULT::FormulatePtr m_new;
    VL_RESULT::FormulatePtr m_old;
    int m_itemRow;
    int m_subRow;
    ELEMENT::CEaRCps* m_component;
};
