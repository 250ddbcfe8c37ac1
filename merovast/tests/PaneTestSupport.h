#pragma once

#include "merovast/doc/MerovastDoc.h"
#include "merovast/panes/MyPropView.h"
#include "merovast/panes/ParamView.h"
#include "merovast/panes/ProjectTreeView.h"
#include "merovast/panes/TotalView.h"
#include "merovast/views/MerovastView.h"
#include "merovast/views/StlStructGridCtrl.h"

#include "formwell/model/vlSingleton.h"
#include "ironcat/library/IroncatSingle.h"
#include "ironcat/library/MatGrade.h"
#include "ledgerbook/model/SpecLookup.h"
#include "ledgerbook/model/clipboard/LedgerbookClipFormat.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "platform/testsupport/TestEnvironment.h"
#include "stagehand/control/ControlMV.h"
#include "stagehand/ui/IChangeUICtrlOfMVC.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace panetest {

inline void CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString copy = to + u'/' + entry.fileName();
        if (entry.isDir()) {
            CopyFolder(entry.filePath(), copy);
        } else if (!QFileInfo::exists(copy)) {
            ASSERT_TRUE(QFile::copy(entry.filePath(), copy)) << copy.toStdString();
        }
    }
}

// The delivered system data ("Merovast Sys": the material library, grades, categories,
// formulas, element templates) in this test process's program folder, the material library
// loaded afresh.
inline void InstallSystemData()
{
    ASSERT_TRUE(QFileInfo::exists(QString::fromUtf8(MEROVAST_SYS_DIR "/ssMatSys.ssM")))
        << "the build did not write " MEROVAST_SYS_DIR;
    ASSERT_NO_FATAL_FAILURE(CopyFolder(QString::fromUtf8(MEROVAST_SYS_DIR),
                                       qEnvironmentVariable("MEROVAST_PROGRAM_DIR") + QStringLiteral("/Merovast Sys")));
    CIroncatSingle::Reset();
    CAllMatTypes::GetObj().ReInit();
    mat_grade::F_MatGradeLib::GetObj().Reload();
}

} // namespace panetest

// A mouse event as the window system delivers it, with the buttons held after it.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// ---- the panes over a real document, as the main frame lays them out

namespace panetest {

// The model's tree records as the tree shows them, indented two blanks per level.
inline QStringList IndentedTexts(const std::vector<misc::TreeNode>& nodes)
{
    std::map<std::uint32_t, int> depth;
    QStringList texts;
    for (const misc::TreeNode& node : nodes) {
        const auto parent = depth.find(node.parentId);
        const int level = parent == depth.end() ? 0 : parent->second + 1;
        depth[node.id] = level;
        texts << QString(level * 2, u' ') + node.text;
    }
    return texts;
}

// A tree's texts in tree order, indented two blanks per level below the root.
inline QStringList TreeTexts(CProjectTreeView& tree)
{
    QStringList texts;
    std::function<void(UI::HTREEITEM, int)> walk = [&](UI::HTREEITEM item, int depth) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            texts << QString(depth * 2, u' ') + tree.GetItemText(item);
            walk(tree.GetChildItem(item), depth + 1);
        }
    };
    walk(tree.GetRootItem(), 0);
    return texts;
}

// A window with the tree, the three tab panes and the result view, standing in for the main
// frame towards the controllers; the document is new and empty.
class Panes : public IChangeUICtrlOfMVC {
public:
    Panes()
    {
        CLedgerbookClipFormat::UseKindWordName("/merovast-panes-kind-" + QByteArray::number(getpid()));
        VL_RESULT::ISpecLookup::Install(&lookup);
        doc = std::make_unique<CMerovastDoc>();
        auto* layout = new QHBoxLayout(&window);
        auto* left = new QVBoxLayout;
        tree = new CProjectTreeView;
        props = new CMyPropView;
        total = new CTotalView;
        params = new CParamView;
        view = new CMerovastView;
        for (QWidget* pane : std::initializer_list<QWidget*>{tree, props, total, params})
            pane->setMinimumHeight(200);
        left->addWidget(tree);
        left->addWidget(props);
        left->addWidget(total);
        left->addWidget(params);
        layout->addLayout(left, 1);
        layout->addWidget(view, 3);
        CControlMV::Singleton().InitChangeUIOfMVCPtr(this);
        vlSingleton::Singleton().Set(vlSingleton::TYPE_CMD4UI, static_cast<ICmd4UI*>(&CControlMV::Singleton()));
        window.resize(1200, 900);
        window.show();
        QApplication::setActiveWindow(&window);
        doc->OnNewDocument();
        tree->OnInitialUpdate();
        props->OnInitialUpdate();
        settle();
    }
    ~Panes() override
    {
        CControlMV::Singleton().InitChangeUIOfMVCPtr(nullptr);
        vlSingleton::Singleton().Set(vlSingleton::TYPE_CMD4UI, nullptr);
        VL_RESULT::ISpecLookup::Install(nullptr);
    }

    IPropViewUI* GetPropViewUI() override { return props; }
    IResultRowsUI* GetResultRowsUI() override { return view; }
    UI::vlTreeCtrlBase* GetTreeUI() override { return tree; }
    report::ITotalPageView* GetTotalPageView() override { return total; }
    void ShowResultCtrl(bool show) override { view->ShowResultCtrl(show); }
    void EditProperty() override {}
    IParamGridView* GetParamGrid() override { return params->GetGrid(); }

    // Lets posted property refreshes and painting run.
    static void settle() { QApplication::processEvents(); }

    CStlStructGridCtrl* grid() const { return view->GetShownGrid(); }
    CLedgerbookImpl& model() const { return *doc->GetModel(); }

    // A new component in the selected folder (that of a selected component), made current.
    void addComponent(const QString& name = QStringLiteral("新构件"))
    {
        tree->SelectParentOfComponent();
        CControlMV::Singleton().GetControlNode().NewElement(name);
        settle();
    }

    // Types an item's cells through the hub, as the result grid reports them.
    static void fillItem(int item, const QStringList& cells)
    {
        const int cols[] = {CStlStructGridCtrl::colType, CStlStructGridCtrl::colSpec, CStlStructGridCtrl::colGrade,
                            CStlStructGridCtrl::colFormula, CStlStructGridCtrl::colCountFormula};
        for (int i = 0; i < cells.size() && i < 5; ++i)
            CControlMV::Singleton().SetCurElementResult(item, 0, cols[i], cells[i]);
        settle();
    }

    // The tree's texts in tree order, as "text" or "  text" per level below the root.
    QStringList treeTexts() const { return TreeTexts(*tree); }
    // The same from the model.
    QStringList modelTreeTexts() const
    {
        std::vector<misc::TreeNode> nodes;
        model().GetTreeNodes(1, 0, nodes);
        return IndentedTexts(nodes);
    }

    VL_RESULT::CIroncatSpecLookup lookup;
    std::unique_ptr<CMerovastDoc> doc;
    QWidget window;
    CProjectTreeView* tree;
    CMyPropView* props;
    CTotalView* total;
    CParamView* params;
    CMerovastView* view;
};

// The system data and the panes over a new document; message boxes are recorded.
class PaneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(InstallSystemData());
        panes = std::make_unique<Panes>();
    }
    void TearDown() override { panes.reset(); }

    std::unique_ptr<Panes> panes;
};

} // namespace panetest
