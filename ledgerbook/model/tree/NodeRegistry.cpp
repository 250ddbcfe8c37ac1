#include "ledgerbook/model/tree/NodeRegistry.h"

#include "ledgerbook/model/tree/EleAndRstBase.h"
#include "platform/archive/CObject.h"

namespace ELEMENT {

CNodeIdRegistry& CNodeIdRegistry::Singleton()
{
    static CNodeIdRegistry registry;
    return registry;
}

CNodeIdRegistry::~CNodeIdRegistry() = default;

void CNodeIdRegistry::Enter(CEleAndRstBase* node)
{
    if (!node)
        return;
    const auto [place, isNew] = m_nodes.try_emplace(node);
    if (isNew)
        place->second.reset(node);
}

std::unique_ptr<CEleAndRstBase> CNodeIdRegistry::Release(CEleAndRstBase* node)
{
    const auto found = m_nodes.find(node);
    if (found == m_nodes.end())
        return nullptr;
    std::unique_ptr<CEleAndRstBase> owned = std::move(found->second);
    m_nodes.erase(found);
    return owned;
}

void CNodeIdRegistry::DeleteAll()
{
    // Taken out first, so that nothing the destructors do can see half-deleted entries.
    auto nodes = std::move(m_nodes);
    m_nodes.clear();
    // A model emptied is usually refilled to a like size (opening a file): keep the buckets.
    m_nodes.reserve(nodes.size());
    nodes.clear();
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
