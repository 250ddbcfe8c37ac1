#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ELEMENT {

class CEaRCps;
class CEleAndRstBase;

// Where each node of the project tree sits: its parent and, by id, the node itself, so that
// finding a node or its parent costs the same in a project of any size. Only what hangs
// below the tree holder's hidden container counts; composites report every change of their
// child lists, and the index ignores changes to composites outside the tree.
//
// Ids are unique in a well-formed tree; should two nodes in the tree ever share one, that id
// is marked ambiguous and lookups of it walk the tree, which answers in tree order.
class LEDGERBOOK_EXPORT CTreeIndex {
public:
    static CTreeIndex& Singleton();

    // The hidden container everything else hangs below.
    void SetTop(const CEaRCps* top);
    // The container itself, or a node below it.
    bool InTree(const CEleAndRstBase* node) const;
    // The composite that holds a node of the tree (the container for the root folder), or null.
    CEaRCps* ParentOf(const CEleAndRstBase* node) const;
    // Whether `ancestor` holds `node`, directly or further up.
    bool IsBelow(const CEleAndRstBase* node, const CEleAndRstBase* ancestor) const;
    // The node of the tree with that id (null for none), unless the id is ambiguous.
    CEleAndRstBase* Find(std::uint32_t id, bool* ambiguous) const;

    void ChildAdded(CEaRCps* parent, CEleAndRstBase* child);
    void ChildRemoved(const CEaRCps* parent, CEleAndRstBase* child);
    void ChildReplaced(CEaRCps* parent, CEleAndRstBase* oldChild, CEleAndRstBase* newChild);
    // Forgets every node at once, touching none of them (they may be deleted already).
    void Reset();

private:
    CTreeIndex() = default;

    bool Holds(const CEleAndRstBase* child, const CEleAndRstBase* parent) const;
    void Attach(CEleAndRstBase* node, CEaRCps* parent);
    void Detach(CEleAndRstBase* node);
    void MapId(CEleAndRstBase* node);
    void UnmapId(const CEleAndRstBase* node);
    CEleAndRstBase** Slot(std::uint32_t id, bool grow);

    const CEaRCps* m_top = nullptr;
    // Bumped by Reset, so that the marks left on forgotten nodes no longer count.
    std::uint32_t m_epoch = 1;
    // Ids are handed out from a counter, so they are dense: a vector indexed by id, with a
    // map for ids beyond a sane project size.
    std::vector<CEleAndRstBase*> m_byId;
    std::unordered_map<std::uint32_t, CEleAndRstBase*> m_sparse;
    std::unordered_set<std::uint32_t> m_ambiguous;
    std::vector<std::pair<CEleAndRstBase*, CEaRCps*>> m_work;
};

} // namespace ELEMENT
