/*
 * Copies nodes and rows of the ledger tree to a clipboard object and pastes them elsewhere,
 * comparing trees as text. A copy leaves two traces: a block of bytes that starts with its kind,
 * and a kind word in named shared memory that another running instance can map. Both copy and
 * paste work on the current node, so a test selects the source, copies, selects the target and
 * then pastes. The paste check follows the shared word, while the paste itself also has to read
 * the block.
 */
#include "TreeTestSupport.h"

#include "ledgerbook/model/clipboard/ClipboardAccess.h"
#include "ledgerbook/model/clipboard/LedgerbookClipFormat.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace ledgertest;
using ELEMENT::CEaRCps;
using ELEMENT::CEleAndRstBase;

namespace {

// The kind word as another running instance sees it: its own mapping of the same name.
class OtherInstanceWord {
public:
    explicit OtherInstanceWord(const QByteArray& name)
    {
        // Without O_CREAT this opens the word only if the name already exists; otherwise word
        // stays null, which the test asserts against.
        const int fd = shm_open(name.constData(), O_RDWR, 0600);
        if (fd >= 0) {
            void* mapped = mmap(nullptr, 4, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            // A mapping outlives its descriptor, so the descriptor can go at once.
            close(fd);
            // mmap reports failure as MAP_FAILED, not as null, so word must not take its result
            // unchecked.
            if (mapped != MAP_FAILED)
                word = static_cast<std::uint32_t*>(mapped);
        }
    }
    ~OtherInstanceWord()
    {
        if (word)
            munmap(word, 4);
    }
    std::uint32_t* word = nullptr;
};

// Writes a row as its mass and any other node as its name with the children in brackets, so a beam
// counted twice with rows 1 and 2 gives 梁*2(1 2). Ids are left out, which lets a pasted copy equal
// its source.
QString treeOf(const CEleAndRstBase* node)
{
    // Rows go first because the static cast below is valid only for nodes that have children.
    if (const auto* row = dynamic_cast<const MassRow*>(node))
        return QString::number(row->mass);
    const auto* composite = static_cast<const CEaRCps*>(node);
    QStringList children;
    for (const CEleAndRstBase* child : composite->Children())
        children << treeOf(child);
    return composite->GetName() + u'(' + children.join(u' ') + u')';
}

class NodeClipboardTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // The process id keeps test runs going on at the same time from sharing one kind word.
        wordName = "/merovast-test-kind-" + QByteArray::number(getpid());
        CLedgerbookClipFormat::UseKindWordName(wordName);
        CLedgerbookClipFormat::SetClipboard(&clipboard);
        CNodeCmdMng::Singleton().FillSlots();
        proxy().SetChangeNotify(&notify);
        proxy().OnNewProject();
    }
    void TearDown() override
    {
        // The clipboard is a member of the fixture, so the format must let go of it before the
        // fixture is destroyed.
        CLedgerbookClipFormat::SetClipboard(nullptr);
        // A shared memory name outlives its process unless it is unlinked.
        shm_unlink(wordName.constData());
        CNodeCmdMng::Singleton().Clear();
        TreeFixture::TearDown();
    }
    static CCurNodeProxy& proxy() { return CNodeCmdMng::Singleton().GetCurNodeProxy(); }
    static std::uint32_t kind() { return CLedgerbookClipFormat::Singleton().GetKind(); }
    static void select(const CEleAndRstBase* node) { proxy().SetCurCps(node->GetId()); }

    QByteArray wordName;
    MemoryClipboard clipboard;
    RecordingNotify notify;
};

TEST_F(NodeClipboardTest, ComponentCopiesAndPastesAsANewNodeAndUndoes)
{
    CElementFolder* a = folder(root(), QStringLiteral("A"));
    CElementFolder* b = folder(root(), QStringLiteral("B"));
    CStlStructEle2* beam = component(a, QStringLiteral("梁"), 2.0, {1, 2});
    select(beam);
    ASSERT_TRUE(proxy().Copy2Clipboard(nullptr));
    EXPECT_EQ(kind(), CLedgerbookClipFormat::kindComponent);
    EXPECT_EQ(clipboard.type, QStringLiteral("application/x-vorlin-2E2823E9-EE11-48ab-A8C1-B917A89BB24A"));
    // The block starts with the kind.
    EXPECT_EQ(clipboard.bytes.left(4), QByteArray("\x02\x00\x00\x00", 4));

    select(b);
    // The selection has sent a notice of its own; dropping it leaves just that of the paste.
    notify.notes.clear();
    ASSERT_TRUE(proxy().PasteFrmClipboard(-1));
    ASSERT_EQ(b->ChildCount(), 1);
    const CEleAndRstBase* pasted = b->ChildAt(0);
    EXPECT_NE(pasted->GetId(), beam->GetId());
    EXPECT_EQ(treeOf(pasted), QStringLiteral("梁*2(1 2)"));
    // The notice repeats the -1 given for appending, not the index 0 the node ends up at.
    EXPECT_EQ(notify.notes, QStringList{QStringLiteral("insert %1 -1 %2 0").arg(b->GetId()).arg(pasted->GetId())});
    CNodeCmdMng::Singleton().Undo();
    EXPECT_EQ(b->ChildCount(), 0);
}

TEST_F(NodeClipboardTest, RowsPasteIntoAComponentOnly)
{
    CElementFolder* a = folder(root(), QStringLiteral("A"));
    CStlStructEle2* beam = component(a, QStringLiteral("梁"), 1.0, {1, 2, 3});
    CStlStructEle2* column = component(a, QStringLiteral("柱"), 1.0, {7});
    select(beam);
    // The listed order is kept: indices 2 and 0 carry masses 3 and 1, so pasting at 0 before the 7
    // gives 3 1 7.
    const std::vector<unsigned> rows{2, 0};
    ASSERT_TRUE(proxy().Copy2Clipboard(&rows));
    EXPECT_EQ(kind(), CLedgerbookClipFormat::kindRows);
    EXPECT_TRUE(CLedgerbookClipFormat::Singleton().IsResultOnClipboard());

    select(a);
    EXPECT_FALSE(proxy().IsCanPaste());
    const QString before = treeOf(root());
    EXPECT_FALSE(proxy().PasteFrmClipboard(-1));
    EXPECT_EQ(treeOf(root()), before);

    select(column);
    EXPECT_TRUE(proxy().IsCanPaste());
    ASSERT_TRUE(proxy().PasteFrmClipboard(0));
    EXPECT_EQ(treeOf(column), QStringLiteral("柱*1(3 1 7)"));
    // Both rows came in with one command, so one undo takes them out.
    CNodeCmdMng::Singleton().Undo();
    EXPECT_EQ(treeOf(column), QStringLiteral("柱*1(7)"));
}

TEST_F(NodeClipboardTest, AFolderIsNotPastedIntoAComponent)
{
    CElementFolder* a = folder(root(), QStringLiteral("A"));
    CStlStructEle2* beam = component(root(), QStringLiteral("梁"), 1.0, {1});
    select(a);
    ASSERT_TRUE(proxy().Copy2Clipboard(nullptr));
    EXPECT_EQ(kind(), CLedgerbookClipFormat::kindFolder);
    select(beam);
    EXPECT_FALSE(proxy().IsCanPaste());
    EXPECT_FALSE(proxy().PasteFrmClipboard(-1));
    EXPECT_EQ(treeOf(beam), QStringLiteral("梁*1(1)"));
}

TEST_F(NodeClipboardTest, TheRootFolderGoesAsAFolderNamedAfterTheProject)
{
    CElementFolder* a = folder(root(), QStringLiteral("A"));
    component(a, QStringLiteral("梁"), 1.0, {4});
    select(root());
    ASSERT_TRUE(proxy().Copy2Clipboard(nullptr));
    EXPECT_EQ(kind(), CLedgerbookClipFormat::kindFolder);
    EXPECT_EQ(treeOf(root()), root()->GetName() + QStringLiteral("(A*1(梁*1(4)))"));
    ASSERT_TRUE(proxy().PasteFrmClipboard(-1));
    // The root is source and target here; the copy holds what the root had when copied and lands
    // after A.
    ASSERT_EQ(root()->ChildCount(), 2);
    const auto* pasted = static_cast<const CEaRCps*>(root()->ChildAt(1));
    EXPECT_EQ(pasted->GetPlainName(), root()->GetProjectName());
    // Cutting at the first bracket drops the folder's own name and leaves its children to compare.
    EXPECT_EQ(treeOf(pasted).section(u'(', 1), QStringLiteral("A*1(梁*1(4)))"));
}

TEST_F(NodeClipboardTest, CopyInOneModelPastesIntoAnother)
{
    CStlStructEle2* beam = component(root(), QStringLiteral("梁"), 3.0, {5, 6});
    select(beam);
    ASSERT_TRUE(proxy().Copy2Clipboard(nullptr));
    const QString copied = treeOf(beam);

    // The other program starts empty and sees the same kind word and system clipboard.
    ELEMENT::CProjectBody::EmptyModel();
    // Emptying the model leaves no current node, so the proxy needs a new start before it can
    // paste.
    proxy().OnNewProject();
    OtherInstanceWord other(wordName);
    ASSERT_NE(other.word, nullptr);
    EXPECT_EQ(*other.word, CLedgerbookClipFormat::kindComponent);
    EXPECT_TRUE(proxy().IsCanPaste());
    ASSERT_TRUE(proxy().PasteFrmClipboard(-1));
    EXPECT_EQ(treeOf(root()->ChildAt(0)), copied);

    // What the other program copies last decides every program's paste check.
    *other.word = CLedgerbookClipFormat::kindRows;
    // The block still holds a component; the word alone now says rows, which the current root
    // folder does not take.
    EXPECT_FALSE(proxy().IsCanPaste());
}

TEST_F(NodeClipboardTest, ADamagedOrForeignBlockChangesNothing)
{
    CElementFolder* a = folder(root(), QStringLiteral("A"));
    select(a);
    const QString before = treeOf(root());
    // In turn: the component kind with one stray byte, another kind with two bytes behind it, and
    // a block too short for the four-byte kind.
    const QByteArray cases[] = {QByteArray("\x02\x00\x00\x00\xff", 5), QByteArray("\x03\x00\x00\x00\x05\x00", 6),
                                QByteArray("\x01", 1)};
    for (const QByteArray& block : cases) {
        clipboard.SetData(CLedgerbookClipFormat::MimeType(), block);
        EXPECT_FALSE(proxy().PasteFrmClipboard(-1));
        // Taking the message also empties the list, so the next round starts clean and the
        // teardown finds none.
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("粘贴出错！")});
        EXPECT_EQ(treeOf(root()), before);
    }
    // Another program's data: no message, nothing pasted.
    clipboard.SetData(QStringLiteral("text/plain"), "x");
    EXPECT_FALSE(proxy().PasteFrmClipboard(-1));
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(treeOf(root()), before);
}

} // namespace
