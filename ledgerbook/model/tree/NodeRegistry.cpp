#include "ledgerbook/model/tree/NodeRegistry.h"

#include "ledgerbook/model/tree/EleAndRstBase.h"
#include "ledgerbook/model/tree/TreeIndex.h"
#include "platform/archive/CObject.h"

#include <stdexcept>
#include <utility>

namespace ELEMENT {

CNodeIdRegistry& CNodeIdRegistry::Singleton()
{
    static CNodeIdRegistry registry;
    return registry;
}

CNodeIdRegistry::~CNodeIdRegistry()
{
    // At exit the tree index may be gone already: only the nodes are deleted.
    for (CEleAndRstBase* node : std::exchange(m_nodes, {}))
        delete node;
}

bool CNodeIdRegistry::Contains(const CEleAndRstBase* node) const
{
    return node && node->m_registryPlace < m_nodes.size() && m_nodes[node->m_registryPlace] == node;
}

void CNodeIdRegistry::Enter(CEleAndRstBase* node)
{
    if (!node || Contains(node))
        return;
    node->m_registryPlace = m_nodes.size();
    m_nodes.push_back(node);
}

std::unique_ptr<CEleAndRstBase> CNodeIdRegistry::Release(CEleAndRstBase* node)
{
    if (!Contains(node))
        return nullptr;
    // The last node takes the place of the one handed back.
    CEleAndRstBase* last = m_nodes.back();
    m_nodes[node->m_registryPlace] = last;
    last->m_registryPlace = node->m_registryPlace;
    m_nodes.pop_back();
    node->m_registryPlace = CEleAndRstBase::kNotRegistered;
    return std::unique_ptr<CEleAndRstBase>(node);
}

void CNodeIdRegistry::DeleteAll()
{
    // The index must not hand out nodes about to be deleted.
    CTreeIndex::Singleton().Reset();
    // Taken out first, so that nothing the destructors do can see half-deleted entries. A
    // model emptied is usually refilled to a like size (opening a file): keep the room.
    std::vector<CEleAndRstBase*> nodes;
    nodes.reserve(m_nodes.size());
    nodes.swap(m_nodes);
    for (CEleAndRstBase* node : nodes)
        delete node;
}

CHeldNodes CNodeIdRegistry::TakeAll()
{
    CHeldNodes held;
    held.m_nodes.swap(m_nodes);
    return held;
}

void CNodeIdRegistry::PutBack(CHeldNodes& held)
{
    if (!m_nodes.empty())
        throw std::logic_error("nodes put back into a registry that holds others");
    // Each node kept its place, so the vector goes back as it is.
    m_nodes.swap(held.m_nodes);
}

CHeldNodes::CHeldNodes(CHeldNodes&& other) noexcept : m_nodes(std::exchange(other.m_nodes, {})) {}

CHeldNodes& CHeldNodes::operator=(CHeldNodes&& other) noexcept
{
    // What this held before goes with `other`.
    m_nodes.swap(other.m_nodes);
    return *this;
}

CHeldNodes::~CHeldNodes()
{
    // Out of the registry, these nodes are in no tree the index knows.
    for (CEleAndRstBase* node : m_nodes)
        delete node;
}

CNodeClassRegistry& CNodeClassRegistry::Singleton()
{
    static CNodeClassRegistry registry = [] {
        CNodeClassRegistry filled;
        FillNodeClassRegistry(filled);
        return filled;
    }();
    return registry;
}

void CNodeClassRegistry::Add(const platform::CRuntimeClass* cls)
{
    m_classes.emplace(QString::fromLatin1(cls->m_lpszClassName), cls);
}

bool CNodeClassRegistry::Contains(const QString& className) const
{
    return m_classes.count(className) != 0;
}

std::unique_ptr<CEleAndRstBase> CNodeClassRegistry::Create(const QString& className) const
{
    const auto found = m_classes.find(className);
    if (found == m_classes.end())
        return nullptr;
    std::unique_ptr<platform::CObject> object(found->second->CreateObject());
    if (auto* node = dynamic_cast<CEleAndRstBase*>(object.get())) {
        object.release();
        return std::unique_ptr<CEleAndRstBase>(node);
    }
    return nullptr;
}

} // namespace ELEMENT
