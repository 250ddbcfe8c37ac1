#include "ledgerbook/reports/ItemCollector.h"

#include "formwell/model/vlSingleton.h"
#include "ironcat/library/IroncatSingle.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/ReportTblOpt.h"
#include "platform/text/NumberText.h"

#include <set>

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

// Collects the name paths of the components that report one item.
class CElementFinder final : public CItemRecordSink {
public:
    explicit CElementFinder(QStringList keys) : m_keys(std::move(keys)) {}

    void Commit() override
    {
        if (m_type == m_keys[0] && m_spec == m_keys[1] && GroupKey(m_grade) == m_keys[2])
            m_found.insert(m_path.GetPath(u'\\'));
    }

    // The paths in ascending order, each once.
    const std::set<QString>& Run()
    {
        report::InstallPassSinks(*this, nullptr, &m_path);
        report::TotalPass(true, CStatTypeArray());
        // The finder dies with the caller's call: leave no pointer to it behind.
        vlSingleton& registry = vlSingleton::Singleton();
        registry.Set(vlSingleton::TYPE_TOTAL_VISITOR, nullptr);
        registry.Set(vlSingleton::TYPE_TOTAL_A, static_cast<INamePath*>(&ELEMENT::SilentNamePath()));
        return m_found;
    }

private:
    QStringList m_keys;
    report::CNamePathStack m_path;
    std::set<QString> m_found;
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
