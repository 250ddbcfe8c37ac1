/*
 * Sums amounts into nested groups by key texts and hands the leaves back in key order. Find turns
 * a path of keys into a leaf, making missing groups on the way, and the leaf sums what is added to
 * it. First and Next share one stack of map positions and the current leaf, which GetPath reads,
 * so a tree carries one walk at a time. Clear destroys the leaves, so a reference from Find must
 * not be used after it.
 */
#include "ledgerbook/reports/GroupTree.h"

#include <algorithm>
#include <cstdint>

CGroupNode::CGroupNode(QString name) : m_name(std::move(name)) {}
CGroupNode::~CGroupNode() = default;
CGroupLeaf* CGroupNode::AsLeaf() { return nullptr; }
const CGroupLeaf* CGroupNode::AsLeaf() const { return nullptr; }

CGroupLeaf* CGroupLeaf::AsLeaf() { return this; }
const CGroupLeaf* CGroupLeaf::AsLeaf() const { return this; }

const CStatTypeAmountAry& CGroupLeaf::GetAmounts() const
{
    // Adding only marks the list as old; it is rebuilt at the first read after that, so a run of
    // adds costs one rebuild.
    if (m_changed) {
        m_amounts = m_sum.GetStatTypeAmountAry();
        m_changed = false;
    }
    return m_amounts;
}

void CGroupLeaf::Add(const CStatTypeAmountAry& amounts)
{
    for (const CStatTypeAmount& amount : amounts.amounts())
        m_sum.Add(amount);
    m_changed = true;
}

void CGroupLeaf::Add(const CStatTypeAmount& amount)
{
    m_sum.Add(amount);
    m_changed = true;
}

// A depth of 0 becomes 1 and 9 becomes kMaxDepth, which keeps the indexes into the fixed key
// arrays in range.
CGroupTree::CGroupTree(int depth) : m_depth(std::clamp(depth, 1, kMaxDepth)) {}

std::size_t CGroupTree::KeyAddressesHash::operator()(const KeyAddresses& key) const
{
    std::size_t hash = 0;
    for (std::size_t i = 0; i < key.data.size(); ++i)
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(key.data[i]) ^ static_cast<std::size_t>(key.size[i])) *
            0x9E3779B97F4A7C15ull;
    // The multiplication carries differences towards the high bits; this folds them back into the
    // low ones.
    return hash ^ (hash >> 29);
}

CGroupLeaf& CGroupTree::Find(const QString* keys, qsizetype count)
{
    KeyAddresses addresses;
    for (int i = 0; i < m_depth && i < count; ++i) {
        addresses.data[static_cast<std::size_t>(i)] = keys[i].constData();
        addresses.size[static_cast<std::size_t>(i)] = keys[i].size();
    }
    // A miss does not prove the path new: equal texts stored elsewhere have other addresses, and
    // the walk by text below then reaches the same leaf.
    if (auto known = m_known.find(addresses); known != m_known.end())
        return *known->second.leaf;
    CGroupNode* node = this;
    const int last = m_depth - 1;
    for (int i = 0; i < m_depth; ++i) {
        // Missing keys count as empty texts, so every path reaches full depth and the last node is
        // a leaf.
        const QString key = i < count ? keys[i] : QString();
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
    KnownLeaf known {{}, node->AsLeaf()};
    for (int i = 0; i < m_depth && i < count; ++i)
        known.keys[static_cast<std::size_t>(i)] = keys[i];
    m_known.emplace(addresses, std::move(known));
    return *node->AsLeaf();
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
            // The finished group is gone from the stack, so its parent moves on. With A holding x
            // and B holding y, the step after x pops A, moves the root from A to B and descends to
            // y.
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
    // Without a current leaf the stack may be empty, and its top must not be touched.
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
    // The stack and the known leaves point into these nodes, so they are emptied in the same call.
    m_children.clear();
    m_stack.clear();
    m_current = nullptr;
    m_leafCount = 0;
    m_known.clear();
}
