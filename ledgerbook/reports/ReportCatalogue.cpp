#include "ledgerbook/reports/ReportCatalogue.h"

#include "formwell/model/vlSingleton.h"
#include "platform/archive/CArchive.h"

#include <array>
#include <stdexcept>

// ---- proxy ----

void CStatObjProxy::Reserved(int value)
{
    if (m_selected)
        m_selected->Reserved(value);
}

void CStatObjProxy::SelectTbl(int index)
{
    const std::vector<IStatObj*>& tables = CReportCatalogue::Singleton().GetTables();
    if (index < 1 || index > static_cast<int>(tables.size()))
        throw std::out_of_range("invalid vector<T> subscript");
    m_selected = tables[static_cast<std::size_t>(index - 1)];
}

QString CStatObjProxy::GetTitle()
{
    return m_selected ? m_selected->GetTitle() : QString();
}

void CStatObjProxy::GetCols(report::CReportTblCols* cols)
{
    if (m_selected)
        m_selected->GetCols(cols);
}

int CStatObjProxy::GetTotalRowCount()
{
    return m_selected ? m_selected->GetTotalRowCount() : 0;
}

void CStatObjProxy::GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals)
{
    if (m_selected)
        m_selected->GetRows(first, last, rows, totals);
}

int CStatObjProxy::GetRowCount()
{
    return m_selected ? m_selected->GetRowCount() : 0;
}

int CStatObjProxy::GetColCount()
{
    return m_selected ? m_selected->GetColCount() : 0;
}

void CStatObjProxy::InsertTreeItem(report::IContentsTree* tree, report::ContentsItems* items)
{
    if (!tree)
        return;
    report::IContentsTree::Item root = tree->InsertItem(QStringLiteral("目录"), 0, 1, nullptr);
    tree->SelectItem(root);
    tree->SetItemData(root, 0);
    if (items)
        (*items)[0] = root;
    for (IStatObj* table : CReportCatalogue::Singleton().GetTables())
        table->InsertTreeItem(tree, items);
    report::IContentsTree::Item last = root;
    for (report::IContentsTree::Item item = root; item; item = tree->GetChildItem(item)) {
        if (tree->GetChildItem(item))
            tree->Expand(item);
        last = item;
    }
    tree->SelectItem(last);
}

void CStatObjProxy::SaveState(CStatPersistObj* state)
{
    if (m_selected)
        m_selected->SaveState(state);
}

void CStatObjProxy::LoadState(const CStatPersistObj* state)
{
    if (m_selected)
        m_selected->LoadState(state);
}

QString CStatObjProxy::GetClassName()
{
    return m_selected ? m_selected->GetClassName() : QStringLiteral("CStatObjProxy");
}

// ---- catalogue ----

namespace {

struct CatalogueSources {
    std::array<CReportCatalogue::TableSource, CReportCatalogue::TableCount> tables{};
    CReportCatalogue::CollectorSource collector = nullptr;
};

CatalogueSources& sources()
{
    static CatalogueSources all;
    return all;
}

// Keeps the catalogue's order and the report section whole in a build where a table's own
// code is not linked in: the table reports its title and no rows.
class CMissingTbl final : public CStatTblBase {
public:
    CMissingTbl(const char16_t* title, const char16_t* className, int image)
        : m_title(QString::fromUtf16(title)), m_className(QString::fromUtf16(className)), m_image(image)
    {
    }
    QString GetTitle() override { return m_title; }
    void GetCols(report::CReportTblCols*) override {}
    int GetTotalRowCount() override { return 0; }
    void GetRows(int, int, std::vector<QString>*, std::vector<QString>*) override {}
    int GetRowCount() override { return 0; }
    int GetColCount() override { return 0; }
    QString GetClassName() override { return m_className; }
    int GetImage() const override { return m_image; }

private:
    QString m_title, m_className;
    int m_image;
};

IStatObj& missingTable(int index)
{
    static CMissingTbl tables[] = {
        {u"汇总表", u"CStlSTotalTbl", 4},   {u"详细计算书", u"CStlSDetailTbl", 2},
        {u"按类别汇总表", u"CTypeTotalTbl", 4}, {u"构件计算书", u"CElementTbl", 2},
        {u"按材质汇总表", u"CTotalTblByGrade", 4}, {u"构件夹计算书", u"CFolderStatObj", 2},
    };
    return tables[index];
}

} // namespace

void CReportCatalogue::RegisterTable(int index, TableSource source)
{
    if (index < 1 || index > TableCount)
        throw std::out_of_range("report table index out of range");
    sources().tables[static_cast<std::size_t>(index - 1)] = source;
}

void CReportCatalogue::RegisterItemCollector(CollectorSource source)
{
    sources().collector = source;
}

CReportCatalogue& CReportCatalogue::Singleton()
{
    static CReportCatalogue catalogue;
    return catalogue;
}

CReportCatalogue::CReportCatalogue()
{
    const CatalogueSources& all = sources();
    for (int i = 0; i < TableCount; ++i) {
        const TableSource source = all.tables[static_cast<std::size_t>(i)];
        m_tables.push_back(source ? &source() : &missingTable(i));
    }
    m_proxy.m_selected = m_tables.front();
    vlSingleton& registry = vlSingleton::Singleton();
    registry.Set(vlSingleton::TYPE_REPORT, static_cast<report::IPrintTblContent*>(&m_proxy));
    if (all.collector)
        registry.Set(vlSingleton::TYPE_ITEM_NAMES, all.collector());
    for (std::size_t i = 0; i < m_tables.size(); ++i)
        if (auto* table = dynamic_cast<CStatTblBase*>(m_tables[i]))
            table->SetIndex(static_cast<int>(i) + 1);
    ELEMENT::IReportSection::Install(this);
}

CReportCatalogue::~CReportCatalogue()
{
    ELEMENT::IReportSection::Install(nullptr);
}

void CReportCatalogue::SetAllStale(bool stale)
{
    for (IStatObj* table : m_tables)
        if (auto* base = dynamic_cast<CStatTblBase*>(table))
            base->SetStale(stale);
}

void CReportCatalogue::Serialize(platform::CArchive& ar)
{
    // The records live only while the section is written or read, also when that throws.
    struct Emptied {
        std::vector<std::unique_ptr<CStatPersistObj>>& states;
        ~Emptied() { states.clear(); }
    } emptied{m_states};
    if (ar.IsStoring()) {
        std::vector<const CStatPersistObj*> records;
        for (IStatObj* table : m_tables) {
            m_states.push_back(std::make_unique<CStatPersistObj>());
            table->SaveState(m_states.back().get());
            records.push_back(m_states.back().get());
        }
        ELEMENT::WriteStatRecords(ar, records);
        return;
    }
    m_states = ELEMENT::ReadStatRecords(ar);
    for (const std::unique_ptr<CStatPersistObj>& state : m_states)
        for (IStatObj* table : m_tables)
            if (table->GetClassName() == state->GetName()) {
                table->LoadState(state.get());
                break;
            }
}
