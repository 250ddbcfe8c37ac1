/*
 * Shows the favourites window with its system and user trees, plus a smaller window that picks a
 * folder of the user store. Both trees are filled once from their stores; after that each edit of
 * the user tree has to change the store and the widget alike, since nothing refills the widget.
 * Node ids held as item data tie the two together. A double-click copies the component's bytes and
 * name into the dialog and accepts it, and ShowFavoriteDlg hands them to the caller. Accepting and
 * closing both pass through SaveState, so selections and user edits are saved either way.
 */
#include "merovast/favorites/dialogs/DlgFavorite.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "corestone/UI/tree/NodeTreeCtrl.h"
#include "corestone/UI/tree/vlDragTreeView.h"
#include "corestone/storage/nodetree/CRootTreeNode.h"
#include "merovast/favorites/dialogs/TreeImages.h"
#include "merovast/favorites/store/EleFavorite.h"
#include "platform/msgbox/MessageBox.h"
#include "plotpad/dialogs/DialogRunner.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

void refuseNesting(QWidget* parent)
{
    platform::messageBox(CEleFavStore::NestingRefusal(), QString(), platform::MB_OK | platform::MB_ICONWARNING, parent);
}

// The user tree: a dragged node moves into a folder, or before an item, in the store too.
class CFavUserTree : public UI::CDragDropTreeCtrl {
public:
    // Keeps only a reference, so the store has to outlive the tree widget.
    CFavUserTree(CEleFavStore& store, QWidget* parent)
        : UI::CDragDropTreeCtrl(parent)
        , m_store(store)
    {
    }

private:
    // Works by comparison: the node's place is noted, the move is made, and the store counts as
    // modified only if the place differs afterwards. A node going from index 2 to index 0 of
    // folder 5 changes (5, 2) into (5, 0) and marks the store; a drop that changes nothing does
    // not.
    void DoDragMoveNode(UI::CTreeCtrl* tree, UI::HTREEITEM dragged, UI::HTREEITEM target) override
    {
        const std::uint32_t id = tree->GetItemData(dragged);
        db::CRootTreeNode& root = m_store.Tree();
        // Looks the node up by id on each call, because its parent may be another one after the
        // move. The answer is the parent's id with the index in it, or (0, -1) when no parent is
        // found.
        const auto placeOf = [&] {
            const db::CTreeNode* parent = root.GetParent(id, nullptr);
            int index = -1;
            for (int i = 0; parent && i < parent->GetSize(); ++i)
                if (parent->GetAt(i)->GetId() == id)
                    index = i;
            return std::pair(parent ? parent->GetId() : 0u, index);
        };
        // Asked before anything moves, so that a refused drop leaves both the store and the widget
        // as they were.
        if (m_store.MoveNestsTooDeep(id, tree->GetItemData(target))) {
            refuseNesting(this);
            return;
        }
        const auto before = placeOf();
        db::MoveTo(root, dragged, target, tree);
        if (placeOf() != before)
            m_store.SetModified();
    }

    CEleFavStore& m_store;
};

// Returns 0 when nothing is selected; OnDelete takes 0 as no node.
std::uint32_t selectedId(const UI::CTreeCtrl* tree)
{
    UI::HTREEITEM item = tree->GetSelectedItem();
    return item ? tree->GetItemData(item) : 0;
}

// The order matters: the selection can only be restored once the items exist. With `foldersOnly`
// the components are left out, as the folder chooser needs.
void prepareTree(UI::CTreeCtrl* tree, const CEleFavStore& store, std::uint32_t selection, bool foldersOnly)
{
    tree->SetImageList(&merovast::FavoriteTreeImages());
    db::FillTree(store.Tree(), *tree, foldersOnly);
    tree->expandAll();
    db::SelectItem(store.Tree(), *tree, selection);
}

// Lets the favourites manager ask for a folder without knowing about dialogs. EnsureEleFavorite
// sets the parent widget before it registers the chooser.
class CFolderDlgChooser : public IEleFavFolderChooser {
public:
    std::optional<std::uint32_t> ChooseFolder(CEleFavorite& favorites) override
    {
        CDlgEleFavFolder dialog(favorites, m_parent);
        // Cancelling gives no value, which differs from an accepted dialog with nothing selected:
        // that one returns id 0.
        if (plotpad::runDialog(dialog) != QDialog::Accepted)
            return std::nullopt;
        return dialog.SelectedId();
    }
    QWidget* m_parent = nullptr;
};

} // namespace

CDlgFavorite::CDlgFavorite(CEleFavorite& favorites, QWidget* parent)
    : QDialog(parent)
    , m_favorites(favorites)
    , m_tabs(new QTabBar(this))
    , m_sysTree(new UI::CTreeCtrl(this))
    , m_userTree(new CFavUserTree(favorites.UserStore(), this))
    , m_newFolder(new QPushButton(u"新建构件夹"_s, this))
    , m_rename(new QPushButton(u"重命名"_s, this))
    , m_delete(new QPushButton(u"删除"_s, this))
    , m_import(new QPushButton(u"导入"_s, this))
    , m_export(new QPushButton(u"导出"_s, this))
    , m_close(new QPushButton(u"关闭"_s, this))
{
    setWindowTitle(u"构件收藏夹"_s);
    // The order of the tabs counts: CurrentTree, SetTab and UpdateButtons compare the tab index
    // directly with CEleFavorite::userStore.
    m_tabs->addTab(u"系统"_s);
    m_tabs->addTab(u"用户"_s);
    for (UI::CTreeCtrl* tree : {m_sysTree, m_userTree})
        tree->setHeaderHidden(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_newFolder, m_rename, m_delete, m_import, m_export})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* trees = new QVBoxLayout;
    trees->setSpacing(0);
    trees->addWidget(m_tabs);
    trees->addWidget(m_sysTree);
    trees->addWidget(m_userTree);
    auto* body = new QHBoxLayout;
    body->addLayout(trees, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(new QLabel(u"使用鼠标左键双击，将所选构件加到工程目录栏的当前位置"_s, this));
    resize(420, 460);

    // Filled before the signals are connected, so restoring the saved selections does not run
    // UpdateButtons on a half-built dialog.
    prepareTree(m_sysTree, favorites.SystemStore(), favorites.GetSavedSelection(CEleFavorite::systemStore), false);
    prepareTree(m_userTree, favorites.UserStore(), favorites.GetSavedSelection(CEleFavorite::userStore), false);

    connect(m_newFolder, &QPushButton::clicked, this, &CDlgFavorite::OnNewFolder);
    connect(m_rename, &QPushButton::clicked, this, &CDlgFavorite::OnRename);
    connect(m_delete, &QPushButton::clicked, this, &CDlgFavorite::OnDelete);
    connect(m_import, &QPushButton::clicked, this, &CDlgFavorite::OnImport);
    connect(m_export, &QPushButton::clicked, this, &CDlgFavorite::OnExport);
    connect(m_close, &QPushButton::clicked, this, &CDlgFavorite::OnClose);
    for (UI::CTreeCtrl* tree : {m_sysTree, m_userTree}) {
        connect(tree, &QTreeWidget::itemSelectionChanged, this, &CDlgFavorite::UpdateButtons);
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnDoubleClick(item); });
    }
    // SetTab is called by hand because the tab bar sends no change signal when the wanted tab is
    // already current, as tab 0 is here. Connecting the signal only afterwards keeps SetTab from
    // running twice for tab 1. A saved index other than userStore opens the system tab.
    const int tab = favorites.GetTabIndex() == CEleFavorite::userStore ? 1 : 0;
    m_tabs->setCurrentIndex(tab);
    SetTab(tab);
    connect(m_tabs, &QTabBar::currentChanged, this, &CDlgFavorite::SetTab);
}

CDlgFavorite::~CDlgFavorite() = default;

UI::CTreeCtrl* CDlgFavorite::CurrentTree() const
{
    return m_tabs->currentIndex() == CEleFavorite::userStore ? m_userTree : m_sysTree;
}

// Also hands the index to the manager, where the constructor looks for the tab to open. The trees
// are shown and hidden before the focus is set, so that the focus goes to the visible one.
void CDlgFavorite::SetTab(int index)
{
    m_favorites.SetTabIndex(index);
    m_sysTree->setVisible(index != CEleFavorite::userStore);
    m_userTree->setVisible(index == CEleFavorite::userStore);
    CurrentTree()->setFocus();
    UpdateButtons();
}

// On the system tab all five editing buttons are off. On the user tab the root can be neither
// renamed nor deleted, so selecting it leaves new folder, import and export on but the other two
// off. Export stays on for folders too; OnExport turns those down with a message.
void CDlgFavorite::UpdateButtons()
{
    const bool user = m_tabs->currentIndex() == CEleFavorite::userStore;
    UI::HTREEITEM selected = m_userTree->GetSelectedItem();
    const bool editable = user && selected && selected != m_userTree->GetRootItem();
    m_newFolder->setEnabled(user);
    m_import->setEnabled(user);
    m_export->setEnabled(user);
    m_rename->setEnabled(editable);
    m_delete->setEnabled(editable);
}

void CDlgFavorite::OnNewFolder()
{
    UI::HTREEITEM selected = m_userTree->GetSelectedItem();
    if (!selected)
        return;
    CEleFavStore& store = m_favorites.UserStore();
    const std::uint32_t selectedId = m_userTree->GetItemData(selected);
    // The store decides first; the widget gets its item only for a folder that was really made.
    const std::uint32_t id = store.NewFolder(selectedId, u"构件夹"_s);
    if (id == 0) {
        // An id of 0 does not say why the store refused. If the selected node is in the store, the
        // user is told about the nesting limit; otherwise nothing is shown.
        if (store.Tree().Find(selectedId))
            refuseNesting(this);
        return;
    }
    // The new item must hang where the store filed the node: inside the selected folder, or beside
    // a selected component, under that component's parent.
    UI::HTREEITEM parent = store.Tree().IsFolder(selectedId) ? selected : m_userTree->GetParentItem(selected);
    m_userTree->SelectItem(db::DoInsertNode(*store.Tree().Find(id), *m_userTree, parent, UI::TVI_LAST));
}

void CDlgFavorite::OnRename()
{
    UI::HTREEITEM selected = m_userTree->GetSelectedItem();
    if (!selected)
        return;
    // The old text is kept so that confirming an unchanged name does not mark the store as
    // modified.
    const QString before = m_userTree->GetItemText(selected);
    if (db::Rename(m_favorites.UserStore().Tree(), *m_userTree) && m_userTree->GetItemText(selected) != before)
        m_favorites.UserStore().SetModified();
}

void CDlgFavorite::OnDelete()
{
    const std::uint32_t id = selectedId(m_userTree);
    CEleFavStore& store = m_favorites.UserStore();
    // Nothing selected, the root, and an id the store does not know all end here without a change.
    if (id == 0 || id == store.Tree().GetId() || !store.Tree().Find(id))
        return;
    // Must come before the node is deleted: the component ids are collected from the tree, and
    // once the node is gone their data blocks could no longer be found through it.
    store.RemoveDataOf(id);
    db::Delete(store.Tree(), *m_userTree);
    store.SetModified();
}

void CDlgFavorite::OnExport()
{
    UI::HTREEITEM selected = m_userTree->GetSelectedItem();
    if (!selected)
        return;
    const std::uint32_t id = m_userTree->GetItemData(selected);
    // An export file holds a single component, so a folder is turned down before any file name is
    // asked for.
    if (m_favorites.UserStore().Tree().IsFolder(id)) {
        platform::messageBox(u"请选择一个构件！"_s, QString(), platform::MB_OK, this);
        return;
    }
    // The item's text becomes the suggested name: a component shown as B1 is offered as B1.elf.
    const QString path = AskExportPath(m_userTree->GetItemText(selected) + u".elf"_s);
    if (path.isEmpty())
        return;
    QString message;
    if (!m_favorites.ExportFile(CEleFavorite::userStore, id, path, &message))
        platform::messageBox(message, QString(), platform::MB_OK, this);
}

void CDlgFavorite::OnImport()
{
    UI::HTREEITEM selected = m_userTree->GetSelectedItem();
    if (!selected) {
        platform::messageBox(u"请选择一个节点！"_s, QString(), platform::MB_OK, this);
        return;
    }
    db::CRootTreeNode& root = m_favorites.UserStore().Tree();
    // With a component selected, the import goes to the folder that holds it. The selection moves
    // along, so the user sees where the files will land.
    if (!root.IsFolder(m_userTree->GetItemData(selected)) && m_userTree->GetParentItem(selected)) {
        selected = m_userTree->GetParentItem(selected);
        m_userTree->SelectItem(selected);
    }
    const std::uint32_t folderId = m_userTree->GetItemData(selected);
    const QStringList paths = AskImportPaths();
    if (paths.isEmpty())
        return;
    QStringList messages;
    // Each file is filed and shown before the next one's message, in the order chosen.
    for (const QString& path : paths) {
        // `selected` and `folderId` stay on the target folder while the widget's selection moves
        // to each new item; otherwise a second file would be put under the first.
        const std::vector<std::uint32_t> ids = m_favorites.ImportFiles(folderId, {path}, &messages);
        for (std::uint32_t id : ids) {
            // Find is dereferenced unchecked, which relies on ImportFiles returning only ids that
            // are in the tree.
            UI::HTREEITEM item = db::DoInsertNode(*root.Find(id), *m_userTree, selected, UI::TVI_LAST);
            m_userTree->SelectItem(item);
        }
        // The exchange empties the list as it is shown, so a message about one file does not come
        // up again after the next.
        for (const QString& message : std::exchange(messages, {}))
            platform::messageBox(message, QString(), platform::MB_OK, this);
    }
}

// The user selection goes both to SaveSelections and into the saved store. A failed save is
// reported but returns nothing to the callers, which end the dialog all the same.
void CDlgFavorite::SaveState()
{
    const std::uint32_t userId = selectedId(m_userTree);
    m_favorites.SaveSelections(selectedId(m_sysTree), userId);
    QString error;
    if (!m_favorites.SaveUserStore(userId, &error))
        platform::messageBox(error, QString(), platform::MB_OK | platform::MB_ICONWARNING, this);
}

void CDlgFavorite::OnClose()
{
    SaveState();
    // The base class is named on purpose: a plain reject() would reach the override below, which
    // calls OnClose again without end.
    QDialog::reject();
}

// Escape and the window's close box arrive here, so they save just as the close button does.
void CDlgFavorite::reject()
{
    OnClose();
}

// Ends the dialog only when the store has bytes for the item. A folder has none, so
// double-clicking it leaves the dialog open. Items from a tree other than the current tab's are
// ignored.
void CDlgFavorite::OnDoubleClick(QTreeWidgetItem* item)
{
    UI::CTreeCtrl* tree = CurrentTree();
    if (!item || item->treeWidget() != tree)
        return;
    const int store = tree == m_userTree ? CEleFavorite::userStore : CEleFavorite::systemStore;
    const std::optional<QByteArray> bytes = m_favorites.GetFavorite(store, tree->GetItemData(item));
    if (!bytes)
        return;
    m_bytes = *bytes;
    m_name = tree->GetItemText(item);
    // accept() does not pass through reject(), so the state has to be saved here as well.
    SaveState();
    accept();
}

// Returns an empty string on cancel. The default suffix completes a name typed without one, so B1
// comes back as B1.elf.
QString CDlgFavorite::AskExportPath(const QString& defaultName)
{
    QFileDialog dialog(this, QString(), defaultName, u"构件收藏文件(*.elf)"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"elf"_s);
    dialog.selectFile(defaultName);
    if (plotpad::runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QStringList CDlgFavorite::AskImportPaths()
{
    QFileDialog dialog(this, QString(), u"Element.elf"_s, u"构件收藏文件(*.elf)"_s);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Allows several files at once; OnImport handles them one by one.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix(u"elf"_s);
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

CDlgEleFavFolder::CDlgEleFavFolder(CEleFavorite& favorites, QWidget* parent)
    : QDialog(parent)
    , m_tree(new UI::CTreeCtrl(this))
{
    setWindowTitle(u"构件收藏夹"_s);
    m_tree->setHeaderHidden(true);
    QDialogButtonBox* buttons = UI::makeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(300, 380);
    // Lists folders only and starts on id 1, the id CEleFavStore gives a new root, so OK without a
    // further click means the top folder.
    prepareTree(m_tree, favorites.UserStore(), 1, true);
}

CDlgEleFavFolder::~CDlgEleFavFolder() = default;

std::uint32_t CDlgEleFavFolder::SelectedId() const
{
    return selectedId(m_tree);
}

namespace merovast {

CEleFavorite& EnsureEleFavorite(QWidget* parent)
{
    // Static because the manager is given its address and may use it after this call returns. The
    // parent is renewed on each call and must stay alive for as long as a folder may be asked for.
    static CFolderDlgChooser chooser;
    chooser.m_parent = parent;
    CEleFavorite::SetFolderChooser(&chooser);
    return CEleFavorite::Singleton();
}

std::optional<FavoriteChoice> ShowFavoriteDlg(QWidget* parent)
{
    CDlgFavorite dialog(EnsureEleFavorite(parent), parent);
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Name and bytes are copied out here, as the dialog they belong to is destroyed on return.
    return FavoriteChoice{dialog.ChosenName(), dialog.ChosenBytes()};
}

} // namespace merovast
