#include "ledgerbook/reports/GroupTree.h"

CGroupNode::CGroupNode(QString name) : m_name(std::move(name)) {}
CGroupNode::~CGroupNode() = default;
CGroupLeaf* CGroupNode::AsLeaf() { return nullptr; }
const CGroupLeaf* CGroupNode::AsLeaf() const { return nullptr; }

CGroupLeaf* CGroupLeaf::AsLeaf() { return this; }
const CGroupLeaf* CGroupLeaf::AsLeaf() const { return this; }

CGroupTree::CGroupTree(int depth) : m_depth(depth) {}

CGroupLeaf& CGroupTree::Find(const QStringList& keys)
{
    // An item hands its kinds one after another under the same keys.
    if (m_lastLeaf && keys == m_lastKeys)
        return *m_lastLeaf;
    CGroupNode* node = this;
    const int last = m_depth - 1;
    for (int i = 0; i < m_depth; ++i) {
        const QString key = i < keys.size() ? keys[i] : QString();
        auto found = node->m_children.find(key);
        if (found == node->m_children.end()) {
            std::unique_ptr<CGroupNode> child;
            if (i == last) {
                child = std::make_unique<CGroupLeaf>(key);
                ++m_leafCount;
            } else {
                child = std::make_unique<CGroupNode>(key);
            }
            found = node->m_children.emplace(key, std::move(child)).first;
        }
        node = found->second.get();
    }
    m_lastKeys = keys;
    m_lastLeaf = node->AsLeaf();
    return *m_lastLeaf;
}

CGroupLeaf* CGroupTree::Descend()
{
    // From the child the top of the stack points at down through first children.
    while (!m_stack.empty()) {
        auto& [group, at] = m_stack.back();
        if (at == group->m_children.end()) {
            m_stack.pop_back();
            if (m_stack.empty())
                break;
            ++m_stack.back().second;
            continue;
        }
        CGroupNode* child = at->second.get();
        if (CGroupLeaf* leaf = child->AsLeaf())
            return m_current = leaf;
        m_stack.emplace_back(child, child->m_children.begin());
    }
    return m_current = nullptr;
}

CGroupLeaf* CGroupTree::First()
{
    m_stack.clear();
    m_stack.emplace_back(this, m_children.begin());
    return Descend();
}

CGroupLeaf* CGroupTree::Next()
{
    if (!m_current)
        return nullptr;
    ++m_stack.back().second;
    return Descend();
}

void CGroupTree::GetPath(QStringList& keys) const
{
    if (!m_current)
        return;
    for (const auto& level : m_stack)
        keys << level.second->first;
}

void CGroupTree::Clear()
{
    m_children.clear();
    m_stack.clear();
    m_current = nullptr;
    m_leafCount = 0;
    m_lastKeys.clear();
    m_lastLeaf = nullptr;
}
