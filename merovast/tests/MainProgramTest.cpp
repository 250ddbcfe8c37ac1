// The main program driven as a user drives it: the application's start-up, the real main frame
// with its panes, keys and commands, saving, closing and opening again.
#include "MainProgramFixture.h"

#include "ledgerbook/reports/CalcSheets.h"

namespace {

// Chooses the first table of the report chooser's catalogue; its title goes to `title`.
void chooseFirstTable(CDlgSelReport& chooser)
{
    // NoChildren makes the iterator visit only items without children, so group headings are
    // passed over and the first hit is a table. An empty catalogue gives a null item, which stops
    // the helper before anything is selected.
    QTreeWidgetItemIterator table(chooser.Tree(), QTreeWidgetItemIterator::NoChildren);
    ASSERT_NE(*table, nullptr);
    chooser.Tree()->SelectItem(*table);
    // OK has to be enabled by the selection just made. OnOK is called directly, so without this
    // check a chooser that ignored the selection could still appear to work.
    ASSERT_TRUE(chooser.OkButton()->isEnabled());
    chooser.OnOK();
}

// Shaped to be passed as it stands to ProgramDialogs::Then<CDlgSelReport>, for the places where
// the chooser comes up only to be dismissed.
void closeChooser(CDlgSelReport& chooser)
{
    chooser.done(QDialog::Rejected);
}

// The lines of the newest run log.
QStringList newestLogLines()
{
    QString newest;
    QDateTime newestTime;
    for (QDirIterator it(qEnvironmentVariable("XDG_STATE_HOME") + u"/Vorlin/Merovast"_s, {u"*.txt"_s}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        // Files with equal times are possible when two runs follow each other closely. With >= the
        // one the iterator meets last wins, and the first file is taken whatever its time.
        if (newest.isEmpty() || QFileInfo(file).lastModified() >= newestTime) {
            newest = file;
            newestTime = QFileInfo(file).lastModified();
        }
    }
    // The log is written in the ANSI code page, so it is decoded before any Chinese text is
    // compared. Skipping empty parts drops the piece after the final line break, which makes
    // last() the last line written.
    return platform::fromAnsi(testsupport::readFile(newest)).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// One project through a whole life: typed by keys, undone and redone, saved, closed, then opened
// by a second application object. The state captured in `typed` is the yardstick for redo as well
// as for the reopened file.
TEST_F(MainProgram, AProjectTypedSavedClosedAndOpenedAgain)
{
    CMainFrame* main = frame();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), u"工程量计算 - 松岚工程量计算软件"_s);
    EXPECT_EQ(main->GetVersionPaneText(), merovast::GetAppVersionString() + u" 版"_s);
    // SetUp deleted RenewerRunTime, so the fixture's own Start counts as the first of the day. The
    // starter it installed only notes the program's name and launches nothing.
    EXPECT_EQ(m_updaterStarts.size(), 1) << "the first start of the day runs the updater";

    key(Qt::Key_N, Qt::ControlModifier);
    key(Qt::Key_F2);
    key(Qt::Key_F3);
    // Root, folder and component. Each level adds two blanks, so the folder's text begins with two
    // and the component's with four; startsWith is used because an item count such as "*1" may
    // follow the name.
    ASSERT_EQ(treeTexts().size(), 3);
    EXPECT_TRUE(treeTexts()[2].startsWith(u"    新构件"_s)) << treeTexts().join(u'/').toStdString();
    EXPECT_TRUE(treeTexts()[1].startsWith(u"  "_s));
    EXPECT_TRUE(frame()->GetTreeView()->IsComponentSelected());

    const TypedItem items[] = {
        {u"1", u"505", u"2350", u"6", u"2"},  // L50x5, 3.770 kg/m x 6 m x 2 = 45.24 kg
        {u"1", u"606", u"2350", u"3", u"4"},  // L60x6, 5.427 kg/m x 3 m x 4 = 65.12 kg
        {u"1", u"203", u"2350", u"10", u"1"}, // L20x3, 0.889 kg/m x 10 m = 8.89 kg
    };
    // Only the first item needs F5. Enter after an item's count already adds the next empty row,
    // and a further F5 would leave that row behind as an empty item between the typed ones.
    for (const TypedItem& item : items)
        ASSERT_NO_FATAL_FAILURE(typeItem(item, &item == &items[0]));
    EXPECT_TRUE(doc().IsModified());
    // Both lists run row by row without the index column: gridTexts starts at column 1, and
    // modelGridTexts drops each cell whose position is a multiple of the column count. That makes
    // them comparable cell for cell.
    EXPECT_EQ(gridTexts(), modelGridTexts());
    const QString all = gridTexts().join(u'|');
    // The grid shows masses to two decimals: 5.427 x 3 x 4 = 65.124 appears as 65.12. The summary
    // checked next rounds the same masses to 65, 45 and 9, and lists the sections by size although
    // L20x3 was typed last.
    for (const char16_t* mass : {u"45.24", u"65.12", u"8.89"})
        EXPECT_TRUE(all.contains(QString::fromUtf16(mass))) << all.toStdString();
    // The summary pane: the component's mass by section and grade, in whole kilograms.
    EXPECT_EQ(summaryLines(), (QStringList{u"角钢 L20×3|Q235|9"_s, u"角钢 L50×5|Q235|45"_s, u"角钢 L60×6|Q235|65"_s}));

    // The README's picture of the program, when asked for.
    if (const QString shot = qEnvironmentVariable("MEROVAST_SCREENSHOT"); !shot.isEmpty()) {
        frame()->resize(1100, 520);
        // The resize has to be processed before ResizePanes divides the new window size.
        // EnsureVisible then scrolls back to the first row, as the typing ended in the last one.
        settle();
        frame()->ResizePanes();
        grid()->EnsureVisible(1, 1);
        settle();
        EXPECT_TRUE(frame()->grab().save(shot));
    }

    // Undo takes the last count back, redo puts it again; the grid follows the model.
    const QStringList typed = projectState();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(projectState(), typed);
    EXPECT_EQ(gridTexts(), modelGridTexts());
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(projectState(), typed);
    EXPECT_EQ(gridTexts(), modelGridTexts());

    // Ctrl+S on a new project asks for the name, then saves there.
    m_saveAs = m_dir + u"/厂房.kqd"_s;
    // The prompt installed by Start reads m_saveAs at the moment it is asked, so the path must be
    // set before the key is sent.
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_TRUE(QFileInfo::exists(m_saveAs));
    EXPECT_EQ(frame()->windowTitle(), u"厂房.kqd - 松岚工程量计算软件"_s);
    const QStringList tree = treeTexts();

    // Closing a saved project asks nothing.
    EXPECT_TRUE(frame()->close());
    // SetUp's recorder has been in place since before the start, so this also shows that starting,
    // typing and saving raised no message box.
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'/').toStdString();
    // Needed before the second Start, which builds its new application object before the
    // unique_ptr lets go of the old one. Without this, two applications would exist at once.
    Stop();

    ASSERT_NO_FATAL_FAILURE(Start({m_saveAs}));
    EXPECT_EQ(doc().GetPathName(), m_saveAs);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(treeTexts(), tree);
    // projectState takes its cells from the current component, so the reopened project has to have
    // the same component selected as when `typed` was taken.
    ASSERT_NO_FATAL_FAILURE(SelectLastNode());
    EXPECT_EQ(projectState(), typed);
    EXPECT_EQ(gridTexts(), modelGridTexts());
    EXPECT_EQ(m_app->GetRecentFiles().value(0), m_saveAs);
    // m_updaterStarts belongs to the fixture and is not cleared by Stop, so it counts over both
    // runs: still 1 means the second run added nothing.
    EXPECT_EQ(m_updaterStarts.size(), 1) << "a second start on the same day leaves the updater alone";
}

// Checks which commands are offered in different states of the project and selection, then that
// the dialog commands really open their dialogs.
TEST_F(MainProgram, OnlyThePriceSheetStaysDisabled)
{
    // The action's own state is read below, so it is brought up to date first.
    frame()->UpdateCommandUI();
    ASSERT_NE(frame()->GetAction(cmd::ID_PROJECT_PRICES), nullptr);
    EXPECT_FALSE(frame()->GetAction(cmd::ID_PROJECT_PRICES)->isEnabled());
    EXPECT_FALSE(frame()->RunCommand(cmd::ID_PROJECT_PRICES));
    // Gives the project some content, so the price command is seen disabled both for an empty
    // project and for one holding a component.
    key(Qt::Key_F3);
    EXPECT_FALSE(frame()->IsCommandEnabled(cmd::ID_PROJECT_PRICES)) << "whatever the project holds";
    for (int id : {cmd::ID_OUTPUT_EXCEL, cmd::ID_PRINT_ALL, cmd::ID_PREVIEW_ALL, cmd::ID_FILE_PRINT_SETUP, cmd::ID_PRINT_NODE,
                   cmd::ID_PREVIEW_NODE, cmd::ID_FILE_PRINT, cmd::ID_ELEMENT_FAVORITES, cmd::ID_REVERSE_LOOKUP, cmd::ID_OPTIONS})
        EXPECT_TRUE(frame()->IsCommandEnabled(id)) << id;

    // The status bar names a command without its access key, dots and keys.
    EXPECT_EQ(frame()->GetAction(cmd::ID_FILE_OPEN)->statusTip(), u"打开"_s);
    EXPECT_EQ(frame()->GetAction(cmd::ID_APP_ABOUT)->statusTip(), u"关于 Merovast"_s);

    // A new project has nothing to undo or redo; the frame's own commands are there.
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(frame()->IsCommandEnabled(cmd::ID_EDIT_UNDO));
    EXPECT_FALSE(frame()->IsCommandEnabled(cmd::ID_EDIT_REDO));
    for (int id : {cmd::ID_FILE_NEW, cmd::ID_FILE_OPEN, cmd::ID_FILE_SAVE, cmd::ID_NEW_FOLDER, cmd::ID_NEW_ELEMENT, cmd::ID_NEW_RESULT,
                   cmd::ID_INSERT_RESULT, cmd::ID_CHECK_UPDATE, cmd::ID_UPGRADE_NOTES, cmd::ID_APP_ABOUT})
        EXPECT_TRUE(frame()->IsCommandEnabled(id)) << id;
    // With the root selected, the component's parameters are off.
    EXPECT_FALSE(frame()->IsCommandEnabled(cmd::ID_ELEMENT_PARAMS));
    key(Qt::Key_F3);
    EXPECT_TRUE(frame()->IsCommandEnabled(cmd::ID_ELEMENT_PARAMS));
    EXPECT_TRUE(frame()->IsCommandEnabled(cmd::ID_EDIT_UNDO));

    // 检查更新 starts the updater whatever the day.
    ASSERT_EQ(m_updaterStarts.size(), 1);
    // The day's automatic start has already been recorded, so a second entry can only come from
    // the command itself.
    EXPECT_TRUE(frame()->RunCommand(cmd::ID_CHECK_UPDATE));
    EXPECT_EQ(m_updaterStarts.size(), 2);

    // Each opens its dialog; closing it changes nothing.
    doc().SetModifiedFlag(false);
    // The steps stand in the same order as the ids in the loop below. Only the front step is tried
    // against a dialog: one that comes early, late or unasked is rejected and its class name goes
    // to `unexpected`, while its step stays queued and fails AllAnswered.
    ProgramDialogs dialogs;
    dialogs.Then<CDlgOption>([](CDlgOption& d) { d.done(QDialog::Rejected); });
    dialogs.Then<QPageSetupDialog>([](QPageSetupDialog& d) { static_cast<QDialog&>(d).done(QDialog::Rejected); });
    dialogs.Then<CDlgFavorite>([](CDlgFavorite& d) { d.done(QDialog::Rejected); });
    dialogs.Then<CDlgSelReport>(closeChooser);
    for (int id : {cmd::ID_OPTIONS, cmd::ID_FILE_PRINT_SETUP, cmd::ID_ELEMENT_FAVORITES, cmd::ID_PREVIEW_ALL})
        EXPECT_TRUE(frame()->RunCommand(id)) << id;
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(dialogs.unexpected.isEmpty()) << dialogs.unexpected.join(u',').toStdString();
    EXPECT_FALSE(doc().IsModified());
    // The reverse lookup stays open beside the window.
    EXPECT_TRUE(frame()->RunCommand(cmd::ID_REVERSE_LOOKUP));
    // This dialog is not modal, so RunCommand returns while it is open. It is therefore looked up
    // as a child of the frame and closed by hand.
    auto* lookup = frame()->findChild<CDlgSeekFind*>();
    ASSERT_NE(lookup, nullptr);
    EXPECT_TRUE(lookup->isVisible());
    EXPECT_FALSE(lookup->isModal());
    lookup->close();
}

// Sends the close request over the local socket as another process would, once answered with
// Cancel and once with No.
TEST_F(MainProgram, TheUpdatersCloseRequestClosesWithTheSavePrompt)
{
    // A modified project is the precondition: a saved one closes without a question.
    key(Qt::Key_F3);
    ASSERT_TRUE(doc().IsModified());
    // An ASSERT inside the lambda leaves only the lambda, which is why each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE. The lambda just delivers the request; the window reacts when the
    // event loop runs afterwards.
    auto requestClose = [] {
        QLocalSocket socket;
        socket.connectToServer(merovast::CCloseRequestServer::SocketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(kMainWindowCloseRequest);
        ASSERT_TRUE(socket.waitForBytesWritten(2000));
        socket.disconnectFromServer();
    };

    // Cancel keeps the window and the project.
    Answer(platform::IDCANCEL);
    ASSERT_NO_FATAL_FAILURE(requestClose());
    // Runs the event loop long enough for the request to arrive and for the question to be asked
    // and answered by the recorder.
    QTest::qWait(200);
    settle();
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_EQ(m_boxes->texts()[0], u"是否保存对 工程量计算 的更改？"_s);
    EXPECT_TRUE(frame()->isVisible());

    // No: the window closes without saving.
    Answer(platform::IDNO);
    ASSERT_NO_FATAL_FAILURE(requestClose());
    QTest::qWait(200);
    settle();
    // Answer installed a fresh recorder for the second request, so the expected count is 1 again
    // and not 2.
    EXPECT_EQ(m_boxes->texts().size(), 1);
    EXPECT_FALSE(frame()->isVisible());
}

// Time is the fixture's mainProgramNow, advanced by hand, and the timer's handler is called
// directly. No real waiting takes place, and the length of the period comes from CAutoSave itself.
TEST_F(MainProgram, TheTenMinuteSaveSavesAFiledProjectAndRemindsANewOne)
{
    key(Qt::Key_F3);
    frame()->OnAutoSaveTimer();
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << "too early";
    // Exactly one period, not a millisecond more, so the test also fixes that the save is due at
    // the boundary.
    mainProgramNow += merovast::CAutoSave::kPeriodMs;
    EXPECT_TRUE(frame()->OnAutoSaveTimer());
    EXPECT_EQ(m_boxes->texts(), QStringList{u"请及时保存您的工作成果！"_s});
    // The project has no file yet, so the user is only reminded and the changes stay unsaved.
    EXPECT_TRUE(doc().IsModified());

    const QString path = m_dir + u"/auto.kqd"_s;
    m_saveAs = path;
    key(Qt::Key_S, Qt::ControlModifier);
    key(Qt::Key_F3);
    ASSERT_TRUE(doc().IsModified());
    // Taken after the manual save and before the automatic one: it serves as the old content that
    // the file must no longer have and that the backup must hold.
    const QByteArray before = testsupport::readFile(path);
    // The earlier advance was used up by the reminder, so another full period has to pass before
    // the next one is due.
    mainProgramNow += merovast::CAutoSave::kPeriodMs;
    EXPECT_TRUE(frame()->OnAutoSaveTimer());
    EXPECT_FALSE(doc().IsModified());
    EXPECT_NE(testsupport::readFile(path), before);
    // Saved as File/Save saves: the previous file is kept as the newest backup.
    EXPECT_EQ(testsupport::readFile(path + u".bak2"_s), before);
}

// The emergency copy must hold the unsaved edits while the project's own file keeps its last saved
// bytes. Finally the copy is opened to show that it is a complete project.
TEST_F(MainProgram, AFatalErrorSavesBesideTheProjectAndLeavesItsFileAlone)
{
    const QString path = m_dir + u"/车间.kqd"_s;
    ASSERT_NO_FATAL_FAILURE(MakeSavedProject(path));
    const QByteArray saved = testsupport::readFile(path);
    key(Qt::Key_F3);
    ASSERT_TRUE(doc().IsModified());
    const QStringList edited = projectState();

    std::exception_ptr emptySlot;
    // Emptying the slot makes Get throw, which yields a genuine exception of the program with its
    // own text. That text, including the slot number 16, is what the first message box has to
    // show.
    vlSingleton::Singleton().Set(vlSingleton::TYPE_ELE_FAVORITE, nullptr);
    try {
        vlSingleton::Singleton().Get(vlSingleton::TYPE_ELE_FAVORITE);
    } catch (...) {
        emptySlot = std::current_exception();
    }
    Answer(platform::IDOK);
    // The exit callback set by Start only records the code, so control comes back here and the
    // files can be inspected.
    m_app->OnFatalException(emptySlot);
    EXPECT_EQ(m_exitCodes, QList<int>{1});
    EXPECT_EQ(testsupport::readFile(path), saved);

    QStringList emergency;
    for (QDirIterator it(m_dir, {u"车间.紧急保存-*.kqd"_s}, QDir::Files); it.hasNext();)
        emergency << it.next();
    // Guards the emergency[0] uses that follow, and shows that one error leaves one copy.
    ASSERT_EQ(emergency.size(), 1);
    // The fatal text first; then where the changes went.
    EXPECT_EQ(m_boxes->texts(), (QStringList{u"异常: vlSingleton::Get(16)，需要重新启动软件！"_s,
                                             u"未保存的修改已另存到：\n"_s + emergency[0]}));
    Answer(platform::IDNO);
    ASSERT_TRUE(m_app->OpenDocumentFile(emergency[0]));
    // F3 had made the new component current when `edited` was taken. It is the last node, so
    // selecting that node makes the two states comparable.
    ASSERT_NO_FATAL_FAILURE(SelectLastNode());
    EXPECT_EQ(projectState(), edited);
}

// Raises a second exception from inside the message box of the first. The nested call must neither
// show a box nor end the process, and the outer one must still save and exit once.
TEST_F(MainProgram, ASecondErrorUnderTheFatalReportLeavesTheReportToFinish)
{
    const QString path = m_dir + u"/车间.kqd"_s;
    ASSERT_NO_FATAL_FAILURE(MakeSavedProject(path));
    key(Qt::Key_F3);
    ASSERT_TRUE(doc().IsModified());

    // While the fatal message box is open, the enabling timer meets the same fault again.
    m_boxes.reset();
    // The recorder is gone because this test needs a handler that does more than answer: it
    // re-enters the application while the first box is still open.
    QStringList texts;
    // Empty until the nested call has returned. It keeps the later box, which names the emergency
    // copy, from raising the error yet again, and has_value() afterwards proves that the nested
    // call took place.
    std::optional<bool> secondEndsTheProcess;
    QList<int> exitsAtSecond;
    const platform::MessageBoxHandler previous = platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& box) {
        texts << box.text;
        if (!secondEndsTheProcess) {
            secondEndsTheProcess = m_app->OnEscapedException(std::make_exception_ptr(std::runtime_error("again")));
            // Copied inside the handler, because after the outer call m_exitCodes also holds the
            // exit of the first report.
            exitsAtSecond = m_exitCodes;
        }
        return platform::IDOK;
    });
    const bool endsTheProcess = m_app->OnEscapedException(std::make_exception_ptr(std::runtime_error("first")));
    // The handler refers to local variables of this test, so it must be taken out before they go
    // out of scope.
    platform::setMessageBoxHandler(previous);

    EXPECT_TRUE(endsTheProcess);
    ASSERT_TRUE(secondEndsTheProcess.has_value());
    EXPECT_FALSE(*secondEndsTheProcess);
    EXPECT_TRUE(exitsAtSecond.isEmpty());
    // The first report went on to the emergency save and ended the process once.
    EXPECT_EQ(m_exitCodes, QList<int>{1});
    int copies = 0;
    for (QDirIterator it(m_dir, {u"车间.紧急保存-*.kqd"_s}, QDir::Files); it.hasNext(); it.next())
        ++copies;
    EXPECT_EQ(copies, 1);
    // One box for the first error and one for the copy's location. A third would mean that the
    // nested error had reported itself too.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].startsWith(u"未保存的修改已另存到："_s)) << texts[1].toStdString();
}

TEST_F(MainProgram, AFatalErrorSavesNothingForAProjectWithoutAFile)
{
    key(Qt::Key_F3);
    Answer(platform::IDOK);
    // An int is not a std::exception and carries no message, so the report falls back to its text
    // for an unknown type.
    m_app->OnFatalException(std::make_exception_ptr(42));
    EXPECT_EQ(m_boxes->texts(), QStringList{u"异常:未知类型，需要重新启动软件！"_s});
    EXPECT_EQ(m_exitCodes, QList<int>{1});
    // The project has never been saved, so there is no file to put a copy beside, and the test's
    // folder must stay empty.
    EXPECT_TRUE(QDir(m_dir).isEmpty());

    // The run's log ends with the fatal text.
    const QStringList lines = newestLogLines();
    ASSERT_FALSE(lines.isEmpty());
    // The application object is still alive here, as the exit was only recorded. The normal
    // closing line, written when a run ends, therefore cannot follow the fatal text yet.
    EXPECT_TRUE(lines.last().endsWith(u"异常:未知类型，需要重新启动软件！"_s)) << lines.last().toStdString();
}

// Runs the built executable as a separate process, without the MainProgram fixture, and judges it
// by its exit code, its output and its log.
TEST(MainProgramFile, CarriesTheProjectVersionAndLogsItsStartAndEnd)
{
    EXPECT_EQ(platform::readFileVersion(QStringLiteral(MEROVAST_PROGRAM)), QStringLiteral(MEROVAST_PROGRAM_VERSION));

    const QString home = testsupport::makeTempDir(QStringLiteral("program-run"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets its own settings, state, cache and runtime folders, so it neither reads nor
    // changes those of the user or of other tests. Owner-only rights are what the XDG rules demand
    // of the runtime folder.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home + u'/' + QString::fromLatin1(name);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QString::fromLatin1(name), folder);
    }
    const QString ini = home + u"/XDG_CONFIG_HOME/vorlin/merovast.ini"_s;
    QDir().mkpath(QFileInfo(ini).path());
    // The stored version equals the program's, so no start-up prompt appears, and today's date as
    // the updater's last run keeps the updater from starting. Nobody could answer a prompt in the
    // child process.
    ASSERT_TRUE(testsupport::writeFile(ini, "[main]\r\nProdVersion=" MEROVAST_PROGRAM_VERSION "\r\nRenewerRunTime="
                                                + QDate::currentDate().toString(u"yyMMdd"_s).toLatin1() + "\r\n"));
    // Makes the program quit by itself once it has painted; the offscreen platform lets it do so
    // without a display.
    env.insert(u"MEROVAST_QUIT_ON_FIRST_PAINT"_s, u"1"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(MEROVAST_PROGRAM), {});
    // Returns false when the program does not start at all as well as when it has not ended within
    // 60 seconds.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardOutput().contains("first-paint-ns "));

    QStringList logs;
    for (QDirIterator it(home + u"/XDG_STATE_HOME/Vorlin/Merovast"_s, {u"*.txt"_s}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        logs << it.next();
    // The state folder was created for this run alone, so a single start must leave a single log.
    ASSERT_EQ(logs.size(), 1);
    const QString log = platform::fromAnsi(testsupport::readFile(logs[0]));
    const QStringList lines = log.split(u'\n', Qt::SkipEmptyParts);
    // The first and last lines are checked separately, which proves something only if they are two
    // different lines.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.first().endsWith(u"开始启动程序,版本："_s + QStringLiteral(MEROVAST_PROGRAM_VERSION)))
        << lines.first().toStdString();
    EXPECT_TRUE(lines.last().endsWith(u"正常关闭"_s)) << lines.last().toStdString();
    EXPECT_TRUE(log.contains(u"启动完成"_s));
}

TEST_F(MainProgram, NewNodesGoWhereTheSelectionSays)
{
    // F5 with the root folder selected: a component "新构件" in it, current, with one item.
    key(Qt::Key_F5);
    EXPECT_EQ(treeTexts(), (QStringList{u"工程目录"_s, u"  新构件*1"_s}));
    EXPECT_TRUE(frame()->GetTreeView()->IsComponentSelected());
    ASSERT_NE(grid(), nullptr);
    // The heading row and one item row.
    EXPECT_EQ(frame()->GetResultView()->RowCount(), 2);

    // F2 with a component selected: the folder goes beside it.
    ActivateTree();
    key(Qt::Key_F2);
    EXPECT_EQ(treeTexts(), (QStringList{u"工程目录"_s, u"  新构件*1"_s, u"  新构件夹*1"_s}));
    // F5 with that folder selected: a component inside it.
    key(Qt::Key_F5);
    // value(3) yields an empty text if the node is missing, so a failure is reported as a mismatch
    // and not as an index out of range. Four blanks place the component inside the folder.
    EXPECT_EQ(treeTexts().value(3), u"    新构件*1"_s);
    ASSERT_NE(grid(), nullptr);

    // Ctrl+I on the grid's only item inserts before it; F5 appends.
    ASSERT_NO_FATAL_FAILURE(typeInto(1, Col::colCountFormula, u"7"_s));
    grid()->SelectCell(1, Col::colName);
    key(Qt::Key_I, Qt::ControlModifier);
    key(Qt::Key_F5);
    // Expected order: the row inserted by Ctrl+I, the row with 7, the empty row that Enter added
    // after the 7, and the row appended by F5. Rows without an item or without an index are not
    // counted.
    QStringList counts;
    for (int row = 1; row < grid()->GetRowCount(); ++row)
        if (grid()->ItemRowFrmGridRow(row) >= 0 && !grid()->GetItemText(row, 0).isEmpty())
            counts << grid()->GetItemText(row, Col::colCountFormula);
    EXPECT_EQ(counts, (QStringList{QString(), u"7"_s, QString(), QString()}));
    EXPECT_EQ(gridTexts(), modelGridTexts());
}

TEST_F(MainProgram, EditingAComponentsParametersLeavesTheProjectToBeSaved)
{
    ASSERT_NO_FATAL_FAILURE(MakeSavedProject(m_dir + u"/参数.kqd"_s));
    ASSERT_TRUE(frame()->GetTreeView()->IsComponentSelected());
    ASSERT_TRUE(frame()->IsCommandEnabled(cmd::ID_ELEMENT_PARAMS));
    ProgramDialogs dialogs;
    // A QDialog step accepts a dialog of whatever class, so the test does not depend on which
    // parameter dialog the component brings up.
    dialogs.Then<QDialog>([](QDialog& d) { d.done(QDialog::Rejected); });
    EXPECT_TRUE(frame()->RunCommand(cmd::ID_ELEMENT_PARAMS));
    EXPECT_TRUE(dialogs.AllAnswered()) << "the parameter list came up";
    // Whether the dialog changed anything or not, closing now asks before the changes go.
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(MainProgram, AProjectDroppedOnTheWindowOpensAsFileOpenOpensIt)
{
    const QString path = m_dir + u"/拖放.kqd"_s;
    ASSERT_NO_FATAL_FAILURE(MakeSavedProject(path));
    const QStringList saved = treeTexts();
    // Starts from an empty project, so that the path and tree seen after the drop can only come
    // from the dropped file.
    key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(treeTexts().size(), 1);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Both events only point to the mime data, which must therefore outlive them. The enter event
    // goes first because a real drop follows only on an accepted enter.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame(), &drop);
    settle();
    EXPECT_EQ(doc().GetPathName(), path);
    EXPECT_EQ(treeTexts(), saved);
}

TEST_F(MainProgram, AProjectOnTheCommandLineThatCannotBeReadEndsTheStart)
{
    // Ends the fixture's own run, as this test needs a start of its own.
    Stop();
    const QString damaged = m_dir + u"/坏.kqd"_s;
    ASSERT_TRUE(testsupport::writeFile(damaged, "not a project"));
    Answer(platform::IDOK);
    // Start is not used because it asserts that InitInstance succeeds, while here it has to
    // refuse.
    m_app = std::make_unique<CMerovastApp>();
    EXPECT_FALSE(m_app->InitInstance({damaged}));
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].startsWith(u"无法打开文件"_s)) << m_boxes->texts()[0].toStdString();
    // Refusing the file must not alter it.
    EXPECT_EQ(testsupport::readFile(damaged), QByteArray("not a project"));
}

TEST_F(MainProgram, ARefusedStartEndsWithAnErrorStatusAndItsReasonInTheLog)
{
    // The fixture's start was a full one: its end is a normal quit.
    EXPECT_EQ(m_app->ExitInstance(), 0);
    // The object is dropped directly, because Stop would call ExitInstance a second time.
    m_app.reset();
    EXPECT_TRUE(newestLogLines().value(newestLogLines().size() - 1).endsWith(u"正常关闭"_s));

    const QString damaged = m_dir + u"/坏.kqd"_s;
    ASSERT_TRUE(testsupport::writeFile(damaged, "not a project"));
    const QString missing = m_dir + u"/没有.kqd"_s;
    // Each case gives the arguments and the reason the log must name; the last one starts without
    // arguments and fails for lack of a report table instead.
    const struct {
        const char* what;
        QStringList arguments;
        QString reason;
        bool leaveOutATable;
    } cases[] = {
        {"damaged project", {damaged}, u"无法打开命令行指定的工程文件："_s + damaged, false},
        {"missing project", {missing}, u"无法打开命令行指定的工程文件："_s + missing, false},
        {"report table left out", {}, u"程序不完整，缺少报表：CElementTbl"_s, true},
    };
    for (const auto& c : cases) {
        // Puts table 4 back at the end of each pass, however it ends. The catalogue is shared by
        // the whole process, so later passes and tests would otherwise find it incomplete.
        struct Restore {
            ~Restore() { CReportCatalogue::RegisterTable(4, [] () -> IStatObj& { return CElementTbl::Singleton(); }); }
        } restore;
        if (c.leaveOutATable)
            CReportCatalogue::RegisterTable(4, nullptr);
        Answer(platform::IDOK);
        m_app = std::make_unique<CMerovastApp>();
        EXPECT_FALSE(m_app->InitInstance(c.arguments)) << c.what;
        // ExitInstance is called after a refused start too; it supplies the process's exit status,
        // 1 here against 0 after a full run.
        EXPECT_EQ(m_app->ExitInstance(), 1) << c.what;
        m_app.reset();
        // Read after the object is gone, so that whatever the end of the run writes is included.
        const QStringList lines = newestLogLines();
        EXPECT_TRUE(lines.filter(u"启动中止："_s + c.reason).size() == 1) << c.what;
        EXPECT_FALSE(lines.value(lines.size() - 1).endsWith(u"正常关闭"_s)) << c.what;
    }
}

// Opens a damaged file while the current project has unsaved changes and a pending redo, then
// compares everything the user could notice with the values taken beforehand.
TEST_F(MainProgram, AFailedOpenLeavesTheWindowTheProjectAndItsUndoAndRedoAsTheyWere)
{
    const QString path = m_dir + u"/在用.kqd"_s;
    ASSERT_NO_FATAL_FAILURE(MakeSavedProject(path));
    ASSERT_NO_FATAL_FAILURE(typeInto(1, Col::colCountFormula, u"7"_s));
    const QStringList edited = projectState();
    key(Qt::Key_Z, Qt::ControlModifier);
    const QStringList undone = projectState();
    ASSERT_NE(undone, edited);
    // Precondition for the end of the test: a redo must be waiting, so that its loss through the
    // failed open would show.
    ASSERT_TRUE(frame()->IsCommandEnabled(cmd::ID_EDIT_REDO));
    const QStringList tree = treeTexts();
    const std::uint32_t selected = frame()->GetTreeView()->SelectedId();
    const QString title = frame()->windowTitle();

    const QString damaged = m_dir + u"/坏.kqd"_s;
    // Half of a real project still begins like one, unlike the plain text used in the other tests,
    // so the failure can come after reading has begun.
    QByteArray bytes = testsupport::readFile(path);
    ASSERT_TRUE(testsupport::writeFile(damaged, bytes.left(bytes.size() / 2)));
    // File/Open: the changes are not to be saved; the file is reported.
    m_saveAs = damaged;
    Answer(platform::IDNO);
    // The fixture's file prompt ignores its argument and returns m_saveAs for opening as well as
    // saving. The command reports true because it ran, even though the file could not be opened.
    EXPECT_TRUE(frame()->RunCommand(cmd::ID_FILE_OPEN));
    settle();
    EXPECT_EQ(m_boxes->texts(), (QStringList{u"是否保存对 在用.kqd 的更改？"_s,
                                             u"无法打开文件“"_s + damaged + u"”。\n文件已损坏或格式无法识别。"_s}));
    EXPECT_EQ(projectState(), undone);
    EXPECT_EQ(treeTexts(), tree);
    EXPECT_EQ(frame()->GetTreeView()->SelectedId(), selected);
    EXPECT_EQ(frame()->windowTitle(), title);
    EXPECT_EQ(doc().GetPathName(), path);
    // Answering No declined the saving of the changes. As no other project took this one's place,
    // they are still there and still unsaved.
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(m_app->GetRecentFiles().value(0), path);

    // Both directions are tried, because equal contents alone would not show that the undo and
    // redo steps survived.
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(projectState(), edited);
    EXPECT_EQ(gridTexts(), modelGridTexts());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(projectState(), undone);
}

TEST_F(MainProgram, AReportTableLeftOutOfTheBuildStopsTheStart)
{
    Stop();
    // Restores the shared catalogue when the test body ends, which is before TearDown ends the
    // run.
    struct Restore {
        ~Restore() { CReportCatalogue::RegisterTable(4, [] () -> IStatObj& { return CElementTbl::Singleton(); }); }
    } restore;
    CReportCatalogue::RegisterTable(4, nullptr);
    Answer(platform::IDOK);
    m_app = std::make_unique<CMerovastApp>();
    EXPECT_FALSE(m_app->InitInstance({}));
    EXPECT_EQ(m_boxes->texts(), QStringList{u"程序不完整，缺少报表：CElementTbl"_s});
    // The check comes before the window is made, so a refused start leaves no frame, and the
    // fixture's frame() helpers cannot be used here.
    EXPECT_EQ(m_app->GetMainFrame(), nullptr);
    const QStringList lines = newestLogLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith(u"程序不完整，缺少报表：CElementTbl"_s)) << lines.last().toStdString();
}

TEST_F(MainProgram, StartUpFillsTheProgramsRegistrySlots)
{
    vlSingleton& registry = vlSingleton::Singleton();
    EXPECT_EQ(registry.Get(vlSingleton::TYPE_DOC), m_app->GetDocument());
    // The casts name the interface the registry is expected to hand out. The address of a base
    // part can differ from that of the whole object, so the comparison is made on the interface.
    EXPECT_EQ(registry.Get(vlSingleton::TYPE_CMD4UI), static_cast<ICmd4UI*>(&CControlMV::Singleton()));
    EXPECT_EQ(singleton::GetWriteLog(), static_cast<mylog::IWriteLog*>(&mylog::CWriteLogToFile::Singleton()));
    EXPECT_EQ(singleton::GetProdVersionObj(), m_app->GetVersion());
    EXPECT_EQ(singleton::GetProdVersionObj()->GetVersionStr(), merovast::GetAppVersionString());
    EXPECT_EQ(registry.Get(vlSingleton::TYPE_HELP), static_cast<IHelpInvoker*>(&merovast::CHelpInvoker::GetObj()));
    // The new version is stored only after the start-up prompt has compared it.
    EXPECT_EQ(singleton::CMerovastIni::Singleton().GetProdVersion(), merovast::GetAppVersionString());
    EXPECT_EQ(frame()->objectName(), QString::fromUtf16(kMainWindowClass));
    // The favourites manager comes with its first use, and fills its slot then.
    EXPECT_THROW(registry.Get(vlSingleton::TYPE_ELE_FAVORITE), std::overflow_error);
    // Singleton() is what creates and registers the manager, so the empty slot had to be checked
    // before this call.
    IEleFavorite* manager = &CEleFavorite::Singleton();
    EXPECT_EQ(registry.Get(vlSingleton::TYPE_ELE_FAVORITE), manager);

    // The end of the run closes the favourites: the slot is emptied, the tab shown last kept.
    CEleFavorite::Singleton().SetTabIndex(CEleFavorite::userStore);
    // The end of the run writes the tab index and empties the slot, so both are checked only after
    // it.
    Stop();
    EXPECT_THROW(registry.Get(vlSingleton::TYPE_ELE_FAVORITE), std::overflow_error);
    EXPECT_EQ(singleton::CMerovastIni::Singleton().GetPrivateProfileIntW(u"EleFavorite"_s, u"TabIndex"_s, 0),
              unsigned(CEleFavorite::userStore));
}

TEST(AppVersion, TheVersionSectionsTextBecomesFourNumbers)
{
    const struct {
        const char* text;
        const char* version;
    } cases[] = {
        {"6.0.11.0", "6.0.11.0"}, {"06.0.11.00", "6.0.11.0"}, {"65535.1.2.3", "65535.1.2.3"},
        {"", "0.0.0.0"},          {"1.2.3", "0.0.0.0"},       {"1.2.3.4.5", "0.0.0.0"},
        {"1.2.x.4", "0.0.0.0"},   {"65536.0.0.0", "0.0.0.0"}, {"-1.0.0.0", "0.0.0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(merovast::NormaliseVersion(QString::fromLatin1(c.text)), QString::fromLatin1(c.version)) << c.text;
}

TEST_F(MainProgram, TheFileMenuListsRecentProjectsAndForgetsOnesThatAreGone)
{
    // The menu brings its recent entries up to date when it is about to show, so the signal is
    // emitted without opening it. Entries are recognised by their "&1 " style text or by the
    // placeholder, and are fetched anew after each change.
    auto recentEntries = [this] {
        QMenu* file = frame()->GetFileMenu();
        Q_EMIT file->aboutToShow();
        QList<QAction*> entries;
        for (QAction* action : file->actions())
            if (action->text().startsWith(u'&') || action->text() == u"最近的文件"_s)
                entries << action;
        return entries;
    };
    QList<QAction*> entries = recentEntries();
    // SetUp cleared the stored list, so only the disabled placeholder is there.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->text(), u"最近的文件"_s);
    EXPECT_FALSE(entries[0]->isEnabled());

    const QString first = m_dir + u"/一.kqd"_s;
    const QString second = m_dir + u"/二.kqd"_s;
    ASSERT_NO_FATAL_FAILURE(MakeSavedProject(first));
    const QStringList firstTree = treeTexts();
    key(Qt::Key_N, Qt::ControlModifier);
    key(Qt::Key_F3);
    m_saveAs = second;
    key(Qt::Key_S, Qt::ControlModifier);
    entries = recentEntries();
    ASSERT_EQ(entries.size(), 2);
    // The project saved last stands first.
    EXPECT_EQ(entries[0]->text(), u"&1 "_s + second);
    EXPECT_EQ(entries[1]->text(), u"&2 "_s + first);

    entries[1]->trigger();
    settle();
    EXPECT_EQ(doc().GetPathName(), first);
    EXPECT_EQ(treeTexts(), firstTree);

    ASSERT_TRUE(QFile::remove(second));
    Answer(platform::IDOK);
    // Opening the first project moved it to the top, so entries[1] is now the one whose file has
    // just been removed.
    entries = recentEntries();
    ASSERT_EQ(entries.size(), 2);
    entries[1]->trigger();
    settle();
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].contains(second));
    EXPECT_EQ(doc().GetPathName(), first);
    // The failed choice removes the entry and leaves the open project in place.
    EXPECT_EQ(m_app->GetRecentFiles(), QStringList{first});
}

TEST_F(MainProgram, AComponentFiledAsAFavouriteIsInsertedBackWithItsRows)
{
    ASSERT_NO_FATAL_FAILURE(MakeSavedProject(m_dir + u"/收藏.kqd"_s));
    ASSERT_TRUE(frame()->GetTreeView()->IsComponentSelected());
    QStringList filedRows;
    doc().GetModel()->GetAllResult(filedRows);
    // Guards the comparison at the end: two empty lists would be equal without anything having
    // been inserted.
    ASSERT_FALSE(filedRows.isEmpty());
    const QStringList before = treeTexts();
    ASSERT_EQ(before.size(), 3);

    // 添加到构件收藏夹 from the tree: filed under the user store's top folder.
    ActivateTree();
    EXPECT_TRUE(frame()->IsCommandEnabled(cmd::ID_ADD_TO_FAVORITES));
    ASSERT_NO_FATAL_FAILURE(fileAsFavourite());
    EXPECT_EQ(treeTexts(), before);

    // 构件收藏夹: a double-click on it in the user tab puts a copy beside the selected component.
    ProgramDialogs dialogs;
    // The helper looks for exactly one item of the default component name. That holds because
    // SetUp removed the user store left by earlier tests.
    dialogs.Then<CDlgFavorite>(takeFiledFavourite);
    EXPECT_TRUE(frame()->RunCommand(cmd::ID_ELEMENT_FAVORITES));
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(dialogs.unexpected.isEmpty()) << dialogs.unexpected.join(u',').toStdString();
    EXPECT_TRUE(doc().IsModified());
    const QStringList after = treeTexts();
    ASSERT_EQ(after.size(), 4) << after.join(u'/').toStdString();
    // Equal texts include the indentation, so the copy sits at the same level as the original.
    EXPECT_EQ(after[3], after[2]) << "the same name in the same folder";
    // The copy is the last node. Its rows can be read only once it is current; until then the
    // model returns those of the component selected before.
    ASSERT_NO_FATAL_FAILURE(SelectLastNode());
    QStringList insertedRows;
    doc().GetModel()->GetAllResult(insertedRows);
    EXPECT_EQ(insertedRows, filedRows);

    // Taking a favourite saved the user store; the end of the run leaves it readable.
    const QString store = CEleFavorite::Singleton().UserFilePath();
    Stop();
    // A fresh store object reads the file itself, so nothing the manager held in memory can hide a
    // bad write. The path was fetched before Stop closed the manager.
    CEleFavStore reread;
    QString error;
    EXPECT_EQ(reread.Load(store, &error), CEleFavStore::LoadResult::loaded) << error.toStdString();
}

// Compares the table the program holds with what arrives in the workbook and then in two PDF
// prints, all with one queue of dialog answers.
TEST_F(MainProgram, TheChosenTableGoesToAWorkbookAndToAPdfPrinter)
{
    ASSERT_NO_FATAL_FAILURE(MakeSavedProject(m_dir + u"/报表.kqd"_s));
    const QString workbook = m_dir + u"/输出.xlsx"_s;
    ProgramDialogs dialogs;
    dialogs.Then<CDlgSelReport>(chooseFirstTable);
    dialogs.Then<QFileDialog>([&](QFileDialog& d) {
        d.selectFile(workbook);
        // QFileDialog's own done is protected, so it is called through the QDialog base, where it
        // is public and virtual. It also passes by the checks accept() would make on the file
        // name.
        static_cast<QDialog&>(d).done(QDialog::Accepted);
    });
    dialogs.Then<CDlgSelReport>(closeChooser);
    Answer(platform::IDOK);
    EXPECT_TRUE(frame()->RunCommand(cmd::ID_OUTPUT_EXCEL));
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(dialogs.unexpected.isEmpty()) << dialogs.unexpected.join(u',').toStdString();
    EXPECT_EQ(m_boxes->texts(), QStringList{u"输出完成！"_s});
    // The table chosen last stays available after the command, and its cells are the reference for
    // the workbook and the PDF alike.
    report::IPrintTblContent* table = merovast::CReportPrintJob::Content();
    ASSERT_NE(table, nullptr);
    const favreport::TableCells expected = favreport::tableCells(*table);
    ASSERT_FALSE(expected.rows.isEmpty());
    platform::Workbook book;
    QString error;
    ASSERT_TRUE(book.load(workbook, &error)) << error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1);
    const favreport::TableCells written = favreport::workbookCells(book.sheets[0]);
    EXPECT_EQ(written.heads, expected.heads);
    EXPECT_EQ(written.rows, expected.rows);
    EXPECT_FALSE(doc().IsModified()) << "output leaves the project as it was";

    // 打印 to the file printer the report commands keep.
    const QString pdf = m_dir + u"/报表.pdf"_s;
    // Taken by reference: the settings must reach the very printer the print commands use, not a
    // copy.
    QPrinter& printer = frame()->GetReportOutput().GetPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The print dialog takes the printer as it is; the job's end brings the chooser back.
    auto printed = [&](int command, const std::function<void(CDlgSelReport&)>& chooserAfter) {
        dialogs.Then<QPrintDialog>([](QPrintDialog& d) { static_cast<QDialog&>(d).done(QDialog::Accepted); });
        dialogs.Then<CDlgSelReport>(chooserAfter);
        EXPECT_TRUE(frame()->RunCommand(command));
        settle();
        EXPECT_TRUE(dialogs.AllAnswered());
        EXPECT_TRUE(dialogs.unexpected.isEmpty()) << dialogs.unexpected.join(u',').toStdString();
        // The final "-" sends the text to standard output, and -layout keeps the cells of a row
        // together on a line.
        const std::optional<QByteArray> text = favreport::runTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        return text ? QString::fromUtf8(*text) : QString();
    };
    // Queued before the lambda adds its own steps, so the order is choosing the table, the print
    // dialog, then the chooser again.
    dialogs.Then<CDlgSelReport>(chooseFirstTable);
    const QString first = printed(cmd::ID_PRINT_ALL, [](CDlgSelReport& d) {
        EXPECT_EQ(d.OkButton()->text(), u"开始打印"_s);
        closeChooser(d);
    });
    ASSERT_FALSE(first.isEmpty()) << "no PDF written";
    EXPECT_TRUE(first.contains(table->GetTitle())) << first.toStdString();
    EXPECT_TRUE(first.contains(expected.heads.value(1))) << first.toStdString();

    // The tool bar's print button in the result view prints the last chosen table again,
    // and the chooser comes back.
    ASSERT_TRUE(QFile::remove(pdf));
    // The earlier PDF was deleted, so text found now must come from this second job.
    frame()->ActivateResultView();
    settle();
    // No choosing step is queued this time: a chooser appearing before the print dialog would be
    // noted as unexpected.
    EXPECT_TRUE(printed(cmd::ID_FILE_PRINT, closeChooser).contains(table->GetTitle()));
}
