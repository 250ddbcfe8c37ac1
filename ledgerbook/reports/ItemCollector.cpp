#include "ledgerbook/reports/ItemCollector.h"

#include "formwell/model/vlSingleton.h"
#include "ironcat/library/IroncatSingle.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/ReportTblOpt.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <map>
#include <vector>

namespace report {
ITextList::~ITextList() = default;
}
IItemCollector::~IItemCollector() = default;

namespace {

struct CollectorRegistrar {
    CollectorRegistrar()
    {
        CReportCatalogue::RegisterItemCollector(
            [] { return static_cast<void*>(static_cast<IItemCollector*>(&CItemCollector::Singleton())); });
    }
} const collectorRegistrar;

// The name path of a pass that also numbers each folder and component as the pass enters it:
// two components of one name in one folder share a path but not a number.
class CVisitPath final : public INamePath {
public:
    void Push(const QString& name) override
    {
        m_names.Push(name);
        m_visits.push_back(++m_lastVisit);
    }
    void Pop() override
    {
        m_names.Pop();
        if (!m_visits.empty())
            m_visits.pop_back();
    }
    QString GetPath(wchar_t separator) const override { return m_names.GetPath(separator); }
    // The number of the node the pass is in; 0 outside every node.
    int Current() const { return m_visits.empty() ? 0 : m_visits.back(); }

private:
    report::CNamePathStack m_names;
    std::vector<int> m_visits;
    int m_lastVisit = 0;
};

// Collects the components that report one item, each once however many of its rows match.
class CElementFinder final : public CItemRecordSink {
public:
    explicit CElementFinder(QStringList keys) : m_keys(std::move(keys)) {}

    void Commit() override
    {
        if (m_type == m_keys[0] && m_spec == m_keys[1] && GroupKey(m_grade) == m_keys[2]) {
            const int component = m_path.Current();
            if (!m_found.contains(component))
                m_found.emplace(component, m_path.GetPath(u'\\'));
        }
    }

    // The name paths of the components in ascending order, one per component; components of
    // one path keep the order of the tree.
    std::vector<QString> Run()
    {
        report::InstallPassSinks(*this, nullptr, &m_path);
        report::TotalPass(true, CStatTypeArray());
        // The finder dies with the caller's call: leave no pointer to it behind.
        vlSingleton& registry = vlSingleton::Singleton();
        registry.Set(vlSingleton::TYPE_TOTAL_VISITOR, nullptr);
        registry.Set(vlSingleton::TYPE_TOTAL_A, static_cast<INamePath*>(&ELEMENT::SilentNamePath()));
        std::vector<QString> paths;
        paths.reserve(m_found.size());
        for (auto& [component, path] : m_found)
            paths.push_back(std::move(path));
        std::stable_sort(paths.begin(), paths.end());
        return paths;
    }

private:
    QStringList m_keys;
    CVisitPath m_path;
    // By the number the pass gave the component, which is the tree's order.
    std::map<int, QString> m_found;
};

} // namespace

CItemCollector& CItemCollector::Singleton()
{
    static CItemCollector collector;
    return collector;
}

void CItemCollector::Commit()
{
    if (m_type.isEmpty() || m_spec.isEmpty())
        return;
    m_items.Find({m_type, m_spec, GroupKey(m_grade)});
}

void CItemCollector::Collect()
{
    m_items.Clear();
    report::InstallPassSinks(*this, nullptr);
    report::TotalPass(true, CStatTypeArray());
}

std::vector<QStringList> CItemCollector::GetItems()
{
    std::vector<QStringList> items;
    items.reserve(static_cast<std::size_t>(m_items.GetLeafCount()));
    for (CGroupLeaf* leaf = m_items.First(); leaf; leaf = m_items.Next()) {
        QStringList keys;
        m_items.GetPath(keys);
        items.push_back(std::move(keys));
    }
    return items;
}

void CItemCollector::FillListBox(report::ITextList* box)
{
    if (!box)
        return;
    // Lines of an earlier project must not stay when this one has no item.
    box->ResetContent();
    for (const QStringList& keys : GetItems())
        box->AddString(keys.join(u' '));
}

void CItemCollector::FillItemGrid(report::IGrid4PrjItemNames* grid)
{
    if (!grid)
        return;
    const std::vector<QStringList> items = GetItems();
    grid->SetItemCount(static_cast<int>(items.size()) + 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        grid->SetNo(row, platform::formatText(u"%i", row));
        grid->SetItemName(row, items[i].join(u' '));
        CIroncatSingle::GetObj().RefreshDefPriceUnit(items[i][0], row, grid);
    }
}

void CItemCollector::FindElements(int index, report::ITextList* box)
{
    if (!box || index < 0 || index >= m_items.GetLeafCount())
        return;
    const std::vector<QStringList> items = GetItems();
    CElementFinder finder(items[static_cast<std::size_t>(index)]);
    for (const QString& path : finder.Run())
        box->AddString(path);
}
