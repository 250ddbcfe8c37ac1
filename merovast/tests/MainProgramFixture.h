// The main program started in the test process as the program starts it, with its modal
// dialogs answered by the test.
#pragma once

#include "PaneTestSupport.h"
#include "ReportTestSupport.h"

#include "corestone/UI/list/ListCtrl.h"
#include "corestone/UI/tree/TreeCtrl.h"
#include "corestone/mylog/WriteLogToFile.h"
#include "corestone/services/FuncFiniTime.h"
#include "corestone/services/ProdVersion.h"
#include "formwell/model/MerovastIni.h"
#include "include/MainWindowClass.h"
#include "ironcat/library/MatLibFiles.h"
#include "merovast/app/AppVersion.h"
#include "merovast/app/HelpInvoker.h"
#include "merovast/app/MerovastApp.h"
#include "merovast/favorites/dialogs/DlgFavorite.h"
#include "merovast/favorites/store/EleFavStore.h"
#include "merovast/favorites/store/EleFavorite.h"
#include "merovast/frame/AutoSave.h"
#include "merovast/frame/CloseRequestServer.h"
#include "merovast/frame/CommandIds.h"
#include "merovast/launcher/RenewerLauncher.h"
#include "merovast/reportout/dialogs/DlgOption.h"
#include "merovast/reportout/dialogs/DlgSeekFind.h"
#include "merovast/reportout/dialogs/DlgSelReport.h"
#include "merovast/reportout/dialogs/ReportOutput.h"
#include "platform/appprofile/AppProfile.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/version/FileVersion.h"
#include "plotpad/dialogs/DialogRunner.h"

#include <QAction>
#include <QDirIterator>
#include <QFileDialog>
#include <QLocalSocket>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <deque>
#include <optional>
#include <stdexcept>

using merovast::CMainFrame;
using merovast::CMerovastApp;
namespace cmd = merovast::cmd;
using Col = CStlStructGridCtrl;
using namespace Qt::StringLiterals;

namespace {

inline quint64 mainProgramNow = 0;
inline quint64 mainProgramClock()
{
    return mainProgramNow;
}

// One calculation item as the user types it.
struct TypedItem {
    const char16_t* typeCode;
    const char16_t* specCode;
    const char16_t* gradeCode;
    const char16_t* formula;
    const char16_t* count;
};

// Answers the program's modal dialogs in the order given; a dialog that comes out of turn is
// closed and noted.
class ProgramDialogs {
public:
    ProgramDialogs()
        : m_previous(plotpad::setDialogHook([this](QDialog& dialog) { Drive(dialog); }))
    {
    }
    ~ProgramDialogs() { plotpad::setDialogHook(std::move(m_previous)); }

    template <class Dialog>
    void Then(std::function<void(Dialog&)> answer)
    {
        m_steps.push_back([answer](QDialog& dialog) {
            auto* typed = qobject_cast<Dialog*>(&dialog);
            if (typed)
                answer(*typed);
            return typed != nullptr;
        });
    }
    bool AllAnswered() const { return m_steps.empty(); }
    QStringList unexpected;

private:
    void Drive(QDialog& dialog)
    {
        if (!m_steps.empty() && m_steps.front()(dialog)) {
            m_steps.pop_front();
            return;
        }
        unexpected << QString::fromLatin1(dialog.metaObject()->className());
        dialog.done(QDialog::Rejected);
    }

    std::deque<std::function<bool(QDialog&)>> m_steps;
    plotpad::DialogHook m_previous;
};

class MainProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(panetest::InstallSystemData());
        // No favourites of earlier tests in the user store.
        QFile::remove(CUserDirName::Singleton().GetPath() + u'/' + CEleFavStore::FileName());
        CLedgerbookClipFormat::UseKindWordName("/merovast-main-kind-" + QByteArray::number(getpid()));
        // This version ran before (no prompt); the updater has not run today.
        singleton::CMerovastIni& ini = singleton::CMerovastIni::Singleton();
        ini.WriteProdVersion(merovast::GetAppVersionString());
        platform::profile::deleteKey(ini.GetPath(), u"main"_s, u"RenewerRunTime"_s);
        // No recent projects of earlier tests.
        for (int i = 1; i <= 4; ++i)
            platform::writeProfileString(u"Recent File List"_s, u"File"_s + QString::number(i), QString());
        CRenewerLauncher::Singleton().SetStarter([this](const QString& program) {
            m_updaterStarts << program;
            return true;
        });
        m_dir = testsupport::makeTempDir(QStringLiteral("project"));
        m_previousClock = misc::CFuncFiniTime::SetTickSourceForTesting(mainProgramClock);
        mainProgramNow = 0x1'0000'0000ull;
        Answer(platform::IDNO);
        ASSERT_NO_FATAL_FAILURE(Start({}));
    }

    void TearDown() override
    {
        Stop();
        m_boxes.reset();
        misc::CFuncFiniTime::SetTickSourceForTesting(m_previousClock);
        CRenewerLauncher::Singleton().SetStarter({});
    }

    // Message boxes from here on are answered so (the previous recorder goes first, as it
    // puts back the handler it found).
    void Answer(int answer)
    {
        m_boxes.reset();
        m_boxes = std::make_unique<testsupport::MessageBoxRecorder>(answer);
    }

    void ActivateTree()
    {
        frame()->ActivateTreeView();
        settle();
    }

    // A left click on the tree's empty area, below its last item.
    void clickBelowTreeItems()
    {
        CProjectTreeView* tree = frame()->GetTreeView();
        QTreeWidgetItem* last = tree->topLevelItem(0);
        ASSERT_NE(last, nullptr);
        while (last->childCount() > 0 && last->isExpanded())
            last = last->child(last->childCount() - 1);
        const QPoint below(tree->viewport()->width() / 2, tree->visualItemRect(last).bottom() + 30);
        ASSERT_LT(below.y(), tree->viewport()->height());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, below);
        settle();
    }

    // Makes the tree's last node current, as a click on it does.
    void SelectLastNode()
    {
        std::vector<misc::TreeNode> nodes;
        doc().GetTreeNodes(1, 0, nodes);
        ASSERT_FALSE(nodes.empty());
        frame()->GetTreeView()->SelectNode(nodes.back().id);
        settle();
    }

    void Start(const QStringList& arguments)
    {
        m_app = std::make_unique<CMerovastApp>();
        m_app->SetFatalExit([this](int code) { m_exitCodes << code; });
        m_app->SetFileNamePrompt([this](bool) { return m_saveAs; });
        ASSERT_TRUE(m_app->InitInstance(arguments));
        QApplication::setActiveWindow(frame());
        settle();
    }

    void Stop()
    {
        if (!m_app)
            return;
        m_app->ExitInstance();
        m_app.reset();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    CMainFrame* frame() const { return m_app->GetMainFrame(); }
    CMerovastDoc& doc() const { return *m_app->GetDocument(); }
    CStlStructGridCtrl* grid() const { return frame()->GetResultView()->GetShownGrid(); }

    // A key of the key table, sent to the focused pane of the main window.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Under a window manager another window (the tip list) may hold the activation for a
        // moment; the key is the main window's, for its focused pane.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != frame())
            target = frame()->focusWidget() ? frame()->focusWidget() : frame();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        settle();
    }

    void chooseByCode(int row, int col, const QString& code)
    {
        grid()->SelectCell(row, col);
        QTest::keyClicks(grid(), code);
        QTest::keyClick(grid(), Qt::Key_Return);
        settle();
    }

    void typeInto(int row, int col, const QString& text)
    {
        grid()->SelectCell(row, col);
        QTest::keyClick(grid(), text.at(0).toLatin1());
        QWidget* editor = grid()->GetCell(row, col)->GetEditWnd();
        ASSERT_NE(editor, nullptr) << "the cell took no typing: " << col;
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }

    // The item's cells typed into the last row: with `f5`, into a row F5 adds first, else into
    // the one that Enter after the previous item's last cell added.
    void typeItem(const TypedItem& item, bool f5 = true)
    {
        if (f5)
            key(Qt::Key_F5);
        ASSERT_NE(grid(), nullptr);
        const int row = grid()->GetRowCount() - 1;
        ASSERT_NO_FATAL_FAILURE(chooseByCode(row, Col::colType, QString::fromUtf16(item.typeCode)));
        ASSERT_NO_FATAL_FAILURE(chooseByCode(row, Col::colSpec, QString::fromUtf16(item.specCode)));
        ASSERT_NO_FATAL_FAILURE(chooseByCode(row, Col::colGrade, QString::fromUtf16(item.gradeCode)));
        ASSERT_NO_FATAL_FAILURE(typeInto(row, Col::colFormula, QString::fromUtf16(item.formula)));
        ASSERT_NO_FATAL_FAILURE(typeInto(row, Col::colCountFormula, QString::fromUtf16(item.count)));
    }

    // A new component under the root with the item typed into it; its node id.
    std::uint32_t AddComponentUnderRoot(const TypedItem& item)
    {
        ActivateTree();
        frame()->GetTreeView()->SelectNode(1);
        settle();
        EXPECT_TRUE(frame()->RunCommand(cmd::ID_NEW_ELEMENT));
        typeItem(item);
        return doc().GetModel()->GetCurID();
    }

    // A saved project of two components under the root, each with a plate δ10 Q235 item (and the
    // empty item the Enter after its count added): formula 2, count 3 in the first, formula 1,
    // count 2 in the second. Their node ids.
    std::pair<std::uint32_t, std::uint32_t> MakeTwoComponentProject(const QString& path)
    {
        const std::uint32_t first = AddComponentUnderRoot({u"4", u"10", u"2350", u"2", u"3"});
        const std::uint32_t second = AddComponentUnderRoot({u"4", u"10", u"2350", u"1", u"2"});
        QStringList cells;
        doc().GetModel()->GetResultAt(0, cells);
        EXPECT_EQ(cells.mid(Col::colType, 3), (QStringList{u"钢板"_s, u"δ10"_s, u"Q235"_s}));
        m_saveAs = path;
        EXPECT_TRUE(frame()->RunCommand(cmd::ID_SAVE_KEY));
        EXPECT_FALSE(doc().IsModified());
        EXPECT_EQ(doc().GetPathName(), path);
        return {first, second};
    }

    // The cells of a component's first item as the model holds them; the component is made
    // current.
    QStringList FirstItemOf(std::uint32_t id)
    {
        frame()->GetTreeView()->SelectNode(id);
        settle();
        QStringList cells;
        if (doc().GetModel()->GetCurID() == id)
            doc().GetModel()->GetResultAt(0, cells);
        return cells;
    }
    // Its 工程量计算公式 and 个数计算公式.
    QStringList FormulaAndCountOf(std::uint32_t id)
    {
        const QStringList cells = FirstItemOf(id);
        return {cells.value(Col::colFormula), cells.value(Col::colCountFormula)};
    }

    // The project as the model holds it: the tree's texts and every item's cells.
    QStringList projectState() const
    {
        QStringList state;
        std::vector<misc::TreeNode> nodes;
        doc().GetTreeNodes(1, 0, nodes);
        for (const misc::TreeNode& node : nodes)
            state << node.text;
        QStringList cells;
        doc().GetModel()->GetAllResult(cells);
        return state + cells;
    }

    // The grid's cells of every row below the heading.
    QStringList gridTexts() const
    {
        QStringList texts;
        for (int row = 1; row < grid()->GetRowCount(); ++row)
            for (int col = 1; col < grid()->GetColumnCount(); ++col)
                texts << grid()->GetItemText(row, col);
        return texts;
    }

    QStringList treeTexts() const { return panetest::TreeTexts(*frame()->GetTreeView()); }

    // The same cells from the model, whose rows also carry the index column.
    QStringList modelGridTexts() const
    {
        QStringList cells;
        doc().GetModel()->GetAllResult(cells);
        const int columns = grid()->GetColumnCount();
        QStringList texts;
        for (int i = 0; i < cells.size(); ++i)
            if (i % columns != 0)
                texts << cells[i];
        return texts;
    }

    QStringList summaryLines() const
    {
        QStringList lines;
        UI::CListCtrl* list = frame()->GetTotalView()->GetList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            lines << list->GetItemText(i, 0) + u'|' + list->GetItemText(i, 1) + u'|' + list->GetItemText(i, 2);
        return lines;
    }

    // Makes a saved project with one folder holding a component with one item.
    void MakeSavedProject(const QString& path)
    {
        key(Qt::Key_F2);
        key(Qt::Key_F3);
        ASSERT_NO_FATAL_FAILURE(typeItem({u"1", u"505", u"2350", u"6", u"2"}));
        m_saveAs = path;
        key(Qt::Key_S, Qt::ControlModifier);
        ASSERT_FALSE(doc().IsModified());
        ASSERT_EQ(doc().GetPathName(), path);
    }

    // The model's nodes, indented two blanks per level as the tree shows them.
    QStringList modelTree() const
    {
        std::vector<misc::TreeNode> nodes;
        doc().GetTreeNodes(1, 0, nodes);
        return panetest::IndentedTexts(nodes);
    }

    // Files the selected component under the user store's top folder.
    void fileAsFavourite()
    {
        ActivateTree();
        ProgramDialogs dialogs;
        dialogs.Then<CDlgEleFavFolder>([](CDlgEleFavFolder& d) {
            d.Tree()->SelectItem(d.Tree()->GetRootItem());
            d.done(QDialog::Accepted);
        });
        ASSERT_TRUE(frame()->RunCommand(cmd::ID_ADD_TO_FAVORITES));
        ASSERT_TRUE(dialogs.AllAnswered());
    }

    // In the favourites dialog: a double-click on the component fileAsFavourite filed.
    static void takeFiledFavourite(CDlgFavorite& d)
    {
        d.Tabs()->setCurrentIndex(CEleFavorite::userStore);
        const QList<QTreeWidgetItem*> found = d.UserTree()->findItems(u"新构件"_s, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        d.OnDoubleClick(found[0]);
    }

    std::unique_ptr<CMerovastApp> m_app;
    std::unique_ptr<testsupport::MessageBoxRecorder> m_boxes;
    QString m_dir;
    QString m_saveAs;
    QStringList m_updaterStarts;
    QList<int> m_exitCodes;
    misc::CFuncFiniTime::TickSource m_previousClock = nullptr;
};

} // namespace
