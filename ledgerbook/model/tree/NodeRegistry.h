#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <memory>
#include <map>
#include <unordered_map>
#include <vector>

namespace platform {
struct CRuntimeClass;
}

namespace ELEMENT {

class CEleAndRstBase;

// Nodes taken out of the registry whole, with the places they had there; owned (and deleted)
// here until they go back.
class LEDGERBOOK_EXPORT CHeldNodes {
public:
    CHeldNodes() = default;
    CHeldNodes(CHeldNodes&& other) noexcept;
    CHeldNodes& operator=(CHeldNodes&& other) noexcept;
    ~CHeldNodes();

private:
    friend class CNodeIdRegistry;
    std::vector<CEleAndRstBase*> m_nodes;
};

// Owns every node of the model, in the tree or not (undo commands keep nodes that left it).
class LEDGERBOOK_EXPORT CNodeIdRegistry {
public:
    static CNodeIdRegistry& Singleton();

    // Takes ownership; a node already entered stays as it is.
    void Enter(CEleAndRstBase* node);
    void Enter(std::unique_ptr<CEleAndRstBase> node) { Enter(node.release()); }
    // Hands a node back to the caller (null when it was not entered).
    std::unique_ptr<CEleAndRstBase> Release(CEleAndRstBase* node);
    bool Contains(const CEleAndRstBase* node) const;
    std::size_t Count() const { return m_nodes.size(); }
    // Deletes every node entered.
    void DeleteAll();
    // Every node out at once, leaving the registry empty; PutBack needs it empty again. Take
    // the nodes out of the tree first: the held ones are deleted without the index knowing.
    CHeldNodes TakeAll();
    void PutBack(CHeldNodes& held);

private:
    CNodeIdRegistry() = default;
    ~CNodeIdRegistry();

    // Owned. Each node keeps its place here, so entering and handing back cost the same in a
    // project of any size, and emptying is one pass in the order the nodes came.
    std::vector<CEleAndRstBase*> m_nodes;
};

// The classes whose stored records can be read back, by the class name a record carries.
class LEDGERBOOK_EXPORT CNodeClassRegistry {
public:
    // Filled on first use by FillNodeClassRegistry.
    static CNodeClassRegistry& Singleton();

    void Add(const platform::CRuntimeClass* cls);
    bool Contains(const QString& className) const;
    // A new empty node of that class (taking a new id), or null for a name not listed.
    std::unique_ptr<CEleAndRstBase> Create(const QString& className) const;

private:
    CNodeClassRegistry() = default;

    std::map<QString, const platform::CRuntimeClass*> m_classes;
};

// The one list of the stored node classes.
void FillNodeClassRegistry(CNodeClassRegistry& registry);

} // namespace ELEMENT
