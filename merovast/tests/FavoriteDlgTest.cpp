/*
 * Drives the favourites dialog and its folder chooser against store files in a temporary folder. A
 * test calls the dialog's handlers directly, or sends mouse events to its tree, and then compares
 * the tree, the CEleFavorite behind it and often the file read back after OnClose. Fixture and
 * dialog share that one CEleFavorite, so the user store can be inspected while the dialog is open.
 * Stores are filled before a dialog is constructed on them, and a MessageBoxRecorder must exist
 * before the call whose message it is to catch.
 */
#include "ReportTestSupport.h"

#include "corestone/UI/tree/NodeTreeCtrl.h"
#include "corestone/UI/tree/TreeCtrl.h"
#include "corestone/storage/nodetree/CRootTreeNode.h"
#include "merovast/favorites/dialogs/DlgFavorite.h"
#include "merovast/favorites/store/EleFavorite.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>

namespace favdlgtest {

using testsupport::readFile;
using testsupport::writeFile;

// The favourites dialog with its file dialogs answered.
class AnsweredDlgFavorite : public CDlgFavorite {
public:
    using CDlgFavorite::CDlgFavorite;
    // Handed over unchanged when the dialog asks, so it must be set before OnImport; the order
    // here is the order of the files.
    QStringList importPaths;
    QString exportPath;
    // Collects the default name proposed at each request, so a test sees both the proposal and how
    // often the dialog asked.
    QStringList exportAsked;

protected:
    QString AskExportPath(const QString& defaultName) override
    {
        exportAsked << defaultName;
        return exportPath;
    }
    QStringList AskImportPaths() override { return importPaths; }
};

// Searches from the root for the item carrying a store id. The result is false in a condition when
// no item carries it, which the nesting test uses to show that nothing was added.
UI::HTREEITEM itemOf(UI::CTreeCtrl* tree, std::uint32_t id)
{
    return db::FindTreeItem(*tree, tree->GetRootItem(), id);
}

// The position is in the widget's own coordinates. `button` is the one that changed and `buttons`
// those held afterwards: a move passes NoButton with LeftButton held, a release LeftButton with
// none held. sendEvent delivers at once, so the widget has handled the event on return.
void sendMouseTo(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Drags the item of `dragged` with the left button and drops it on the item of `target`.
void dragItem(UI::CTreeCtrl* tree, std::uint32_t dragged, std::uint32_t target)
{
    // visualItemRect answers in viewport coordinates, hence the events go to the viewport and not
    // to the tree. The items must be laid out and visible, so callers size and show the dialog
    // first. Both points are taken before the press, while nothing has moved.
    const QPoint from = tree->visualItemRect(itemOf(tree, dragged)).center();
    const QPoint to = tree->visualItemRect(itemOf(tree, target)).center();
    QWidget* viewport = tree->viewport();
    sendMouseTo(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A press becomes a drag only past the start distance; with a distance of 10 this moves the
    // pointer 11 pixels down.
    sendMouseTo(viewport, QEvent::MouseMove, from + QPoint(0, QApplication::startDragDistance() + 1), Qt::NoButton,
                Qt::LeftButton);
    // Brings the pointer over the target before the button is released there.
    sendMouseTo(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouseTo(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// The user store holds 构件夹 (2) with 甲 (3) and 乙 (4); the system store 系统件 (2).
class FavoriteDlgTest : public favreport::ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        dir = testsupport::makeTempDir(QStringLiteral("favdlg"));
        QDir().mkpath(dir + QStringLiteral("/sys"));
        QDir().mkpath(dir + QStringLiteral("/user"));
        // The system store reaches the dialog only through its file, so it is saved before the
        // CEleFavorite is given the folder. Id 1 is the root, which a fresh store already has.
        CEleFavStore system;
        system.AddItem(1, QStringLiteral("系统件"), QByteArray("sys"));
        ASSERT_TRUE(system.Save(dir + QStringLiteral("/sys/elementfav.efv"), 0));
        favorites = std::make_unique<CEleFavorite>(dir + QStringLiteral("/sys"), dir + QStringLiteral("/user"));
        // Makes the user tab the saved one, so each dialog starts on the user store unless a test
        // changes it.
        favorites->SetTabIndex(1);
        CEleFavStore& user = favorites->UserStore();
        folderId = user.Tree().NewFolder(1, QStringLiteral("构件夹"), 1, 0);
        first = user.AddItem(folderId, QStringLiteral("甲"), QByteArray("first"));
        second = user.AddItem(folderId, QStringLiteral("乙"), QByteArray("second"));
        // Besides writing the file this leaves the store unmodified, so a later IsModified speaks
        // of the test's own changes alone.
        ASSERT_TRUE(favorites->SaveUserStore(0));
    }
    void TearDown() override
    {
        favorites.reset();
        // The chooser is static and may point to a local object of the finished test; clearing it
        // keeps a later test from calling a dead one.
        CEleFavorite::SetFolderChooser(nullptr);
        ProjectFixture::TearDown();
    }
    QString userFile() const { return dir + QStringLiteral("/user/elementfav.efv"); }

    QString dir;
    std::unique_ptr<CEleFavorite> favorites;
    std::uint32_t folderId = 0, first = 0, second = 0;
};

TEST_F(FavoriteDlgTest, TheButtonsFollowTheTabAndTheSelection)
{
    AnsweredDlgFavorite dlg(*favorites);
    // One digit a button, in the order new folder, rename, delete, import, export. "10011" thus
    // means that rename and delete are off, as they are for the root.
    const auto enabled = [&] {
        QString s;
        for (QPushButton* b : {dlg.NewFolderButton(), dlg.RenameButton(), dlg.DeleteButton(), dlg.ImportButton(),
                               dlg.ExportButton()})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    };
    EXPECT_EQ(dlg.Tabs()->currentIndex(), 1) << "starts on the saved tab";
    dlg.UserTree()->SelectItem(dlg.UserTree()->GetRootItem());
    EXPECT_EQ(enabled(), QStringLiteral("10011"));
    dlg.UserTree()->SelectItem(itemOf(dlg.UserTree(), first));
    EXPECT_EQ(enabled(), QStringLiteral("11111"));
    dlg.Tabs()->setCurrentIndex(0);
    // The user tree still has its item selected; the system tab alone turns the buttons off.
    EXPECT_EQ(enabled(), QStringLiteral("00000"));
    EXPECT_EQ(favorites->GetTabIndex(), 0);
    // isHidden is asked because the dialog is not shown here: isVisible would be false for both
    // trees.
    EXPECT_TRUE(dlg.UserTree()->isHidden());
    EXPECT_FALSE(dlg.SystemTree()->isHidden());
}

TEST_F(FavoriteDlgTest, ADoubleClickTakesAComponentButNotAFolder)
{
    AnsweredDlgFavorite dlg(*favorites);
    dlg.show();
    dlg.OnDoubleClick(itemOf(dlg.UserTree(), folderId));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.ChosenBytes().isEmpty());

    // The handler is called without a real click, so the selection a click would have made is set
    // by hand.
    dlg.UserTree()->SelectItem(itemOf(dlg.UserTree(), second));
    dlg.OnDoubleClick(itemOf(dlg.UserTree(), second));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.ChosenName(), QStringLiteral("乙"));
    EXPECT_EQ(dlg.ChosenBytes(), QByteArray("second"));
    EXPECT_EQ(favorites->GetSavedSelection(CEleFavorite::userStore), second);

    AnsweredDlgFavorite system(*favorites);
    system.Tabs()->setCurrentIndex(0);
    // The system item has id 2, which in the user store is the folder. Getting "sys" therefore
    // shows that the bytes come from the store of the current tab.
    UI::HTREEITEM sysItem = system.SystemTree()->GetChildItem(system.SystemTree()->GetRootItem());
    system.OnDoubleClick(sysItem);
    EXPECT_EQ(system.ChosenBytes(), QByteArray("sys"));
}

TEST_F(FavoriteDlgTest, ImportingThreeFilesAddsThreeItemsTheLastSelected)
{
    QStringList paths;
    // Each title serves as file name and as content, so the item's text and its bytes can both be
    // checked against it.
    for (const char* title : {"一号", "二号", "三号"}) {
        const QString path = dir + u'/' + QString::fromUtf8(title) + QStringLiteral(".elf");
        ASSERT_TRUE(elf::Write(path, QByteArray(title), nullptr));
        paths << path;
    }
    AnsweredDlgFavorite dlg(*favorites);
    dlg.importPaths = paths;
    // An item selected: its folder takes the files.
    dlg.UserTree()->SelectItem(itemOf(dlg.UserTree(), first));
    dlg.OnImport();

    UI::HTREEITEM folder = itemOf(dlg.UserTree(), folderId);
    QStringList texts;
    // Sibling order counts: the imported items come after the two already there, in the order of
    // the paths.
    for (UI::HTREEITEM child = dlg.UserTree()->GetChildItem(folder); child; child = dlg.UserTree()->GetNextSiblingItem(child))
        texts << dlg.UserTree()->GetItemText(child);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("一号"),
                                   QStringLiteral("二号"), QStringLiteral("三号")}));
    EXPECT_EQ(dlg.UserTree()->GetItemText(dlg.UserTree()->GetSelectedItem()), QStringLiteral("三号"));
    // The item data is the store id, which ties the selected row to the bytes kept for it.
    const std::uint32_t last = dlg.UserTree()->GetItemData(dlg.UserTree()->GetSelectedItem());
    EXPECT_EQ(favorites->GetFavorite(CEleFavorite::userStore, last), QByteArray("三号"));
    EXPECT_TRUE(favorites->UserStore().IsModified());
    // The import stays unsaved on purpose; the mark is cleared so that the store enters TearDown
    // as unmodified.
    favorites->UserStore().SetModified(false);
}

TEST_F(FavoriteDlgTest, ADamagedImportIsReportedAndTheNextFileFollows)
{
    const QString bad = dir + QStringLiteral("/坏.elf");
    const QString good = dir + QStringLiteral("/好.elf");
    // The literal is split because a, b and c are hex digits and would otherwise join the escape
    // before them. The length 5 is given because the second byte is zero and would end the string
    // early.
    ASSERT_TRUE(writeFile(bad, QByteArray("\x10\x00" "abc", 5)));
    ASSERT_TRUE(elf::Write(good, QByteArray("ok"), nullptr));
    AnsweredDlgFavorite dlg(*favorites);
    // The damaged file comes first, so the good one arrives only if the import goes on after an
    // error.
    dlg.importPaths = {bad, good};
    dlg.UserTree()->SelectItem(itemOf(dlg.UserTree(), folderId));
    testsupport::MessageBoxRecorder boxes;
    dlg.OnImport();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("ImportFile error : "))) << boxes.texts()[0].toStdString();
    EXPECT_EQ(dlg.UserTree()->GetItemText(dlg.UserTree()->GetSelectedItem()), QStringLiteral("好"));
    favorites->UserStore().SetModified(false);
}

TEST_F(FavoriteDlgTest, ExportWritesTheSelectedComponentAndRefusesAFolder)
{
    AnsweredDlgFavorite dlg(*favorites);
    dlg.UserTree()->SelectItem(itemOf(dlg.UserTree(), folderId));
    {
        testsupport::MessageBoxRecorder boxes;
        dlg.OnExport();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("请选择一个构件！")});
    }
    dlg.UserTree()->SelectItem(itemOf(dlg.UserTree(), first));
    dlg.exportPath = dir + QStringLiteral("/out.elf");
    dlg.OnExport();
    // A single entry also shows that the folder was refused before a path was asked for.
    EXPECT_EQ(dlg.exportAsked, QStringList{QStringLiteral("甲.elf")});
    EXPECT_EQ(elf::Read(dlg.exportPath, nullptr), QByteArray("first"));
}

TEST_F(FavoriteDlgTest, DeletingAFolderInTheDialogDropsItsItemsFromTheFile)
{
    AnsweredDlgFavorite dlg(*favorites);
    dlg.UserTree()->SelectItem(dlg.UserTree()->GetRootItem());
    dlg.OnDelete();
    EXPECT_TRUE(favorites->UserStore().Tree().Find(folderId)) << "the root stays, and so does all below it";
    dlg.UserTree()->SelectItem(itemOf(dlg.UserTree(), folderId));
    dlg.OnDelete();
    // With the selected folder gone, the selection falls back to its parent.
    EXPECT_EQ(dlg.UserTree()->GetSelectedItem(), dlg.UserTree()->GetRootItem());
    dlg.OnClose();
    CEleFavStore reread;
    ASSERT_EQ(reread.Load(userFile()), CEleFavStore::LoadResult::loaded);
    // The root is not counted, so an emptied tree has size 0.
    EXPECT_EQ(reread.Tree().GetSize(), 0);
    EXPECT_TRUE(reread.Data().ids().empty());
    // Looks at the raw file as well: the deleted bytes must be gone, not merely unlisted.
    EXPECT_FALSE(readFile(userFile()).contains("second"));
}

TEST_F(FavoriteDlgTest, NewFolderGoesUnderTheSelectionAndAFailedSaveIsShown)
{
    AnsweredDlgFavorite dlg(*favorites);
    // The selection is a component, so the new folder goes into the folder holding it.
    dlg.UserTree()->SelectItem(itemOf(dlg.UserTree(), second));
    dlg.OnNewFolder();
    const std::uint32_t created = dlg.UserTree()->GetItemData(dlg.UserTree()->GetSelectedItem());
    EXPECT_EQ(dlg.UserTree()->GetItemText(dlg.UserTree()->GetSelectedItem()), QStringLiteral("构件夹"));
    // VerifyParId gives a folder its own id and a component the id of its folder, so equality
    // shows that a folder was made.
    EXPECT_EQ(favorites->UserStore().Tree().VerifyParId(created), created);
    EXPECT_EQ(favorites->UserStore().Tree().GetParent(created, nullptr)->GetId(), folderId);

    // The file's place is taken by a folder: the save fails and the user is told.
    ASSERT_TRUE(QFile::remove(userFile()));
    // mkpath cannot make a folder where a file stands, hence the removal before it.
    ASSERT_TRUE(QDir().mkpath(userFile()));
    testsupport::MessageBoxRecorder boxes;
    dlg.OnClose();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("elementfav.efv"))) << boxes.texts()[0].toStdString();
    // A failed save keeps the mark, so the store still counts as having unsaved changes.
    EXPECT_TRUE(favorites->UserStore().IsModified());
    favorites->UserStore().SetModified(false);
}

TEST_F(FavoriteDlgTest, DraggingAnItemOntoAFolderMovesItInTheStore)
{
    AnsweredDlgFavorite dlg(*favorites);
    // Without a size, a shown window and processed events the item rectangles used by dragItem
    // would not be reliable.
    dlg.resize(500, 500);
    dlg.show();
    QApplication::processEvents();
    UI::CTreeCtrl* tree = dlg.UserTree();

    dragItem(tree, folderId, second);
    EXPECT_FALSE(favorites->UserStore().IsModified()) << "a folder into its own item: nothing moves";

    // Id 1 is the root, so the component leaves its folder for the top level.
    dragItem(tree, second, 1);
    EXPECT_TRUE(favorites->UserStore().IsModified());
    EXPECT_EQ(favorites->UserStore().Tree().VerifyParId(second), 1u);
    EXPECT_EQ(tree->GetParentItem(itemOf(tree, second)), tree->GetRootItem());
    EXPECT_EQ(tree->GetItemData(tree->GetSelectedItem()), second);
    dlg.OnClose();
    CEleFavStore reread;
    ASSERT_EQ(reread.Load(userFile()), CEleFavStore::LoadResult::loaded);
    EXPECT_EQ(reread.Tree().GetAt(1)->GetId(), second);
}

// Folders inside folders from the root on, through the store, until it refuses one; the ids
// from the root to the deepest.
std::vector<std::uint32_t> deepestChain(CEleFavStore& store)
{
    std::vector<std::uint32_t> chain {1};
    // The loop normally ends when NewFolder returns 0. The bound only keeps a store that refuses
    // nothing from looping forever.
    for (int i = 0; i < 2 * CEleFavStore::MaxLevel; ++i) {
        const std::uint32_t id = store.NewFolder(chain.back(), QStringLiteral("层"));
        if (id == 0)
            break;
        chain.push_back(id);
    }
    return chain;
}

TEST_F(FavoriteDlgTest, NoFolderIsMadeBelowTheDeepestOne)
{
    CEleFavStore& user = favorites->UserStore();
    const std::vector<std::uint32_t> chain = deepestChain(user);
    // The limit concerns folders: the deepest one still takes a component.
    const std::uint32_t bottom = user.AddItem(chain.back(), QStringLiteral("底"), QByteArray("bottom"));
    // Also clears the modified mark, which the refused cases below expect to find unset.
    ASSERT_TRUE(favorites->SaveUserStore(0));
    AnsweredDlgFavorite dlg(*favorites);
    UI::CTreeCtrl* tree = dlg.UserTree();

    // The case that makes a folder must stay last: it marks the store modified, and nothing resets
    // the mark between rounds.
    const struct {
        const char* what;
        std::uint32_t selected;
        bool made;
    } cases[] = {
        {"the deepest folder", chain.back(), false},
        {"a component of the deepest folder", bottom, false},
        {"the folder above the deepest", chain[chain.size() - 2], true},
    };
    for (const auto& c : cases) {
        tree->SelectItem(itemOf(tree, c.selected));
        // The id the next folder would get, read before the call. After a refusal neither the
        // store nor the tree may know it.
        const std::uint32_t next = user.Tree().GetNextId();
        testsupport::MessageBoxRecorder boxes;
        dlg.OnNewFolder();
        const UI::HTREEITEM made = itemOf(tree, next);
        if (c.made) {
            EXPECT_TRUE(boxes.texts().isEmpty()) << c.what;
            ASSERT_TRUE(made) << c.what;
            EXPECT_EQ(tree->GetSelectedItem(), made) << c.what;
            EXPECT_EQ(user.Tree().GetParent(next, nullptr)->GetId(), c.selected) << c.what;
            EXPECT_TRUE(user.IsModified()) << c.what;
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{CEleFavStore::NestingRefusal()}) << c.what;
            EXPECT_FALSE(made) << c.what;
            EXPECT_FALSE(user.Tree().Find(next)) << c.what;
            EXPECT_FALSE(user.IsModified()) << c.what;
        }
    }
    dlg.OnClose();
    CEleFavStore reread;
    QString error;
    // A tree at the full permitted depth must also load again, so saving and loading have to agree
    // on the limit.
    ASSERT_EQ(reread.Load(userFile(), &error), CEleFavStore::LoadResult::loaded) << error.toStdString();
    EXPECT_EQ(reread.GetFavorite(bottom), QByteArray("bottom"));
}

TEST_F(FavoriteDlgTest, DraggingAFolderWhereItWouldNestTooDeepIsRefused)
{
    // The deepest chain beside 构件夹: one level down, its folders would go too deep.
    CEleFavStore& user = favorites->UserStore();
    const std::vector<std::uint32_t> chain = deepestChain(user);
    ASSERT_TRUE(favorites->SaveUserStore(0));
    AnsweredDlgFavorite dlg(*favorites);
    dlg.resize(500, 500);
    dlg.show();
    QApplication::processEvents();
    UI::CTreeCtrl* tree = dlg.UserTree();

    testsupport::MessageBoxRecorder boxes;
    // chain[0] is the root, so chain[1] is the top folder and takes the whole chain along. The
    // refusal must leave its parent unchanged in both store and tree.
    dragItem(tree, chain[1], folderId);
    EXPECT_EQ(boxes.texts(), QStringList{CEleFavStore::NestingRefusal()});
    EXPECT_EQ(user.Tree().GetParent(chain[1], nullptr)->GetId(), 1u);
    EXPECT_EQ(tree->GetParentItem(itemOf(tree, chain[1])), tree->GetRootItem());
    EXPECT_FALSE(user.IsModified());
}

TEST_F(FavoriteDlgTest, TheFolderChooserShowsFoldersOnly)
{
    CDlgEleFavFolder chooser(*favorites);
    UI::CTreeCtrl* tree = chooser.Tree();
    UI::HTREEITEM root = tree->GetRootItem();
    ASSERT_TRUE(root);
    EXPECT_EQ(tree->GetItemText(root), QStringLiteral("目录"));
    UI::HTREEITEM folder = tree->GetChildItem(root);
    ASSERT_TRUE(folder);
    EXPECT_EQ(tree->GetItemData(folder), folderId);
    EXPECT_FALSE(tree->GetChildItem(folder)) << "items are not shown";
    // Starting from -1, a call that fills in nothing fails the comparison with 0 and 1.
    int image = -1, selected = -1;
    tree->GetItemImage(folder, image, selected);
    EXPECT_EQ(std::pair(image, selected), std::pair(0, 1));
    tree->SelectItem(folder);
    EXPECT_EQ(chooser.SelectedId(), folderId);
}

// A component filed through the document and inserted back has the same rows.
TEST_F(FavoriteDlgTest, AComponentFiledThroughTheDocumentComesBackWithItsRows)
{
    buildSample();
    class ItemChooser : public IEleFavFolderChooser {
    public:
        explicit ItemChooser(std::uint32_t id) : id(id) {}
        std::optional<std::uint32_t> ChooseFolder(CEleFavorite&) override { return id; }
        std::uint32_t id;
    } chooser(first); // an item: its folder takes the component
    // Answers the folder question without a dialog. The object is local to this test; TearDown
    // takes the pointer back.
    CEleFavorite::SetFolderChooser(&chooser);
    // The current component decides what GetAllResult lists and what AddToEleFav files, so it is
    // set anew before each step.
    proxy().SetCurCps(b1->GetId());
    QStringList before;
    doc->GetAllResult(before);
    const std::uint32_t next = favorites->UserStore().Tree().GetNextId();
    doc->AddToEleFav();
    ASSERT_TRUE(favorites->UserStore().Tree().Find(next));
    EXPECT_EQ(favorites->UserStore().Tree().VerifyParId(next), folderId);

    // Constructed after the filing, so that its tree includes the new favourite.
    AnsweredDlgFavorite dlg(*favorites);
    dlg.OnDoubleClick(itemOf(dlg.UserTree(), next));
    ASSERT_EQ(dlg.ChosenName(), QStringLiteral("B1"));
    proxy().SetCurCps(columns->GetId());
    doc->AddFrmEleFav(QStringLiteral("收藏的B1"), dlg.ChosenBytes());
    // One child was there before, so the inserted component is the one at index 1.
    ASSERT_EQ(columns->ChildCount(), 2);
    auto* added = static_cast<ELEMENT::CEaRCps*>(columns->ChildAt(1));
    EXPECT_EQ(added->GetPlainName(), QStringLiteral("收藏的B1"));
    proxy().SetCurCps(added->GetId());
    QStringList after;
    doc->GetAllResult(after);
    EXPECT_EQ(after, before);
    // Two empty lists would be equal too; this makes the comparison above mean something.
    EXPECT_FALSE(before.isEmpty());

    // A folder is not a favourite.
    proxy().SetCurCps(beams->GetId());
    // The id a wrongly filed folder would receive; it must remain unknown to the store.
    const std::uint32_t unused = favorites->UserStore().Tree().GetNextId();
    doc->AddToEleFav();
    EXPECT_FALSE(favorites->UserStore().Tree().Find(unused));
    favorites->UserStore().SetModified(false);
}

} // namespace favdlgtest
