/*
 * Gathers the six report tables, forwards calls to the one selected, and stores their states in
 * the project. Table sources are registered first; the first use of the catalogue then builds it,
 * checks that none is missing, and publishes the proxy and the item collector in the registry. The
 * proxy selects the first table at that point, and SelectTbl changes the choice. Serialize goes
 * through all tables, whichever is selected.
 */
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
    // Asking for the catalogue builds it if this is its first use, so all tables must be
    // registered by then.
    const std::vector<IStatObj*>& tables = CReportCatalogue::Singleton().GetTables();
    if (index < 1 || index > static_cast<int>(tables.size()))
        throw std::out_of_range("invalid vector<T> subscript");
    // The caller counts from 1: index 1 is element 0, index 6 is element 5.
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
    // Entry 0 belongs to the root, which is no table; it must be there before the tables add their
    // own items below it.
    if (items)
        (*items)[0] = root;
    for (IStatObj* table : CReportCatalogue::Singleton().GetTables())
        table->InsertTreeItem(tree, items);
    report::IContentsTree::Item last = root;
    // Follows first children only: root, its first child, that one's first child and so on. Each
    // node with children is expanded, and the deepest one reached ends up selected.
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

// A local static is made on the first call, so registrars running during static initialisation can
// use it whatever the order of their translation units.
CatalogueSources& sources()
{
    static CatalogueSources all;
    return all;
}

// The table class of each catalogue place, to name one that is missing.
constexpr const char16_t* kTableClasses[CReportCatalogue::TableCount] = {
    u"CStlSTotalTbl", u"CStlSDetailTbl", u"CTypeTotalTbl", u"CElementTbl", u"CTotalTblByGrade", u"CFolderStatObj",
};

} // namespace

QStringList CReportCatalogue::MissingTables()
{
    QStringList missing;
    // Places are checked in catalogue order, so the names come out in that order too.
    for (int i = 0; i < TableCount; ++i)
        if (!sources().tables[static_cast<std::size_t>(i)])
            missing << QString::fromUtf16(kTableClasses[i]);
    return missing;
}

void CReportCatalogue::RegisterTable(int index, TableSource source)
{
    if (index < 1 || index > TableCount)
        throw std::out_of_range("report table index out of range");
    // Registering a second source for the same index replaces the first.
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
    // This must come before the sources are called, since an unregistered one is a null function
    // pointer.
    const QStringList missing = MissingTables();
    if (!missing.isEmpty())
        throw std::logic_error("report tables not linked in: " + missing.join(u", ").toStdString());
    const CatalogueSources& all = sources();
    // Calling a source fetches the table's singleton; the catalogue keeps plain pointers and does
    // not own the tables.
    for (const TableSource source : all.tables)
        m_tables.push_back(&source());
    m_proxy.m_selected = m_tables.front();
    vlSingleton& registry = vlSingleton::Singleton();
    // The cast settles which base the stored address belongs to, as an untyped pointer cannot be
    // adjusted afterwards.
    registry.Set(vlSingleton::TYPE_REPORT, static_cast<report::IPrintTblContent*>(&m_proxy));
    // The collector is optional: without one, its registry slot is left as it was.
    if (all.collector)
        registry.Set(vlSingleton::TYPE_ITEM_NAMES, all.collector());
    // A table learns its own 1-based place here, the same number that SelectTbl accepts.
    for (std::size_t i = 0; i < m_tables.size(); ++i)
        if (auto* table = dynamic_cast<CStatTblBase*>(m_tables[i]))
            table->SetIndex(static_cast<int>(i) + 1);
    ELEMENT::IReportSection::Install(this);
}

CReportCatalogue::~CReportCatalogue()
{
    // Withdraws the section, so that no pointer to the destroyed catalogue stays installed.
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
            // Each record is a separate heap object, so the plain pointers collected here stay
            // valid while m_states grows.
            m_states.push_back(std::make_unique<CStatPersistObj>());
            table->SaveState(m_states.back().get());
            records.push_back(m_states.back().get());
        }
        ELEMENT::WriteStatRecords(ar, records);
        return;
    }
    m_states = ELEMENT::ReadStatRecords(ar);
    // Records are matched by class name, not by position, so their order in the archive does not
    // matter. A record whose name fits no table is passed over, and a table without a record keeps
    // its present state.
    for (const std::unique_ptr<CStatPersistObj>& state : m_states)
        for (IStatObj* table : m_tables)
            if (table->GetClassName() == state->GetName()) {
                table->LoadState(state.get());
                break;
            }
}
