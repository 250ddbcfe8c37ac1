#pragma once

#include "ironcat/model/StatType.h"
#include "ledgerbook/LedgerbookExport.h"

#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <iterator>
#include <map>
#include <unordered_map>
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

    const CStatTypeAmountAry& GetAmounts() const;
    // Sums as the amount lists' addition does, in the same order, without a new list per add.
    void Add(const CStatTypeAmountAry& amounts);
    void Add(const CStatTypeAmount& amount);

private:
    CStatTypeAmountAryBuild m_sum;
    mutable CStatTypeAmountAry m_amounts;
    mutable bool m_changed = false;
};

// The root of a grouping: every path has `depth` keys and ends in a leaf. Leaves come out of
// First/Next sorted by their keys, the first key first.
class LEDGERBOOK_EXPORT CGroupTree : public CGroupNode {
public:
    static constexpr int kMaxDepth = 4;
    // `depth` from 1 to kMaxDepth.
    explicit CGroupTree(int depth);

    // The leaf of the path, made with its groups when it is new. `keys` holds `depth` names.
    CGroupLeaf& Find(const QStringList& keys) { return Find(keys.constData(), keys.size()); }
    CGroupLeaf& Find(std::initializer_list<QString> keys) { return Find(keys.begin(), std::ssize(keys)); }
    CGroupLeaf& Find(const QString* keys, qsizetype count);
    void Add(std::initializer_list<QString> keys, const CStatTypeAmount& amount) { Find(keys).Add(amount); }
    void Add(std::initializer_list<QString> keys, const CStatTypeAmountAry& amounts) { Find(keys).Add(amounts); }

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

    // A pass hands the same few type, spec and grade texts over and over, each the shared
    // text of a specification or grade record: leaves are first looked up by where the key
    // texts live. The keys are kept, so an address cannot be reused for another text.
    struct KeyAddresses {
        std::array<const QChar*, kMaxDepth> data {};
        std::array<qsizetype, kMaxDepth> size {};
        bool operator==(const KeyAddresses&) const = default;
    };
    struct KeyAddressesHash {
        std::size_t operator()(const KeyAddresses& key) const;
    };
    struct KnownLeaf {
        std::array<QString, kMaxDepth> keys;
        CGroupLeaf* leaf;
    };

    int m_depth;
    int m_leafCount = 0;
    std::unordered_map<KeyAddresses, KnownLeaf, KeyAddressesHash> m_known;
    // The groups from the root down to the current leaf, each with the position of the child
    // the walk is in.
    std::vector<std::pair<CGroupNode*, Children::iterator>> m_stack;
    CGroupLeaf* m_current = nullptr;
};

// A grand total: one amount list summed over everything added.
class LEDGERBOOK_EXPORT CAmountSum {
public:
    void Add(const CStatTypeAmount& amount) { m_sum.Add(amount); }
    CStatTypeAmountAry GetAmounts() const { return m_sum.GetStatTypeAmountAry(); }

private:
    CStatTypeAmountAryBuild m_sum;
};

// A key of a grouping path: an empty text becomes one blank, so it sorts first and prints.
inline QString GroupKey(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}
