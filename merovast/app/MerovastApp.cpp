/*
 * Runs the program from start-up to exit. InitInstance fills the registry, starts logging,
 * installs the model's look-ups and dialogs, then makes the document and the main window; Run
 * holds the event loop, and ExitInstance closes the services with logging near the end. Commands
 * from the frame arrive in OnAppCommand. Those that would discard the project pass through
 * SaveModified first, and successful opens and saves update the recent list and the title.
 * Exceptions that escape go to OnFatalException, which reports them, tries an emergency save and
 * ends the process.
 */
#include "merovast/app/MerovastApp.h"

#include "corestone/mylog/LogDirectory.h"
#include "corestone/mylog/LogRedirectToFile.h"
#include "corestone/mylog/WriteLogToFile.h"
#include "corestone/services/ProdVersion.h"
#include "formwell/model/MerovastIni.h"
#include "formwell/model/vlSingleton.h"
#include "ironcat/dialogs/IroncatDlgUI.h"
#include "ledgerbook/model/SpecLookup.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/window/LedgerbookDlgUI.h"
#include "merovast/app/AboutDlg.h"
#include "merovast/app/AppVersion.h"
#include "merovast/app/FatalGuard.h"
#include "merovast/app/HelpInvoker.h"
#include "merovast/app/RecentFileList.h"
#include "merovast/doc/MerovastDoc.h"
#include "merovast/favorites/store/EleFavorite.h"
#include "merovast/frame/CommandIds.h"
#include "merovast/launcher/RenewerLauncher.h"
#include "stagehand/startup/apInitAll.h"
#include "platform/folders/AppFolders.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"
#include "plotpad/dialogs/DialogRunner.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QUrl>

#include <ace/Init_ACE.h>
#include <cstdlib>
#include <stdexcept>

namespace merovast {
using namespace cmd;

namespace {

// Set by the constructor and read through GetApp; not owned.
CMerovastApp* theApp = nullptr;

const QString kAppTitle = QStringLiteral("松岚工程量计算软件");
const QString kNewDocumentName = QStringLiteral("工程量计算");
const QString kFileFilter = QStringLiteral("Merovast Files (*.kqd)");
const QString kCaption = QStringLiteral("Merovast");
// Logging gets this long to hand its last lines to the file before the process ends.
constexpr unsigned long kExitPauseMs = 400;

} // namespace

CMerovastApp::CMerovastApp()
    : m_recent(std::make_unique<CRecentFileList>())
    , m_exit([](int code) { std::exit(code); })
{
    theApp = this;
}

CMerovastApp::~CMerovastApp()
{
    // The frame was built with a bare pointer to the document, so it goes first.
    m_frame.reset();
    m_document.reset();
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    vlSingleton& registry = vlSingleton::Singleton();
    // The slot holds a bare pointer to m_version, which is freed with the members after this body.
    registry.Set(vlSingleton::TYPE_PROD_VERSION, nullptr);
    // Null when start-up ended before the look-up was installed; then there is nothing to take
    // back.
    if (m_specLookup)
        VL_RESULT::ISpecLookup::Install(nullptr);
    // Another instance made since then stays registered.
    if (theApp == this)
        theApp = nullptr;
}

CMerovastApp* CMerovastApp::GetApp()
{
    return theApp;
}

void CMerovastApp::Log(const QString& text) const
{
    singleton::LogLine(text);
}

void CMerovastApp::InstallQtTranslation()
{
    // The user's language (the system locale unless the program set another); Qt's catalogue
    // "qt" brings its base catalogue with it.
    const QLocale locale;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt tries the locale's names from specific to general, such as "qt_zh_CN" and then "qt_zh".
    // Qt's built-in texts are English, so a missing catalogue is logged for other languages alone.
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        if (locale.language() != QLocale::English && locale.language() != QLocale::C)
            Log(QStringLiteral("没有Qt的%1翻译: %2").arg(locale.name(), folder));
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    // installTranslator does not take ownership; the member keeps the translator alive while the
    // application uses it.
    m_qtTranslator = std::move(translator);
}

bool CMerovastApp::InitInstance(const QStringList& arguments)
{
    vlSingleton& registry = vlSingleton::Singleton();
    const QString version = GetAppVersionString();
    m_version = std::make_unique<misc::CProdVersion>(version);
    registry.Set(vlSingleton::TYPE_PROD_VERSION, m_version.get());

    ACE::init();
    m_aceStarted = true;
    // The directory must be set before it can supply the log file's name, and the redirect is
    // started before the writer goes into its slot.
    mylog::CLogDirectory& logs = mylog::CLogDirectory::Singleton();
    logs.Init(platform::tempRoot() + QStringLiteral("/Vorlin/Merovast/"));
    mylog::CLogRedirectToFile::Singleton().Init(logs.PathNameByCurrentTime());
    registry.Set(vlSingleton::TYPE_LOG, static_cast<mylog::IWriteLog*>(&mylog::CWriteLogToFile::Singleton()));
    singleton::GetWriteLog()->OutputFormatW(u"开始启动程序,版本：%s", version);

    InstallQtTranslation();
    registry.Set(vlSingleton::TYPE_HELP, static_cast<IHelpInvoker*>(&CHelpInvoker::GetObj()));
    // The favourites manager is made when first needed (its command, the tree's 添加到构件收藏夹):
    // a damaged user store is reported then, not at every start.
    Log(QStringLiteral("初始化Ole成功."));

    m_recent->ReadList();

    // The model's material look-ups, the library's dialogs and the report section of the
    // project file must all be in place before the first project is read or written.
    m_specLookup = std::make_unique<VL_RESULT::CIroncatSpecLookup>();
    VL_RESULT::ISpecLookup::Install(m_specLookup.get());
    VL_MAT::InstallIroncatDialogs();
    VL_RESULT::InstallLedgerbookDialogs();
    // A build that lacks a report table's code cannot print or keep the project's report
    // section: it does not start.
    if (const QStringList missing = CReportCatalogue::MissingTables(); !missing.isEmpty()) {
        const QString message = platform::formatText(u"程序不完整，缺少报表：%s", missing.join(u", "));
        // The returned false is not used here: the message box still has to appear before
        // InitInstance returns.
        RefuseStart(message);
        platform::messageBox(message, kCaption, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    CReportCatalogue::Singleton();

    Log(QStringLiteral("注册应用程序的文档模板."));
    m_document = std::make_unique<CMerovastDoc>();
    // The path the document passes is ignored because PromptFileName reads the same path from the
    // document itself.
    m_document->SetSaveAsPrompt([this](const QString&) { return PromptFileName(true); });
    Log(QStringLiteral("注册应用程序的文档模板成功."));

    Log(QStringLiteral("分析命令行."));
    QString path;
    // The first argument without a leading dash is the project. With "-x a.kqd b.kqd", a.kqd is
    // opened and b.kqd is ignored.
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-'))) {
            path = argument;
            break;
        }
    // m_frame is made inside this call, so nothing above may use it. On failure the reason is
    // already recorded.
    if (!ProcessShellCommand(path))
        return false;

    m_frame->showMaximized();

    Log(QStringLiteral("InitMerovast开始"));
    Log(QStringLiteral("InitMerovast 1"));
    // Paired with Close in ExitInstance.
    F_apInitAll::GetObj().Init();
    Log(QStringLiteral("InitMerovast 2"));
    singleton::CMerovastIni::Singleton().WriteProdVersion(version);
    Log(QStringLiteral("InitMerovast 3"));
    Log(QStringLiteral("InitMerovast 完成."));

    Log(QStringLiteral("启动完成"));
    // False marks the run at start-up; the user's update command passes true.
    CRenewerLauncher::Singleton().Run(false);
    return true;
}

bool CMerovastApp::RefuseStart(const QString& reason)
{
    // The stored reason also makes ExitInstance log an unfinished start and return a failure
    // status, so it must not be empty.
    m_startRefusal = reason;
    Log(platform::formatText(u"启动中止：%s", reason));
    return false;
}

bool CMerovastApp::ProcessShellCommand(const QString& path)
{
    // The frame takes the document's pointer, so the document must already exist.
    m_frame = std::make_unique<CMainFrame>(m_document.get(), this);
    if (!m_frame->LoadFrame())
        return RefuseStart(QStringLiteral("无法创建主窗口"));
    // The refusal runs only when NewDocument fails, and since RefuseStart returns false the whole
    // expression is then false.
    if (path.isEmpty())
        return NewDocument() || RefuseStart(QStringLiteral("无法新建工程"));
    // A file that cannot be opened ends the program; it does not fall back to a new project.
    return OpenDocumentFile(path)
           || RefuseStart(platform::formatText(u"无法打开命令行指定的工程文件：%s", QDir::toNativeSeparators(path)));
}

int CMerovastApp::Run()
{
    try {
        return QApplication::exec();
    } catch (...) {
        // By default this ends the process. The return below is reached when SetFatalExit
        // installed something that returns, or when another report is already open.
        OnFatalException(std::current_exception());
        return 1;
    }
}

int CMerovastApp::ExitInstance()
{
    // Services close before the log does, so that what they report on the way out can still be
    // written.
    F_apInitAll::GetObj().Close();
    // The favourites' end-of-run save, while the log still takes its failure.
    CEleFavorite::Shutdown();
    CEleFavorite::SetFolderChooser(nullptr);
    Log(m_startRefusal.isEmpty() ? QStringLiteral("正常关闭") : QStringLiteral("启动未完成，程序退出"));
    // The writer leaves the registry before its output is redirected, so later users of the slot
    // do not find it.
    vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, nullptr);
    mylog::CLogRedirectToFile::Singleton().Init(QString());
    // ExitInstance can follow a start that got only part of the way. The flag ties fini to a
    // completed init and keeps a second call from repeating it.
    if (m_aceStarted) {
        ACE::fini();
        m_aceStarted = false;
    }
    QThread::msleep(kExitPauseMs);
    return m_startRefusal.isEmpty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

void CMerovastApp::FatalReport(const QString& text)
{
    // The user sees the error first, then where the rescued changes went. The error text itself is
    // logged last.
    const QString message = FatalText(text);
    platform::messageBox(message, kCaption, platform::MB_OK);
    if (m_frame) {
        // The program is already in a failed state, so the save may throw too. Whatever it throws
        // stops here; otherwise the caller would not reach the step that ends the process.
        try {
            // The project file stays as it was: the user has to learn where the changes went.
            const QString saved = m_frame->EmergencySave();
            if (!saved.isEmpty()) {
                Log(platform::formatText(u"紧急保存到 %s", saved));
                platform::messageBox(platform::formatText(u"未保存的修改已另存到：\n%s", QDir::toNativeSeparators(saved)),
                                     kCaption, platform::MB_OK);
            }
        } catch (...) {
            Log(QStringLiteral("紧急保存失败."));
        }
    }
    Log(message);
}

void CMerovastApp::OnFatalException(std::exception_ptr error)
{
    // One report at a time: a second exception during the message boxes or the emergency save
    // would otherwise open another report and save again.
    if (m_inFatal)
        return;
    m_inFatal = true;
    FatalReport(DescribeException(error));
    m_exit(1);
    // Reached when m_exit returns, as a replacement set by a test can; the guard is then ready for
    // the next exception.
    m_inFatal = false;
}

bool CMerovastApp::OnEscapedException(std::exception_ptr error)
{
    // Tested here as well because OnFatalException returns nothing, and the caller has to know
    // whether its exception was dropped.
    if (m_inFatal)
        return false;
    OnFatalException(error);
    return true;
}

// --- the document template ---

void CMerovastApp::UpdateTitle()
{
    if (!m_frame || !m_document)
        return;
    // A project saved as a.kqd gives "a.kqd - " and the program title; one without a path uses the
    // default project name.
    const QString path = m_document->GetPathName();
    const QString name = path.isEmpty() ? kNewDocumentName : QFileInfo(path).fileName();
    m_frame->setWindowTitle(name + QStringLiteral(" - ") + kAppTitle);
}

// True means the caller may discard the project: it was unchanged, it was saved, or the user
// declined to save. False must stop the caller.
bool CMerovastApp::SaveModified()
{
    // An edit still open may be the change to ask about.
    if (m_frame)
        m_frame->EndOpenEdits();
    if (!m_document || !m_document->IsModified())
        return true;
    const QString path = m_document->GetPathName();
    const QString name = path.isEmpty() ? kNewDocumentName : QFileInfo(path).fileName();
    switch (platform::messageBox(platform::formatText(u"是否保存对 %s 的更改？", name), kCaption,
                                 platform::MB_YESNOCANCEL | platform::MB_ICONWARNING, m_frame.get())) {
    case platform::IDYES:
        // A save that fails or is cancelled at the name prompt returns false, so the changes are
        // not thrown away.
        return DoFileSave();
    case platform::IDNO:
        return true;
    // Cancel and any unexpected answer keep the project open.
    default:
        return false;
    }
}

bool CMerovastApp::NewDocument()
{
    if (!SaveModified())
        return false;
    // The document is emptied and started anew before the frame refreshes, so the views are filled
    // from the new project.
    const bool made = m_document->OnNewDocument();
    m_frame->InitialUpdateFrame();
    UpdateTitle();
    return made;
}

bool CMerovastApp::OpenDocumentFile(const QString& path)
{
    if (!SaveModified())
        return false;
    // Made absolute once, so the document and the recent list get the same form of the path.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A file that cannot be read is reported by the document, which keeps the open project as
    // it was. The views stay as they are too: refilling the tree would select its root, and
    // that selection, an undoable step, would clear the redo stack.
    if (!m_document->OnOpenDocument(absolute))
        return false;
    // Past this point the load has succeeded; a failed file neither enters the recent list nor
    // changes the title.
    m_recent->Add(absolute);
    m_recent->WriteList();
    m_frame->InitialUpdateFrame();
    UpdateTitle();
    return true;
}

QString CMerovastApp::AskSaveName(const QString& proposed) const
{
    QFileDialog dialog(m_frame.get(), QStringLiteral("另存为"), proposed, kFileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog would ask about the name as typed; the question belongs to the name saved.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return QString();
    // value(0) gives an empty text when nothing is selected, which PromptFileName treats as
    // cancelled.
    return dialog.selectedFiles().value(0);
}

QString CMerovastApp::PromptFileName(bool save) const
{
    // Opening needs no suffix or overwrite check, so it returns straight from the prompt or
    // dialog.
    if (!save) {
        if (m_prompt)
            return m_prompt(false);
        return QFileDialog::getOpenFileName(m_frame.get(), QStringLiteral("打开"), QString(), kFileFilter);
    }
    QString proposed = m_document->GetPathName();
    // Ends with a free name, an agreed replacement or a cancel; a refusal goes round again.
    for (;;) {
        QString path = m_prompt ? m_prompt(true) : AskSaveName(proposed);
        if (path.isEmpty())
            return QString();
        // "plan" becomes "plan.kqd", while "plan.v2" already has a suffix and stays. This comes
        // before the existence test so that the question names the file really written.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".kqd");
        const QFileInfo chosen(path);
        // exists() follows links and is false for a link whose target is gone. isSymLink catches
        // that case, so replacing the link is asked about too.
        if (!chosen.exists() && !chosen.isSymLink())
            return path;
        if (platform::messageBox(platform::formatText(u"%s 已存在。\n要替换它吗?", QDir::toNativeSeparators(path)),
                                 QStringLiteral("另存为"), platform::MB_YESNO | platform::MB_ICONWARNING, m_frame.get())
            == platform::IDYES)
            return path;
        // As the dialog does after a refusal: back to it, at the name refused.
        proposed = path;
    }
}

void CMerovastApp::AfterSave()
{
    // The path is read back from the document, so this belongs after a successful save.
    m_recent->Add(m_document->GetPathName());
    m_recent->WriteList();
    UpdateTitle();
}

bool CMerovastApp::DoFileSave()
{
    // A value still being typed has to reach the model before it is written.
    if (m_frame)
        m_frame->EndOpenEdits();
    if (!m_document->DoFileSave())
        return false;
    AfterSave();
    return true;
}

bool CMerovastApp::DoSaveAs()
{
    if (m_frame)
        m_frame->EndOpenEdits();
    // An empty path makes the document ask for a name through the prompt set in InitInstance.
    if (!m_document->DoSave(QString()))
        return false;
    AfterSave();
    return true;
}

void CMerovastApp::OnFileOpen()
{
    // The file is chosen first. OpenDocumentFile then asks about unsaved changes, so cancelling
    // the dialog raises no question.
    const QString path = PromptFileName(false);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

void CMerovastApp::OpenDroppedFile(const QString& path)
{
    OpenDocumentFile(path);
}

QStringList CMerovastApp::GetRecentFiles() const
{
    return m_recent->GetFiles();
}

void CMerovastApp::OpenRecentFile(int index)
{
    // A copy, so the path handed to OpenDocumentFile stays valid while Add reorders the stored
    // list.
    const QStringList files = m_recent->GetFiles();
    // The index comes from the caller and may no longer match the list.
    if (index < 0 || index >= files.size())
        return;
    // Only a vanished file loses its entry; one that exists but cannot be read is reported by the
    // document and stays listed.
    if (!QFileInfo::exists(files[index])) {
        platform::messageBox(platform::formatText(u"找不到文件：%s", files[index]), kCaption,
                             platform::MB_OK | platform::MB_ICONWARNING, m_frame.get());
        m_recent->Remove(index);
        m_recent->WriteList();
        return;
    }
    OpenDocumentFile(files[index]);
}

// --- application commands ---

void CMerovastApp::OnAppAbout()
{
    // m_version is null until InitInstance has made it.
    CAboutDlg dialog(m_version ? m_version->GetVersionStr() : QString(), m_frame.get());
    dialog.exec();
}

void CMerovastApp::OnUpgradeNotes()
{
    const QString notes = platform::resolveFileName(CRenewerLauncher::GetUpgradeNotesPath());
    if (!QFileInfo::exists(notes)) {
        platform::messageBox(platform::formatText(u"找不到升级说明：%s", notes), kCaption,
                             platform::MB_OK | platform::MB_ICONWARNING, m_frame.get());
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(notes));
}

// True means the command belongs to the application, not that it succeeded: a cancelled save also
// returns true. False leaves the id to the caller.
bool CMerovastApp::OnAppCommand(int id)
{
    switch (id) {
    case ID_FILE_NEW:
        NewDocument();
        return true;
    case ID_FILE_OPEN:
        OnFileOpen();
        return true;
    case ID_FILE_SAVE:
    case ID_SAVE_KEY:
        DoFileSave();
        return true;
    case ID_FILE_SAVE_AS:
        DoSaveAs();
        return true;
    case ID_APP_EXIT:
        // Closing the window sends its close event, where a quit would bypass it.
        if (m_frame)
            m_frame->close();
        return true;
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    case ID_HELP_FINDER:
    case ID_HELP:
    case ID_CONTEXT_HELP:
        CHelpInvoker::GetObj().ShowHelp();
        return true;
    case ID_UPGRADE_NOTES:
        OnUpgradeNotes();
        return true;
    case ID_CHECK_UPDATE:
        CRenewerLauncher::Singleton().Run(true);
        return true;
    default:
        return false;
    }
}

// Lists the same ids as OnAppCommand; a command added there has to be added here too, or it is
// reported as disabled.
bool CMerovastApp::IsAppCommandEnabled(int id) const
{
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
    case ID_SAVE_KEY:
    case ID_FILE_SAVE_AS:
    case ID_APP_EXIT:
    case ID_APP_ABOUT:
    case ID_HELP_FINDER:
    case ID_HELP:
    case ID_CONTEXT_HELP:
    case ID_UPGRADE_NOTES:
    case ID_CHECK_UPDATE:
        return true;
    default:
        return false;
    }
}

} // namespace merovast
