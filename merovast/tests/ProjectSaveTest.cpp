// The project's saves as the running program makes them: Ctrl+S, Save As, the ten-minute save
// and the emergency save on a full disk, and the Save As name the user types.
#include "MainProgramFixture.h"
#include "ProjectFiles.h"

#include "platform/testsupport/SmallDisk.h"

#include <cerrno>
#include <functional>

namespace {

class ProjectSave : public MainProgram {
protected:
    // A project saved four times at `path`, so that it has three backups.
    void MakeProjectWithBackups(const QString& path)
    {
        ASSERT_NO_FATAL_FAILURE(MakeSavedProject(path));
        for (int save = 0; save < 3; ++save) {
            key(Qt::Key_F3);
            key(Qt::Key_S, Qt::ControlModifier);
            ASSERT_FALSE(doc().IsModified()) << save;
        }
        ASSERT_TRUE(QFileInfo::exists(path + u".bak0"_s));
    }

    static QString ReplaceQuestion(const QString& path) { return path + u" 已存在。\n要替换它吗?"_s; }
};

TEST_F(ProjectSave, EverySaveOnAFullDiskIsToldAndLosesNothing)
{
    testsupport::SmallDisk disk;
    SCOPED_TRACE(disk.how().toStdString());
    const QString path = disk.path() + u"/车间.kqd"_s;
    ASSERT_NO_FATAL_FAILURE(MakeProjectWithBackups(path));
    const QByteArrayList before = projectAndBackups(path);
    const QStringList entries = testsupport::folderFiles(disk.path());
    const QString title = frame()->windowTitle();
    std::optional<testsupport::FailingWrites> noRoom;
    if (!disk.fill())
        noRoom.emplace();
    const QString failure = u"无法保存文件“"_s + path + u"”：磁盘空间不足。"_s;

    const struct {
        const char* how;
        std::function<void()> save;
        QStringList texts;
    } saves[] = {
        {"Ctrl+S", [&] { key(Qt::Key_S, Qt::ControlModifier); }, {failure}},
        {"Save As over the project",
         [&] {
             m_saveAs = path;
             EXPECT_TRUE(frame()->RunCommand(cmd::ID_FILE_SAVE_AS));
         },
         {ReplaceQuestion(path), failure}},
        {"the ten-minute save",
         [&] {
             mainProgramNow += merovast::CAutoSave::kPeriodMs;
             EXPECT_TRUE(frame()->OnAutoSaveTimer());
         },
         {failure}},
    };
    for (const auto& s : saves) {
        key(Qt::Key_F3);
        ASSERT_TRUE(doc().IsModified());
        Answer(platform::IDYES);
        s.save();
        EXPECT_EQ(m_boxes->texts(), s.texts) << s.how;
        EXPECT_EQ(projectAndBackups(path), before) << s.how;
        EXPECT_EQ(testsupport::folderFiles(disk.path()), entries) << s.how;
        EXPECT_TRUE(doc().IsModified()) << s.how;
        EXPECT_EQ(doc().GetPathName(), path) << s.how;
        EXPECT_EQ(frame()->windowTitle(), title) << s.how;
    }

    // The emergency save after a fatal error writes beside the project; with no room it says
    // so after the fatal text and leaves no file.
    Answer(platform::IDOK);
    m_app->OnFatalException(std::make_exception_ptr(std::runtime_error("fault")));
    EXPECT_EQ(m_exitCodes, QList<int>{1});
    const QStringList texts = m_boxes->texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
    const QString emergency = u"无法保存文件“"_s + disk.path() + u"/车间.紧急保存-"_s;
    EXPECT_TRUE(texts[1].startsWith(emergency) && texts[1].endsWith(u".kqd”：磁盘空间不足。"_s)) << texts[1].toStdString();
    EXPECT_EQ(projectAndBackups(path), before);
    EXPECT_EQ(testsupport::folderFiles(disk.path()), entries);
    EXPECT_TRUE(doc().IsModified());
}

// Save As completes a name typed without ".kqd" before it looks for the file, so an existing
// project is never replaced without the question; refusing goes back for another name.
TEST_F(ProjectSave, ANameTypedWithoutItsSuffixIsAskedAboutBeforeAProjectIsReplaced)
{
    const QString victim = m_dir + u"/victim.kqd"_s;
    ASSERT_TRUE(testsupport::writeFile(victim, "the victim's own project"));
    key(Qt::Key_F3);
    QStringList typed;
    m_app->SetFileNamePrompt([&](bool save) {
        EXPECT_TRUE(save);
        return typed.isEmpty() ? QString() : typed.takeFirst();
    });

    typed = QStringList{m_dir + u"/victim"_s};
    Answer(platform::IDNO);
    EXPECT_TRUE(frame()->RunCommand(cmd::ID_FILE_SAVE_AS));
    EXPECT_EQ(m_boxes->texts(), QStringList{ReplaceQuestion(victim)});
    EXPECT_EQ(testsupport::readFile(victim), "the victim's own project");
    EXPECT_TRUE(doc().GetPathName().isEmpty());
    EXPECT_TRUE(doc().IsModified());

    typed = QStringList{m_dir + u"/victim"_s};
    Answer(platform::IDYES);
    EXPECT_TRUE(frame()->RunCommand(cmd::ID_FILE_SAVE_AS));
    EXPECT_EQ(m_boxes->texts(), QStringList{ReplaceQuestion(victim)});
    EXPECT_EQ(doc().GetPathName(), victim);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_NE(testsupport::readFile(victim), "the victim's own project");
    EXPECT_EQ(testsupport::folderFiles(m_dir), QStringList{u"victim.kqd"_s});
}

// The same through the Save As dialog itself: it does not ask about the name as typed, the
// program asks once about the complete name, and a refusal opens the dialog again at it.
TEST_F(ProjectSave, TheSaveAsDialogLeavesTheQuestionToTheCompleteName)
{
    const QString victim = m_dir + u"/victim.kqd"_s;
    ASSERT_TRUE(testsupport::writeFile(victim, "the victim's own project"));
    key(Qt::Key_F3);
    m_app->SetFileNamePrompt({});
    const auto typeVictim = [&](QFileDialog& d) {
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        d.selectFile(m_dir + u"/victim"_s);
        static_cast<QDialog&>(d).done(QDialog::Accepted);
    };

    {
        ProgramDialogs dialogs;
        dialogs.Then<QFileDialog>(typeVictim);
        dialogs.Then<QFileDialog>([&](QFileDialog& d) {
            EXPECT_EQ(d.selectedFiles().value(0), victim);
            static_cast<QDialog&>(d).done(QDialog::Rejected);
        });
        Answer(platform::IDNO);
        EXPECT_TRUE(frame()->RunCommand(cmd::ID_FILE_SAVE_AS));
        EXPECT_TRUE(dialogs.AllAnswered());
        EXPECT_TRUE(dialogs.unexpected.isEmpty()) << dialogs.unexpected.join(u',').toStdString();
        EXPECT_EQ(m_boxes->texts(), QStringList{ReplaceQuestion(victim)});
        EXPECT_EQ(testsupport::readFile(victim), "the victim's own project");
        EXPECT_TRUE(doc().IsModified());
    }
    {
        ProgramDialogs dialogs;
        dialogs.Then<QFileDialog>(typeVictim);
        Answer(platform::IDYES);
        EXPECT_TRUE(frame()->RunCommand(cmd::ID_FILE_SAVE_AS));
        EXPECT_TRUE(dialogs.AllAnswered());
        EXPECT_EQ(m_boxes->texts(), QStringList{ReplaceQuestion(victim)});
        EXPECT_EQ(doc().GetPathName(), victim);
        EXPECT_NE(testsupport::readFile(victim), "the victim's own project");
    }
}

} // namespace
