#pragma once

#include "ironcat/model/StatType.h"
#include "ledgerbook/LedgerbookExport.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CGroupLeaf;

// One group of the summary tables' grouping: children ordered by the ordinal comparison
// of their names, found by name in logarithmic time.
class LEDGERBOOK_EXPORT CGroupNode {
public:
    explicit CGroupNode(QString name = {});
    CGroupNode(const CGroupNode&) = delete;
    CGroupNode& operator=(const CGroupNode&) = delete;
    virtual ~CGroupNode();

    // The node as a leaf; null for a group.
    virtual CGroupLeaf* AsLeaf();
    virtual const CGroupLeaf* AsLeaf() const;

    const QString& GetName() const { return m_name; }

protected:
    friend class CGroupTree;
    using Children = std::map<QString, std::unique_ptr<CGroupNode>>;

    QString m_name;
    Children m_children;
};

class LEDGERBOOK_EXPORT CGroupLeaf : public CGroupNode {
public:
    using CGroupNode::CGroupNode;

    CGroupLeaf* AsLeaf() override;
    const CGroupLeaf* AsLeaf() const override;

    const CStatTypeAmountAry& GetAmounts() const { return m_amounts; }
    void Add(const CStatTypeAmountAry& amounts) { m_amounts = m_amounts + amounts; }
    void Add(const CStatTypeAmount& amount) { m_amounts = m_amounts + amount; }

private:
    CStatTypeAmountAry m_amounts;
};

// The root of a grouping: every path has `depth` keys and ends in a leaf. Leaves come out of
// First/Next sorted by their keys, the first key first.
class LEDGERBOOK_EXPORT CGroupTree : public CGroupNode {
public:
    explicit CGroupTree(int depth);

    // The leaf of the path, made with its groups when it is new. `keys` holds `depth` names.
    CGroupLeaf& Find(const QStringList& keys);
    void Add(const QStringList& keys, const CStatTypeAmount& amount) { Find(keys).Add(amount); }
    void Add(const QStringList& keys, const CStatTypeAmountAry& amounts) { Find(keys).Add(amounts); }

    // The first leaf, then each following one; null at the end.
    CGroupLeaf* First();
    CGroupLeaf* Next();
    // Appends the keys of the current leaf.
    void GetPath(QStringList& keys) const;

    void Clear();
    int GetDepth() const { return m_depth; }
    int GetLeafCount() const { return m_leafCount; }

private:
    CGroupLeaf* Descend();

    int m_depth;
    int m_leafCount = 0;
    QStringList m_lastKeys;
    CGroupLeaf* m_lastLeaf = nullptr;
    // The groups from the root down to the current leaf, each with the position of the child
    // the walk is in.
    std::vector<std::pair<CGroupNode*, Children::iterator>> m_stack;
    CGroupLeaf* m_current = nullptr;
};

// A grand total: one amount list summed over everything added.
class LEDGERBOOK_EXPORT CAmountSum {
public:
    void Add(const CStatTypeAmount& amount) { m_amounts = m_amounts + amount; }
    const CStatTypeAmountAry& GetAmounts() const { return m_amounts; }

private:
    CStatTypeAmountAry m_amounts;
};

// A key of a grouping path: an empty text becomes one blank, so it sorts first and prints.
inline QString GroupKey(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}
