/*
 * Builds the main window's actions, menus, bars and timers and sends their commands down one path.
 * CreateActions fills a table from command id to QAction, which the menus, the tool bar and the
 * context menus then draw from, so it has to run first. A triggered action calls RunCommand, which
 * ends open edits, offers the id to the active pane, the frame and the application in turn, and
 * then refreshes the enabling. The same refresh runs on an idle timer and whenever a menu opens.
 * Closing, dropped files and the auto-save tick also arrive here and are handed on.
 */
#include "merovast/frame/MainFrame.h"

#include "corestone/UI/controls/MyCmdUI.h"
#include "corestone/UI/frame/FrameWnd.h"
#include "corestone/UI/frame/VisualFramework.h"
#include "corestone/UI/frame/WndClass.h"
#include "corestone/report/ReportPrint.h"
#include "corestone/report/ReportSettingFile.h"
#include "corestone/services/ProdVersion.h"
#include "formwell/model/MerovastIni.h"
#include "formwell/model/vlSingleton.h"
#include "include/MainWindowClass.h"
#include "merovast/doc/MerovastDoc.h"
#include "merovast/frame/CloseRequestServer.h"
#include "merovast/frame/CommandIcons.h"
#include "merovast/frame/CommandIds.h"
#include "merovast/panes/PaneSupport.h"
#include "merovast/reportout/dialogs/ReportOutput.h"
#include "stagehand/control/ControlMV.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <stdexcept>

namespace merovast {
using namespace cmd;

namespace {

// How often the menus' and the tool bar's enabling is brought up to date while idle.
constexpr int kCommandUIUpdateMs = 250;

// An overflow_error from the version lookup gives an empty text, so the status bar is still built
// and shows only the fixed ending; other exceptions pass through.
QString versionText()
{
    try {
        return singleton::GetProdVersionObj()->GetVersionStr();
    } catch (const std::overflow_error&) {
        return QString();
    }
}

} // namespace

CMainFrame::CMainFrame(CMerovastDoc* document, IApplication* application)
    : m_document(document)
    , m_application(application)
    , m_framework(std::make_unique<UI::TVisualFramework>())
    , m_autoSave(*this)
{
    setObjectName(QString::fromUtf16(kMainWindowClass));
    // Closing the window only hides it; the object lives on until its owner destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    ConnectToControllers();
    // Kept as a member because OnPageHeadFoot later saves the printer's settings through the same
    // object.
    m_reportSettings = std::make_unique<report::CReportSettingFile>(singleton::CMerovastIni::Singleton().GetPath());
    report::CReportPrint::GetObj()->Load(m_reportSettings.get());
    // The path is asked for at the moment of use, so report output follows the document through a
    // change of its file name.
    m_reportOutput = std::make_unique<ReportOutput>(this, [this] { return m_document ? m_document->GetPathName() : QString(); });
}

// The framework is torn down first, while the hub still knows this frame; only then is the hub's
// pointer cleared. OnDestroy does nothing if it has run before.
CMainFrame::~CMainFrame()
{
    OnDestroy();
    DisconnectFromControllers();
}

void CMainFrame::ConnectToControllers()
{
    CControlMV& hub = CControlMV::Singleton();
    hub.InitChangeUIOfMVCPtr(this);
    // The cast hands over the hub's ICmd4UI base, whose address may differ from that of the hub
    // itself. The command handlers reach it again through singleton::GetCmd4UI.
    vlSingleton::Singleton().Set(vlSingleton::TYPE_CMD4UI, static_cast<ICmd4UI*>(&hub));
}

// Undoes ConnectToControllers. The hub is a singleton and can outlive this window, so it must not
// keep the address of a destroyed frame.
void CMainFrame::DisconnectFromControllers()
{
    CControlMV::Singleton().InitChangeUIOfMVCPtr(nullptr);
    vlSingleton::Singleton().Set(vlSingleton::TYPE_CMD4UI, nullptr);
}

// Fails only when the bars or the panes cannot be made. A close server that cannot listen is
// logged and the window still starts.
bool CMainFrame::LoadFrame()
{
    if (!OnCreate() || !OnCreateClient())
        return false;
    // A request from the server goes through close() and so through closeEvent, which means that
    // the save prompt still applies.
    m_closeServer = new CCloseRequestServer([this] { close(); }, this);
    if (!m_closeServer->Listen())
        singleton::LogLine(QStringLiteral("主窗口名已被另一个运行中的程序占用."));
    return true;
}

// The order matters: the menus and bars look their actions up by id and would get null pointers if
// CreateActions had not run.
bool CMainFrame::OnCreate()
{
    singleton::LogLine(QStringLiteral("CMainFrame::OnCreate初始化开始."));
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateContextMenus();
    // Remembered beside the timer id so that OnAutoSaveTimer can tell whether the interval has to
    // change.
    m_timerInterval = CAutoSave::kPeriodMs;
    m_timerId = startTimer(m_timerInterval);
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
    idle->start(kCommandUIUpdateMs);
    singleton::LogLine(QStringLiteral("CMainFrame::OnCreate初始化成功."));
    return true;
}

// Runs once, however often it is called. The flag is set before the framework goes because the
// idle timer is still alive and UpdateCommandUI must no longer ask the panes. Zeroing the timer id
// also keeps OnAutoSaveTimer from starting the timer again.
void CMainFrame::OnDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    m_framework->Destroy();
}

// Makes one action, wires it to RunCommand and files it under its id. The status text loses the
// mnemonic, the ellipsis and everything from the tab on: 打开(&O)... followed by a tab and Ctrl+O
// becomes 打开. Ids must be unique, since a second insert would replace the first action in the
// table while the first kept its shortcuts.
QAction* CMainFrame::AddAction(int id, const QString& text, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, this);
    // The status bar names the command while the pointer rests on it.
    action->setStatusTip(QString(text).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.|\t.*$"))));
    action->setData(id);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    // Adding the action to the window itself lets its keys work even when it sits in no menu or
    // bar, as with ID_SAVE_KEY and ID_HELP.
    addAction(action);
    m_actions.insert(id, action);
    return action;
}

void CMainFrame::CreateActions()
{
    using K = QKeySequence;
    const int ctrl = int(Qt::CTRL);
    const int shift = int(Qt::SHIFT);
    const int alt = int(Qt::ALT);
    struct Entry {
        int id;
        const char16_t* text;
        QList<QKeySequence> keys;
    };
    // The text after the tab is only what a menu displays; the working keys are those in the list.
    // ID_FILE_SAVE shows Ctrl+S but has no key, because that key belongs to ID_SAVE_KEY. Giving it
    // to both would make the shortcut ambiguous, and Qt would then trigger neither.
    const Entry entries[] = {
        {ID_FILE_NEW, u"新建(&N)\tCtrl+N", {K(ctrl | Qt::Key_N)}},
        {ID_FILE_OPEN, u"打开(&O)...\tCtrl+O", {K(ctrl | Qt::Key_O)}},
        {ID_FILE_SAVE, u"保存(&S)\tCtrl+S", {}},
        {ID_SAVE_KEY, u"保存", {K(ctrl | Qt::Key_S)}},
        {ID_FILE_SAVE_AS, u"另存为(&A)...", {}},
        {ID_OUTPUT_EXCEL, u"输出到 Excel...", {}},
        {ID_PRINT_ALL, u"打印(&P)...\tCtrl+P", {K(ctrl | Qt::Key_P)}},
        {ID_PREVIEW_ALL, u"打印预览(&V)", {}},
        {ID_FILE_PRINT_SETUP, u"打印设置(&R)...", {}},
        {ID_APP_EXIT, u"退出(&X)", {}},
        {ID_EDIT_UNDO, u"撤消(&U)\tCtrl+Z", {K(ctrl | Qt::Key_Z), K(alt | Qt::Key_Backspace)}},
        {ID_EDIT_REDO, u"重复(&R)\tCtrl+Y", {K(ctrl | Qt::Key_Y)}},
        {ID_EDIT_CUT, u"剪切(&T)\tCtrl+X", {K(ctrl | Qt::Key_X), K(shift | Qt::Key_Delete)}},
        {ID_EDIT_COPY, u"复制(&C)\tCtrl+C", {K(ctrl | Qt::Key_C), K(ctrl | Qt::Key_Insert)}},
        {ID_EDIT_PASTE, u"粘贴(&P)\tCtrl+V", {K(ctrl | Qt::Key_V), K(shift | Qt::Key_Insert)}},
        {ID_NEW_FOLDER, u"新增构件夹(&F)...\tF2", {K(Qt::Key_F2)}},
        {ID_NEW_ELEMENT, u"新增构件(&E)...\tF3", {K(Qt::Key_F3)}},
        {ID_ELEMENT_FAVORITES, u"构件收藏夹(&V)...\tF4", {K(Qt::Key_F4)}},
        {ID_NEW_RESULT, u"新增一项(&R)\tF5", {K(Qt::Key_F5)}},
        {ID_INSERT_RESULT, u"插入一项(&I)\tCtrl+I", {K(ctrl | Qt::Key_I)}},
        {ID_DELETE, u"删除所选(&D)\tCtrl+D", {K(ctrl | Qt::Key_D)}},
        {ID_MOVE_UP, u"上移(&U)\tCtrl+U", {K(ctrl | Qt::Key_U)}},
        {ID_MOVE_DOWN, u"下移(&W)\tCtrl+J", {K(ctrl | Qt::Key_J)}},
        {ID_LOCK, u"锁定(&L)", {}},
        {ID_UNLOCK, u"解锁(&S)", {}},
        {ID_ELEMENT_PARAMS, u"构件参数(&M)...", {}},
        {ID_PROJECT_PRICES, u"工程中人材机价格...", {}},
        {ID_REVERSE_LOOKUP, u"子目反查(&R)...", {}},
        {ID_EDIT_USER_MATLIB, u"人材机计算类型管理...", {}},
        {ID_SKETCH_CALCULATOR, u"面积周长计算器...", {}},
        {ID_REFRESH_SCALE, u"刷新计算类型(&C)", {}},
        {ID_OPTIONS, u"选项(&O)...", {}},
        {ID_VIEW_TOOLBAR, u"工具栏(&T)", {}},
        {ID_VIEW_STATUS_BAR, u"状态栏(&S)", {}},
        {ID_PAGE_HEAD_FOOT, u"页眉和页脚(&H)", {}},
        {ID_HELP_FINDER, u"帮助主题(&H)", {}},
        {ID_HELP, u"帮助", {K(Qt::Key_F1)}},
        {ID_CONTEXT_HELP, u"帮助", {K(shift | Qt::Key_F1)}},
        {ID_UPGRADE_NOTES, u"升级说明...", {}},
        {ID_CHECK_UPDATE, u"检查更新(&C)...", {}},
        {ID_APP_ABOUT, u"关于 Merovast(&A)...", {}},
        {ID_PRINT_NODE, u"打印指定节点...", {}},
        {ID_PREVIEW_NODE, u"打印预览指定节点...", {}},
        {ID_ADD_TO_FAVORITES, u"添加到构件收藏夹...", {}},
        {ID_EDIT_CELL_BY_DLG, u"编辑格子属性...", {}},
        {ID_FILE_PRINT, u"打印", {}},
        {ID_EDIT_SYSTEM_MATLIB, u"系统人材机计算类型", {K(ctrl | shift | alt | Qt::Key_S)}},
        {ID_NEW_PARAM_ELEMENT, u"新增参数化构件", {}},
    };
    for (const Entry& e : entries)
        AddAction(e.id, QString::fromUtf16(e.text), e.keys);
    // These two start checked; from then on UpdateCommandUI sets the mark from the real visibility
    // of the bar.
    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        m_actions[id]->setCheckable(true);
        m_actions[id]->setChecked(true);
    }
    // Comes last because it works on the finished action table.
    SetCommandIcons(m_actions, style());
}

void CMainFrame::CreateMenus()
{
    QMenuBar* bar = menuBar();
    // An id of 0 stands for a separator in these lists, as it does in the context menus and the
    // tool bar.
    auto addItems = [this](QMenu* menu, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(m_actions.value(id));
        }
    };
    QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
    addItems(file, {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, 0, ID_OUTPUT_EXCEL, 0, ID_PRINT_ALL,
                    ID_PREVIEW_ALL, ID_FILE_PRINT_SETUP, 0});
    // A fixed mark in the File menu: FillRecentFiles inserts its entries in front of this
    // separator, which keeps them above the exit command.
    m_recentMenuAnchor = file->addSeparator();
    addItems(file, {ID_APP_EXIT});
    m_fileMenu = file;
    connect(file, &QMenu::aboutToShow, this, &CMainFrame::FillRecentFiles);

    QMenu* edit = bar->addMenu(QStringLiteral("编辑(&E)"));
    addItems(edit, {ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE});
    QMenu* operate = bar->addMenu(QStringLiteral("操作(&O)"));
    addItems(operate, {ID_NEW_FOLDER, ID_NEW_ELEMENT, ID_ELEMENT_FAVORITES, 0, ID_NEW_RESULT, ID_INSERT_RESULT, 0,
                       ID_DELETE, ID_MOVE_UP, ID_MOVE_DOWN, 0, ID_LOCK, ID_UNLOCK, 0, ID_ELEMENT_PARAMS,
                       ID_PROJECT_PRICES});
    QMenu* tools = bar->addMenu(QStringLiteral("工具(&T)"));
    addItems(tools, {ID_REVERSE_LOOKUP, ID_EDIT_USER_MATLIB, ID_SKETCH_CALCULATOR, ID_REFRESH_SCALE, 0, ID_OPTIONS});
    QMenu* view = bar->addMenu(QStringLiteral("视图(&V)"));
    addItems(view, {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, 0, ID_PAGE_HEAD_FOOT});
    QMenu* help = bar->addMenu(QStringLiteral("帮助(&H)"));
    addItems(help, {ID_HELP_FINDER, ID_UPGRADE_NOTES, ID_CHECK_UPDATE, 0, ID_APP_ABOUT});
    // Refreshing on opening means a menu shows the present state and not one up to 250 ms old.
    for (QMenu* menu : {file, edit, operate, tools, view, help})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

// Builds the pop-up menus from the shared actions, so enabling and shortcuts agree with the menu
// bar. Some commands, such as ID_PRINT_NODE and ID_EDIT_CELL_BY_DLG, are offered here but not in
// the menu bar.
void CMainFrame::CreateContextMenus()
{
    auto makeMenu = [this](std::initializer_list<int> ids) {
        auto* menu = new QMenu(this);
        for (int id : ids) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(m_actions.value(id));
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        return menu;
    };
    m_treeMenu = makeMenu({ID_NEW_FOLDER, ID_NEW_ELEMENT, 0, ID_DELETE, ID_MOVE_UP, ID_MOVE_DOWN, 0, ID_PRINT_NODE,
                           ID_PREVIEW_NODE, 0, ID_ADD_TO_FAVORITES});
    m_resultMenu = makeMenu({ID_NEW_RESULT, ID_INSERT_RESULT, 0, ID_DELETE, ID_MOVE_UP, ID_MOVE_DOWN, 0,
                             ID_EDIT_CELL_BY_DLG});
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("标准"));
    m_toolBar->setObjectName(QStringLiteral("toolbar128"));
    m_toolBar->setIconSize(QSize(16, 16));
    // The print button carries ID_FILE_PRINT, whose output depends on the active view, whereas the
    // File menu carries ID_PRINT_ALL.
    const int buttons[] = {ID_FILE_NEW,     ID_FILE_OPEN,  ID_FILE_SAVE,  0,           ID_EDIT_CUT,   ID_EDIT_COPY,
                           ID_EDIT_PASTE,   0,             ID_EDIT_UNDO,  ID_EDIT_REDO, 0,            ID_DELETE,
                           0,               ID_NEW_FOLDER, ID_NEW_ELEMENT, ID_NEW_RESULT, ID_INSERT_RESULT, 0,
                           ID_MOVE_UP,      ID_MOVE_DOWN,  0,             ID_LOCK,     ID_UNLOCK,     0,
                           ID_SKETCH_CALCULATOR, 0,      ID_FILE_PRINT, ID_PREVIEW_ALL, 0,           ID_APP_ABOUT};
    for (int id : buttons) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_actions.value(id));
    }
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    m_versionPane = new QLabel(versionText() + QStringLiteral(" 版"), bar);
    m_versionPane->setFixedWidth(120);
    m_versionPane->setAlignment(Qt::AlignCenter);
    // A permanent widget is not covered by temporary messages, so the version stays readable while
    // status tips come and go.
    bar->addPermanentWidget(m_versionPane);
    bar->showMessage(QStringLiteral("就绪"));
}

QString CMainFrame::GetVersionPaneText() const
{
    return m_versionPane ? m_versionPane->text() : QString();
}

// The cast gives null both when no view is active and when the active view handles no commands;
// callers then go straight on to the frame.
panes::ICommandPane* CMainFrame::ActiveCommandPane() const
{
    return dynamic_cast<panes::ICommandPane*>(UI::GetActiveView(this));
}

// The first handler to return true ends the search. ID_DELETE, for example, has no case in the
// frame, so if the active pane declines it, it goes to the application. Enabling is not tested
// here: a disabled action does not trigger, but code that calls this directly has to ask
// IsCommandEnabled itself.
bool CMainFrame::RunCommand(int id)
{
    // A command may save, close or refill the panes: it acts on what the screen shows.
    EndOpenEdits();
    bool handled = false;
    if (panes::ICommandPane* pane = ActiveCommandPane(); pane && pane->OnCommand(id))
        handled = true;
    else if (OnFrameCommand(id))
        handled = true;
    else if (m_application && m_application->OnAppCommand(id))
        handled = true;
    // Done even when nobody handled the command, as the edits ended above may already have changed
    // what is enabled. It also corrects the check marks of the two bar commands.
    UpdateCommandUI();
    return handled;
}

// The first party that claims the command decides, even when its answer is disabled; later ones
// are not asked. A command nobody claims is disabled when there is no application.
bool CMainFrame::IsCommandEnabled(int id)
{
    if (panes::ICommandPane* pane = ActiveCommandPane()) {
        UI::CMyCmdUI state(nullptr);
        if (pane->OnUpdateCommand(id, &state))
            return state.IsEnable();
    }
    bool enabled = false;
    if (OnUpdateFrameCommand(id, enabled))
        return enabled;
    return m_application && m_application->IsAppCommandEnabled(id);
}

// Asks for the state of every action, four times a second from the idle timer alone, so the update
// handlers it reaches should stay cheap and free of side effects.
void CMainFrame::UpdateCommandUI()
{
    if (m_destroyed)
        return;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(IsCommandEnabled(it.key()));
    // A bar counts as visible only while the frame itself is shown, so the marks go off with a
    // hidden frame and return at the next refresh.
    m_actions[ID_VIEW_TOOLBAR]->setChecked(m_toolBar && m_toolBar->isVisible());
    m_actions[ID_VIEW_STATUS_BAR]->setChecked(statusBar()->isVisible());
}

// Handles only the auto-save timer started with startTimer. The idle QTimer is an object of its
// own and does not arrive here.
void CMainFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        OnAutoSaveTimer();
    else
        QMainWindow::timerEvent(event);
}

// The application may refuse, for instance when the user cancels the save prompt, and the window
// then stays open. Without an application it closes at once.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_application && !m_application->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Qt delivers a drop only after the drag has been accepted here. This looks just for the presence
// of URLs; dropEvent decides whether the first one is a local file.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Only the first item counts: dropping three files opens one, and a first item that is not a local
// file ends the matter.
void CMainFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // Copied out now, because the event and its data are gone by the time the delayed call runs.
    // Passing this as the timer's context drops that call if the frame is destroyed first.
    const QString path = urls.first().toLocalFile();
    // Opened after the drop has finished, as the open may ask questions.
    QTimer::singleShot(0, this, [this, path] {
        if (m_application)
            m_application->OpenDroppedFile(path);
    });
}

} // namespace merovast
