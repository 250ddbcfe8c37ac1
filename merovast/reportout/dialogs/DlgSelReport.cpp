/*
 * Lets the user choose a report table, its scope and its calculation kinds, and passes the choice
 * on to the shared report options and the report content. DoModal first runs Prepare, which
 * rebuilds the tree from the catalogue and selects the earlier table again, then shows the dialog;
 * OnOK stores the choice and accepts. The export kind must be set before DoModal, since Prepare
 * takes the button text and the title from it. Only leaves of the tree are tables; items with
 * children are groups and cannot be chosen.
 */
#include "merovast/reportout/dialogs/DlgSelReport.h"

#include "corestone/UI/tree/TreeCtrl.h"
#include "formwell/model/vlSingleton.h"
#include "include/IPrintTblContent.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/reports/ReportTblOpt.h"
#include "ledgerbook/reports/StatObj.h"
#include "merovast/favorites/dialogs/TreeImages.h"
#include "plotpad/dialogs/DialogRunner.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The contents tree of the report tables over the dialog's tree control.
class CContentsTree : public report::IContentsTree {
public:
    explicit CContentsTree(UI::CTreeCtrl& tree) : m_tree(tree) {}

    Item InsertItem(const QString& text, int image, int selectedImage, Item parent) override
    {
        // TVI_LAST appends, so the tree shows the tables in the order in which the catalogue
        // inserts them.
        return m_tree.InsertItem(text, image, selectedImage, static_cast<UI::HTREEITEM>(parent), UI::TVI_LAST);
    }
    void SetItemData(Item item, int data) override
    {
        m_tree.SetItemData(static_cast<UI::HTREEITEM>(item), static_cast<std::uint32_t>(data));
    }
    void SelectItem(Item item) override { m_tree.SelectItem(static_cast<UI::HTREEITEM>(item)); }
    Item GetSelectedItem() override { return m_tree.GetSelectedItem(); }
    Item GetChildItem(Item item) override { return m_tree.GetChildItem(static_cast<UI::HTREEITEM>(item)); }
    void Expand(Item item) override { m_tree.Expand(static_cast<UI::HTREEITEM>(item)); }

private:
    UI::CTreeCtrl& m_tree;
};

// The cast is unchecked, so T must be the type under which the slot's pointer was stored. Null
// when Get throws overflow_error, and the callers then go on without the object.
template<class T>
T* slot(vlSingleton::TYPE type)
{
    try {
        return static_cast<T*>(vlSingleton::Singleton().Get(type));
    } catch (const std::overflow_error&) {
        return nullptr;
    }
}

} // namespace

CDlgSelReport::CDlgSelReport(QWidget* parent)
    : QDialog(parent)
    , m_tree(new UI::CTreeCtrl(this))
    , m_ok(new QPushButton(this))
    , m_close(new QPushButton(u"关闭"_s, this))
    , m_whole(new QRadioButton(u"全部节点"_s, this))
    , m_current(new QRadioButton(u"当前节点："_s, this))
    , m_nodeName(new QLineEdit(this))
{
    m_tree->setHeaderHidden(true);
    m_tree->SetImageList(&merovast::ReportTreeImages());
    m_nodeName->setReadOnly(true);
    m_whole->setChecked(true);
    m_ok->setDefault(true);

    auto* scope = new QGridLayout;
    scope->addWidget(m_whole, 0, 0);
    scope->addWidget(m_current, 1, 0);
    scope->addWidget(m_nodeName, 1, 1);
    auto* kinds = new QGroupBox(this);
    auto* kindRow = new QHBoxLayout(kinds);
    // The order of the names is the order of m_checks, and so of the values GetStatChecks returns;
    // a kind moved here moves in the options too.
    for (const QString& name : {u"质量"_s, u"面积"_s, u"体积"_s, u"个数"_s, u"长度"_s}) {
        auto* box = new QCheckBox(name, kinds);
        box->setChecked(true);
        kindRow->addWidget(box);
        m_checks.push_back(box);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(scope);
    layout->addWidget(kinds);
    layout->addLayout(buttons);
    resize(420, 440);

    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CDlgSelReport::UpdateOk);
    // A double click on a group only opens or closes it; on a table it counts as OK.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->childCount() == 0)
            OnOK();
    });
    connect(m_ok, &QPushButton::clicked, this, &CDlgSelReport::OnOK);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgSelReport::~CDlgSelReport() = default;

void CDlgSelReport::Prepare()
{
    // Read at each opening, because the one dialog serves printing, preview and Excel output in
    // turn.
    const CReportExportType& kind = CReportExportType::Singleton();
    m_ok->setText(kind.ShowText());
    setWindowTitle(kind.ShowTitle(u"报表选择"_s));

    m_tree->DeleteAllItems();
    // The map points at tree items that DeleteAllItems has just destroyed, so it is emptied
    // together with the tree.
    m_items.clear();
    if (auto* content = slot<report::IPrintTblContent>(vlSingleton::TYPE_REPORT)) {
        // The content object fills the tree only if it also implements IStatObj; otherwise the
        // tree stays empty and OK is disabled.
        if (auto* tables = dynamic_cast<IStatObj*>(content)) {
            CContentsTree contents(*m_tree);
            report::ContentsItems items;
            tables->InsertTreeItem(&contents, &items);
            for (const auto& [id, item] : items)
                m_items[id] = static_cast<QTreeWidgetItem*>(item);
        }
    }
    // 0 means that no table has been chosen yet. An id that is no longer in the catalogue is not
    // found and leaves the selection as it is.
    if (m_tableId != 0) {
        auto found = m_items.find(m_tableId);
        if (found != m_items.end())
            m_tree->SelectItem(found->second);
    }
    m_tree->setFocus();
    // Called directly as well, since a rebuilt tree need not send a selection change, for instance
    // when it is empty.
    UpdateOk();
    const auto* proxy = slot<CCurNodeProxy>(vlSingleton::TYPE_CUR_NODE);
    m_nodeName->setText(proxy ? proxy->GetFullName() : QString());
}

int CDlgSelReport::DoModal()
{
    Prepare();
    return plotpad::runDialog(*this);
}

void CDlgSelReport::UpdateOk()
{
    UI::HTREEITEM selected = m_tree->GetSelectedItem();
    // Must agree with the test in OnOK, or the button would be enabled for an item that OnOK
    // ignores.
    m_ok->setEnabled(selected && !m_tree->ItemHasChildren(selected));
}

void CDlgSelReport::OnOK()
{
    UI::HTREEITEM selected = m_tree->GetSelectedItem();
    // Tested again here because the double click and outside callers reach this without the
    // button's enabled state.
    if (!selected || m_tree->ItemHasChildren(selected))
        return;
    // The table id travels as the item's data; it is kept in m_tableId so that the next Prepare
    // can select the table again.
    m_tableId = static_cast<int>(m_tree->GetItemData(selected));
    CReportTblOpt& options = CReportTblOpt::Singleton();
    // The scope and the kinds are in the options before SelectTbl runs, so the content can already
    // find them there.
    options.SetSelectAll(GetRadio() == 0);
    options.SetStatType(GetStatChecks());
    if (auto* content = slot<report::IPrintTblContent>(vlSingleton::TYPE_REPORT)) {
        try {
            content->SelectTbl(m_tableId);
        } catch (const std::out_of_range&) {
            // Not a table of the catalogue; the previous one stays.
        }
    }
    accept();
}

// Any value other than 0 means the current node. The two buttons share a parent, so checking one
// unchecks the other.
void CDlgSelReport::SetRadio(int value)
{
    (value == 0 ? m_whole : m_current)->setChecked(true);
}

int CDlgSelReport::GetRadio() const
{
    return m_current->isChecked() ? 1 : 0;
}

// With only 面积 and 长度 ticked the result is {0, 1, 0, 0, 1}.
std::vector<int> CDlgSelReport::GetStatChecks() const
{
    std::vector<int> checks;
    for (const QCheckBox* box : m_checks)
        checks.push_back(box->isChecked() ? 1 : 0);
    return checks;
}
