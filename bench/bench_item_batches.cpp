// Many calculation items at once in the main window, as an estimator moves them: a component of
// N items, all of them copied, pasted at the top and at the end, deleted, and each of those
// undone and redone, through the main window's commands, the undo manager and the result
// grid. A step is timed from the command until the window has painted what it changed.
//
// Each step's processor time of this thread is reported in milliseconds as a counter (the
// machine may be busy, which stretches the elapsed time): copy, paste_top, undo_paste_top,
// redo_paste_top, paste_end, undo_paste_end, redo_paste_end, delete_all, undo_delete,
// redo_delete. The benchmark's own time is the whole sequence.
#include "corestone/services/FuncFiniTime.h"
#include "formwell/model/MerovastIni.h"
#include "ledgerbook/model/clipboard/LedgerbookClipFormat.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "ledgerbook/model/tree/EaRCps.h"
#include "ledgerbook/model/tree/ElementResult.h"
#include "ironcat/library/IroncatSingle.h"
#include "ironcat/library/MatGrade.h"
#include "merovast/app/AppVersion.h"
#include "merovast/app/MerovastApp.h"
#include "merovast/doc/MerovastDoc.h"
#include "merovast/frame/CommandIds.h"
#include "merovast/launcher/RenewerLauncher.h"
#include "merovast/panes/ProjectTreeView.h"
#include "merovast/panes/TotalView.h"
#include "merovast/views/MerovastView.h"
#include "merovast/views/StlStructGridCtrl.h"
#include "platform/msgbox/MessageBox.h"
#include "stagehand/control/ControlMV.h"

#include "corestone/UI/list/ListCtrl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Col = CStlStructGridCtrl;
namespace cmd = merovast::cmd;

namespace {

double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

quint64 frozenClock()
{
    // The ten-minute save never comes due while a slow step runs.
    return 0x1'0000'0000ull;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString copy = to + u'/' + entry.fileName();
        if (entry.isDir())
            copyFolder(entry.filePath(), copy);
        else
            QFile::copy(entry.filePath(), copy);
    }
}

// Settings and a program folder with the delivered system data, the same for every start in
// this process (the settings file's place is fixed at its first use).
const QTemporaryDir& home()
{
    static const QTemporaryDir folder;
    static const bool made = [] {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                 "XDG_RUNTIME_DIR", "MEROVAST_PROGRAM_DIR"}) {
            const QString path = folder.path() + u'/' + QString::fromLatin1(name);
            QDir().mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(name, QFile::encodeName(path));
        }
        copyFolder(QString::fromUtf8(MEROVAST_SYS_DIR), qEnvironmentVariable("MEROVAST_PROGRAM_DIR") + u"/Merovast Sys"_s);
        return true;
    }();
    (void)made;
    return folder;
}

// The main program started in this process as it starts, a new project open; message boxes
// are counted and answered "no".
class Program {
public:
    Program()
    {
        home();
        CIroncatSingle::Reset();
        CAllMatTypes::GetObj().ReInit();
        mat_grade::F_MatGradeLib::GetObj().Reload();
        CLedgerbookClipFormat::UseKindWordName("/merovast-bench-kind-" + QByteArray::number(getpid()));
        singleton::CMerovastIni::Singleton().WriteProdVersion(merovast::GetAppVersionString());
        CRenewerLauncher::Singleton().SetStarter([](const QString&) { return true; });
        m_previousBoxes = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            boxes << request.text;
            return platform::IDNO;
        });
        m_previousClock = misc::CFuncFiniTime::SetTickSourceForTesting(frozenClock);
        m_app = std::make_unique<merovast::CMerovastApp>();
        m_app->SetFatalExit([](int) {});
        m_app->SetFileNamePrompt([](bool) { return QString(); });
        started = m_app->InitInstance({});
        if (started)
            QApplication::setActiveWindow(frame());
        settle();
    }
    ~Program()
    {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        misc::CFuncFiniTime::SetTickSourceForTesting(m_previousClock);
        platform::setMessageBoxHandler(std::move(m_previousBoxes));
        CRenewerLauncher::Singleton().SetStarter({});
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    merovast::CMainFrame* frame() const { return m_app->GetMainFrame(); }
    CMerovastDoc& doc() const { return *m_app->GetDocument(); }
    CStlStructGridCtrl* grid() const { return frame()->GetResultView()->GetShownGrid(); }

    // A new component under the root folder holding `items` items of plate, each with its own
    // length and count; made in the model and shown as a click on it shows it (not timed, and
    // not an undo step: the user typed or opened them).
    bool MakeComponent(int items)
    {
        frame()->ActivateTreeView();
        frame()->GetTreeView()->SelectNode(1);
        settle();
        if (!frame()->RunCommand(cmd::ID_NEW_ELEMENT))
            return false;
        settle();
        ELEMENT::CEaRCps* component = CNodeCmdMng::Singleton().GetCurNodeProxy().GetCurCps();
        if (!component || component->IsFolder())
            return false;
        for (int i = 0; i < items; ++i) {
            std::unique_ptr<CElementResult> row = component->NewResultRow();
            if (!row)
                return false;
            component->SetResultVal(row.get(), 0, Col::colName, u"GZ-"_s + QString::number(i % 500 + 1));
            component->SetResultVal(row.get(), 0, Col::colType, u"钢板"_s);
            component->SetResultVal(row.get(), 0, Col::colSpec, u"δ10"_s);
            component->SetResultVal(row.get(), 0, Col::colGrade, u"Q235"_s);
            component->SetResultVal(row.get(), 0, Col::colFormula, QString::number(3 + i % 9) + u"*1000+250"_s);
            component->SetResultVal(row.get(), 0, Col::colCountFormula, QString::number(1 + i % 4));
            component->InsertChild(row.release(), -1);
        }
        CControlMV::Singleton().GetControlNode().RefreshLineItems();
        CControlMV::Singleton().GetControlNode().ShowProperty(0);
        settle();
        return grid() && ItemCount() == items;
    }

    int ItemCount() const
    {
        const ELEMENT::CEaRCps* component = CNodeCmdMng::Singleton().GetCurNodeProxy().GetCurCps();
        return component ? component->ChildCount() : -1;
    }

    // The grid's focus on an item row, or every item selected, as a click or a drag over the
    // index column leaves it.
    void FocusItem(int item)
    {
        grid()->setFocus();
        grid()->SelectCell(grid()->GridRowFrmItemRow(item), Col::colName);
        settle();
    }
    void SelectAllItems()
    {
        grid()->setFocus();
        grid()->SelectCell(1, Col::colName);
        grid()->SetSelectedRange(1, 1, grid()->GetRowCount() - 1, grid()->GetColumnCount() - 1);
        settle();
    }

    // A command as the menu, the tool bar or its key gives it, until the window has painted.
    double Run(int id)
    {
        const double start = threadMs();
        frame()->RunCommand(id);
        if (grid())
            grid()->viewport()->repaint();
        settle();
        return threadMs() - start;
    }

    // The grid shows as many rows as the model holds, and the summary counts what it holds.
    bool ShowsModel() const
    {
        QStringList cells;
        doc().GetModel()->GetAllResult(cells);
        if (!grid())
            return cells.isEmpty();
        return grid()->GetRowCount() - 1 == cells.size() / Col::columnCount
               && (cells.isEmpty() || frame()->GetTotalView()->GetList()->GetItemCount() > 0);
    }

    bool started = false;
    QStringList boxes;

private:
    std::unique_ptr<merovast::CMerovastApp> m_app;
    platform::MessageBoxHandler m_previousBoxes;
    misc::CFuncFiniTime::TickSource m_previousClock = nullptr;
};

void BM_ManyItemsPasteDeleteUndo(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    Program program;
    if (!program.started || !program.MakeComponent(items)) {
        state.SkipWithError("the program did not start with the component");
        return;
    }
    struct Step {
        const char* name;
        double ms = 0;
    };
    std::vector<Step> steps;
    bool right = true;
    auto expect = [&](int count) { right = right && program.ItemCount() == count && program.ShowsModel(); };

    for (auto _ : state) {
        steps.clear();
        program.SelectAllItems();
        steps.push_back({"copy", program.Run(cmd::ID_EDIT_COPY)});

        program.FocusItem(0);
        steps.push_back({"paste_top", program.Run(cmd::ID_EDIT_PASTE)});
        expect(2 * items);
        steps.push_back({"undo_paste_top", program.Run(cmd::ID_EDIT_UNDO)});
        expect(items);
        steps.push_back({"redo_paste_top", program.Run(cmd::ID_EDIT_REDO)});
        expect(2 * items);
        program.Run(cmd::ID_EDIT_UNDO);
        expect(items);

        program.FocusItem(items - 1);
        steps.push_back({"paste_end", program.Run(cmd::ID_EDIT_PASTE)});
        expect(2 * items);
        steps.push_back({"undo_paste_end", program.Run(cmd::ID_EDIT_UNDO)});
        expect(items);
        steps.push_back({"redo_paste_end", program.Run(cmd::ID_EDIT_REDO)});
        expect(2 * items);
        program.Run(cmd::ID_EDIT_UNDO);
        expect(items);

        program.SelectAllItems();
        steps.push_back({"delete_all", program.Run(cmd::ID_DELETE)});
        expect(0);
        steps.push_back({"undo_delete", program.Run(cmd::ID_EDIT_UNDO)});
        expect(items);
        steps.push_back({"redo_delete", program.Run(cmd::ID_EDIT_REDO)});
        expect(0);
        // The next round starts from the component as it was.
        program.Run(cmd::ID_EDIT_UNDO);
        expect(items);
    }
    for (const Step& step : steps)
        state.counters[step.name] = step.ms;
    if (!right)
        state.SkipWithError("the grid or the item count did not follow the model");
    if (!program.boxes.isEmpty())
        state.SkipWithError((u"a message box came up: "_s + program.boxes.front()).toStdString().c_str());
}
BENCHMARK(BM_ManyItemsPasteDeleteUndo)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
