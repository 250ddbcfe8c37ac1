#include "formwell/model/vlSingleton.h"
#include "ProjectFiles.h"
#include "formwell/tests/FormwellTestSupport.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "ledgerbook/model/tree/EleAndRstBase.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "merovast/doc/MerovastDoc.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/file/FileReplacer.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kConvertPrompt = u"这是旧版本创建的文件，软件将转化为新格式。\n"
                               u"一旦转化后，该文件将不能在创建该文件的旧版本中打开，您确认转化吗？"_s;

// MFC's Unicode text form: 0xFF, 0xFFFE, a one-byte length, UTF-16LE.
QByteArray unicodeHead(const QString& name)
{
    QByteArray bytes("\xFF\xFE\xFF", 3);
    bytes += static_cast<char>(name.size());
    bytes += QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    return bytes;
}

// What a failed open tells the user about `file`.
QString damagedFileText(const QString& file)
{
    return u"无法打开文件“"_s + QDir::toNativeSeparators(file) + u"”。\n文件已损坏或格式无法识别。"_s;
}

// The ANSI form: a one-byte length, then the bytes.
QByteArray ansiHead(const QString& name)
{
    return static_cast<char>(name.size()) + name.toLatin1();
}

class ProjectDocument : public ::testing::Test {
protected:
    ProjectDocument() : dir(testsupport::makeTempDir(u"doc"_s)) {}

    QString path(const QString& name) const { return dir + u'/' + name; }

    QStringList treeTexts()
    {
        std::vector<misc::TreeNode> nodes;
        doc.GetTreeNodes(1, 0, nodes);
        QStringList texts;
        for (const misc::TreeNode& node : nodes)
            texts << node.text;
        return texts;
    }

    // A new project holding components of these names.
    void makeProject(const QStringList& names)
    {
        ASSERT_TRUE(doc.OnNewDocument());
        for (const QString& name : names)
            doc.GetModel()->NewElement(name);
    }

    // The project as undo and redo see it: the tree with its ids, and the body it writes.
    QStringList projectState()
    {
        std::vector<misc::TreeNode> nodes;
        doc.GetTreeNodes(1, 0, nodes);
        QStringList state;
        for (const misc::TreeNode& node : nodes)
            state << u"%1/%2 %3"_s.arg(node.id).arg(node.parentId).arg(node.text);
        return state << QString::fromLatin1(body().toHex());
    }

    // Beyond the project: the nodes the model owns (those only undo and redo hold included)
    // and the id the next node takes.
    static QString nodeStore()
    {
        return u"%1 nodes, next id %2"_s.arg(ELEMENT::CNodeIdRegistry::Singleton().Count())
            .arg(ELEMENT::CNodeIdGen::Peek());
    }

    // What the model writes as the project body.
    QByteArray body()
    {
        platform::CMemFile file;
        platform::CArchive ar(&file, platform::CArchive::store);
        doc.GetModel()->Serialize(ar, false);
        ar.Close();
        return file.GetData();
    }

    // A project at `file` saved four times: the file and its three backups, each different.
    void makeProjectWithBackups(const QString& file)
    {
        makeProject({u"柱"_s});
        ASSERT_TRUE(doc.DoSave(file));
        for (const QString& name : {u"梁"_s, u"檩条"_s, u"支撑"_s}) {
            doc.GetModel()->NewElement(name);
            ASSERT_TRUE(doc.DoFileSave());
        }
        ASSERT_NE(testsupport::readFile(file + u".bak0"_s), testsupport::readFile(file + u".bak1"_s));
    }

    QString dir;
    CMerovastDoc doc;
};

TEST_F(ProjectDocument, StandsInRegistrySlotZeroWithTheCurrentFormat)
{
    EXPECT_EQ(vlSingleton::Singleton().Get(vlSingleton::TYPE_DOC), static_cast<void*>(&doc));
    EXPECT_EQ(doc.GetFormatName(), u"CLedgerbookFormatVer2"_s);
    EXPECT_EQ(doc.GetTitle(), u"无标题"_s);
}

TEST_F(ProjectDocument, SavesTheFormatNameBeforeTheBodyAndReadsItBack)
{
    makeProject({u"柱"_s, u"梁"_s});
    const QStringList saved = treeTexts();
    ASSERT_EQ(saved.size(), 3);
    doc.SetModifiedFlag();
    const QString file = path(u"a.kqd"_s);
    ASSERT_TRUE(doc.DoSave(file));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), file);
    EXPECT_EQ(doc.GetTitle(), u"a.kqd"_s);
    EXPECT_EQ(testsupport::readFile(file), unicodeHead(u"CLedgerbookFormatVer2"_s) + body());

    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_NE(treeTexts(), saved);
    ASSERT_TRUE(doc.OnOpenDocument(file));
    EXPECT_EQ(treeTexts(), saved);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), file);
}

TEST_F(ProjectDocument, OpensTheFormatNameInEitherTextFormWithoutAsking)
{
    makeProject({u"檩条"_s});
    const QStringList expected = treeTexts();
    const QByteArray projectBody = body();
    const QString unicode = path(u"unicode.kqd"_s);
    const QString ansi = path(u"ansi.kqd"_s);
    ASSERT_TRUE(testsupport::writeFile(unicode, unicodeHead(u"CLedgerbookFormatVer2"_s) + projectBody));
    ASSERT_TRUE(testsupport::writeFile(ansi, ansiHead(u"CLedgerbookFormatVer2"_s) + projectBody));
    for (const QString& file : {unicode, ansi}) {
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(doc.OnOpenDocument(file)) << file.toStdString();
        EXPECT_EQ(treeTexts(), expected);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(ProjectDocument, AnOlderFormatIsConvertedOnlyWhenTheUserAgrees)
{
    makeProject({u"旧柱"_s});
    const QStringList older = treeTexts();
    const QString file = path(u"old.kqd"_s);
    ASSERT_TRUE(testsupport::writeFile(file, unicodeHead(u"CLedgerbookFormatVer1"_s) + body()));

    {
        testsupport::MessageBoxRecorder agree(platform::IDOK);
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(doc.OnOpenDocument(file));
        EXPECT_EQ(agree.texts(), QStringList{kConvertPrompt});
        EXPECT_EQ(treeTexts(), older);
        EXPECT_TRUE(doc.IsModified());
    }

    // Refused: the project that was open stays open, unchanged and under its own path.
    makeProject({u"新柱"_s});
    const QString current = path(u"current.kqd"_s);
    ASSERT_TRUE(doc.DoSave(current));
    const QStringList before = treeTexts();
    testsupport::MessageBoxRecorder refuse(platform::IDCANCEL);
    EXPECT_FALSE(doc.OnOpenDocument(file));
    EXPECT_EQ(refuse.texts(), QStringList{kConvertPrompt});
    EXPECT_EQ(treeTexts(), before);
    EXPECT_EQ(doc.GetPathName(), current);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProjectDocument, ADamagedFileIsReportedAndTheOpenProjectKept)
{
    makeProject({u"柱"_s});
    const QByteArray head = unicodeHead(u"CLedgerbookFormatVer2"_s);
    const QByteArray projectBody = body();
    makeProject({u"支撑"_s, u"节点板"_s});
    doc.SetModifiedFlag();
    const QStringList before = treeTexts();

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"body cut short", head + projectBody.left(projectBody.size() / 2)},
        {"head only", head},
        {"head cut short", head.left(5)},
        {"empty file", QByteArray()},
    };
    formwelltest::RecordingLog log;
    vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, static_cast<mylog::IWriteLog*>(&log));
    struct RemoveLog {
        ~RemoveLog() { vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, nullptr); }
    } removeLog;
    const QString file = path(u"damaged.kqd"_s);
    const QString logged = u"打开文件 "_s + QDir::toNativeSeparators(file) + u" 失败: "_s;
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::writeFile(file, c.bytes));
        testsupport::MessageBoxRecorder boxes;
        log.lines.clear();
        EXPECT_FALSE(doc.OnOpenDocument(file)) << c.name;
        // The box says it in Chinese; the reader's English account is in the log only.
        EXPECT_EQ(boxes.texts(), QStringList{damagedFileText(file)}) << c.name;
        ASSERT_EQ(log.lines.size(), 1) << c.name;
        EXPECT_TRUE(log.lines[0].startsWith(logged) && log.lines[0].size() > logged.size())
            << c.name << ": " << log.lines[0].toStdString();
        EXPECT_EQ(treeTexts(), before) << c.name;
        EXPECT_TRUE(doc.GetPathName().isEmpty()) << c.name;
        EXPECT_TRUE(doc.IsModified()) << c.name;
    }

    testsupport::MessageBoxRecorder boxes;
    EXPECT_FALSE(doc.OnOpenDocument(path(u"missing.kqd"_s)));
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(treeTexts(), before);
}

TEST_F(ProjectDocument, AFailedOpenLeavesUndoAndRedoAsTheyWere)
{
    // No windows here to show what undo and redo change.
    doc.GetModel()->SetChangeNotify(nullptr);
    ASSERT_TRUE(doc.OnNewDocument());
    QList<QStringList> steps{projectState()};
    for (const QString& name : {u"柱"_s, u"梁"_s, u"檩条"_s}) {
        doc.GetModel()->NewElement(name);
        steps << projectState();
    }
    const QString current = path(u"current.kqd"_s);
    ASSERT_TRUE(doc.DoSave(current));
    doc.GetModel()->Undo();
    ASSERT_EQ(projectState(), steps[2]);
    doc.SetModifiedFlag();
    const QString store = nodeStore();

    // Bodies cut short fail at different depths; one of an older format fails after the user
    // agreed to convert it.
    const QByteArray saved = testsupport::readFile(current);
    const qsizetype head = unicodeHead(doc.GetFormatName()).size();
    const QByteArray olderHead = unicodeHead(u"CLedgerbookFormatVer1"_s);
    const QString damaged = path(u"damaged.kqd"_s);
    for (const QByteArray& bytes : {saved.left(head + 3), saved.left(saved.size() / 2), saved.left(saved.size() - 3),
                                    olderHead + saved.mid(head, saved.size() / 2)}) {
        ASSERT_TRUE(testsupport::writeFile(damaged, bytes));
        testsupport::MessageBoxRecorder boxes(platform::IDOK);
        EXPECT_FALSE(doc.OnOpenDocument(damaged)) << bytes.size();
        EXPECT_EQ(boxes.texts().value(boxes.texts().size() - 1), damagedFileText(damaged)) << bytes.size();
        EXPECT_EQ(projectState(), steps[2]) << bytes.size();
        EXPECT_EQ(nodeStore(), store) << bytes.size();
        EXPECT_EQ(doc.GetPathName(), current);
        EXPECT_TRUE(doc.IsModified());
        ASSERT_TRUE(doc.GetModel()->IsUndoCmdValid());
        ASSERT_TRUE(doc.GetModel()->IsRedoCmdValid());
    }

    doc.GetModel()->Redo();
    EXPECT_EQ(projectState(), steps[3]);
    for (int step = 2; step >= 0; --step) {
        doc.GetModel()->Undo();
        EXPECT_EQ(projectState(), steps[step]) << step;
    }
}

TEST_F(ProjectDocument, SavingOverAProjectKeepsThreeNumberedBackups)
{
    const QString file = path(u"p.kqd"_s);
    std::vector<QByteArray> versions;
    makeProject({u"v0"_s});
    // The first save of a new project asks for its name and makes no copy.
    doc.SetSaveAsPrompt([&](const QString& current) {
        EXPECT_TRUE(current.isEmpty());
        return file;
    });
    ASSERT_TRUE(doc.DoFileSave());
    versions.push_back(testsupport::readFile(file));
    EXPECT_FALSE(QFileInfo::exists(file + u".part"_s));
    EXPECT_FALSE(QFileInfo::exists(file + u".bak2"_s));
    doc.SetSaveAsPrompt({});

    for (int i = 1; i <= 4; ++i) {
        doc.GetModel()->NewElement(u"v"_s + QString::number(i));
        ASSERT_TRUE(doc.DoFileSave()) << i;
        versions.push_back(testsupport::readFile(file));
        EXPECT_NE(versions[i], versions[i - 1]);
        EXPECT_FALSE(QFileInfo::exists(file + u".part"_s)) << i;
        // The newest backup holds what the file held before this save.
        EXPECT_EQ(testsupport::readFile(file + u".bak2"_s), versions[i - 1]) << i;
    }
    EXPECT_EQ(testsupport::readFile(file + u".bak1"_s), versions[2]);
    EXPECT_EQ(testsupport::readFile(file + u".bak0"_s), versions[1]);
    const QStringList backups = QDir(dir).entryList({u"p.kqd.*"_s}, QDir::Files, QDir::Name);
    EXPECT_EQ(backups, (QStringList{u"p.kqd.bak0"_s, u"p.kqd.bak1"_s, u"p.kqd.bak2"_s}));
}

TEST_F(ProjectDocument, SaveAsMakesNoCopyBesideTheNewName)
{
    makeProject({u"柱"_s});
    const QString first = path(u"first.kqd"_s);
    const QString other = path(u"other.kqd"_s);
    ASSERT_TRUE(doc.DoSave(first));
    ASSERT_TRUE(testsupport::writeFile(other, "old content"));
    doc.SetSaveAsPrompt([&](const QString& current) {
        EXPECT_EQ(current, first);
        return other;
    });
    ASSERT_TRUE(doc.DoSave(QString()));
    EXPECT_EQ(doc.GetPathName(), other);
    EXPECT_EQ(QDir(dir).entryList({u"other.kqd.*"_s}, QDir::Files), QStringList());
    EXPECT_EQ(testsupport::readFile(other), testsupport::readFile(first));

    // A cancelled name saves nothing.
    doc.SetSaveAsPrompt([](const QString&) { return QString(); });
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.DoSave(QString()));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ProjectDocument, AFailedSaveIsReportedAndLeavesTheDocumentModified)
{
    makeProject({u"柱"_s});
    const QString notAFolder = path(u"plain"_s);
    ASSERT_TRUE(testsupport::writeFile(notAFolder, "x"));
    doc.SetModifiedFlag();
    testsupport::MessageBoxRecorder boxes;
    EXPECT_FALSE(doc.DoSave(notAFolder + u"/p.kqd"_s));
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    EXPECT_EQ(testsupport::readFile(notAFolder), QByteArray("x"));
}

// Each way the document is saved, on a disk that has no room left, over a project with three
// backups: one message with the file and the reason, the project and its backups as they
// were, no working file beside them, the document still to be saved.
TEST_F(ProjectDocument, ASaveOnAFullDiskIsToldAndChangesNothing)
{
    testsupport::SmallDisk disk;
    SCOPED_TRACE(disk.how().toStdString());
    const QString file = disk.path() + u"/厂房.kqd"_s;
    const QString victim = disk.path() + u"/victim.kqd"_s;
    ASSERT_NO_FATAL_FAILURE(makeProjectWithBackups(file));
    ASSERT_TRUE(testsupport::writeFile(victim, "an earlier project"));
    const QByteArrayList before = projectAndBackups(file);
    const QStringList entries = testsupport::folderFiles(disk.path());
    std::optional<testsupport::FailingWrites> noRoom;
    if (!disk.fill())
        noRoom.emplace();

    doc.SetSaveAsPrompt([&](const QString&) { return victim; });
    const QString beside = disk.path() + u"/厂房.紧急保存.kqd"_s;
    const struct {
        const char* how;
        std::function<bool()> save;
        QString target;
    } saves[] = {
        {"File/Save", [&] { return doc.DoFileSave(); }, file},
        {"Save As over another project", [&] { return doc.DoSave(QString()); }, victim},
        {"beside the project", [&] { return doc.OnSaveDocument(beside); }, beside},
    };
    for (const auto& s : saves) {
        doc.GetModel()->NewElement(u"新构件"_s);
        doc.SetModifiedFlag();
        testsupport::MessageBoxRecorder boxes;
        EXPECT_FALSE(s.save()) << s.how;
        EXPECT_EQ(boxes.texts(), QStringList{u"无法保存文件“"_s + s.target + u"”：磁盘空间不足。"_s}) << s.how;
        EXPECT_EQ(projectAndBackups(file), before) << s.how;
        EXPECT_EQ(testsupport::readFile(victim), "an earlier project") << s.how;
        EXPECT_EQ(testsupport::folderFiles(disk.path()), entries) << s.how;
        EXPECT_TRUE(doc.IsModified()) << s.how;
        EXPECT_EQ(doc.GetPathName(), file) << s.how;
    }
}

// An 85 KB project on a disk with room for its new file but not for the copy of the old one:
// the save stops before anything is replaced, and says why.
TEST_F(ProjectDocument, NoRoomForTheBackupStopsTheSaveBeforeAnythingIsReplaced)
{
    testsupport::SmallDisk disk(1024);
    SCOPED_TRACE(disk.how().toStdString());
    const QString file = disk.path() + u"/p.kqd"_s;
    ASSERT_NO_FATAL_FAILURE(makeProjectWithBackups(file));
    for (int i = 0; body().size() < 85 * 1024; ++i)
        doc.GetModel()->NewElement(u"构件"_s + QString::number(i));
    ASSERT_TRUE(doc.DoFileSave());
    const QByteArrayList before = projectAndBackups(file);
    const QStringList entries = testsupport::folderFiles(disk.path());
    doc.GetModel()->NewElement(u"再一个"_s);
    doc.SetModifiedFlag();
    std::optional<testsupport::FailingWrites> noRoom;
    if (!disk.fill(before[0].size() + 8192))
        noRoom.emplace(0, ENOSPC, u".bak2"_s);

    testsupport::MessageBoxRecorder boxes;
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(boxes.texts(),
              QStringList{u"无法保存文件“"_s + file + u"”：无法写入备份“"_s + file + u".bak2”，磁盘空间不足。"_s});
    EXPECT_EQ(projectAndBackups(file), before);
    EXPECT_EQ(testsupport::folderFiles(disk.path()), entries);
    EXPECT_TRUE(doc.IsModified());

    // With the room back, the same save goes through and keeps the previous version.
    disk.empty();
    noRoom.reset();
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(testsupport::readFile(file + u".bak2"_s), before[0]);
    EXPECT_EQ(testsupport::readFile(file + u".bak1"_s), before[3]);
}

// A file that cannot be replaced (append-only, or another user's in a shared folder): the
// final rename is refused. Three such saves leave the backups as they were.
TEST_F(ProjectDocument, ARefusedReplacementLeavesTheProjectAndItsBackups)
{
    const QString file = path(u"p.kqd"_s);
    ASSERT_NO_FATAL_FAILURE(makeProjectWithBackups(file));
    const QByteArrayList before = projectAndBackups(file);
    const QStringList entries = testsupport::folderFiles(dir);

    const struct {
        const char* how;
        bool everyName; // the test seam's broad form: renames onto any name containing the path
        QString message;
    } cases[] = {
        {"only the document's own rename", false, u"无法保存文件“"_s + file + u"”：没有写入权限。"_s},
        {"every rename onto the document's names", true,
         u"无法保存文件“"_s + file + u"”：无法写入备份“"_s + file + u".bak0”，没有写入权限。"_s},
    };
    for (const auto& c : cases) {
        std::optional<testsupport::FailingRenames> refused;
        if (c.everyName)
            refused.emplace(file, EPERM);
        else
            platform::FileReplacer::SetFaultHook([&](platform::FileReplacer::Step step, const QString& target, qint64, qint64) {
                return step == platform::FileReplacer::Step::rename && target == file ? EPERM : 0;
            });
        for (int attempt = 0; attempt < 3; ++attempt) {
            doc.GetModel()->NewElement(u"新构件"_s);
            doc.SetModifiedFlag();
            testsupport::MessageBoxRecorder boxes;
            EXPECT_FALSE(doc.DoFileSave()) << c.how;
            EXPECT_EQ(boxes.texts(), QStringList{c.message}) << c.how;
            EXPECT_TRUE(doc.IsModified()) << c.how;
        }
        refused.reset();
        platform::FileReplacer::SetFaultHook({});
        EXPECT_EQ(projectAndBackups(file), before) << c.how;
        EXPECT_EQ(testsupport::folderFiles(dir), entries) << c.how;
    }
}

// 83 Chinese characters and ".kqd" are 253 bytes: the project saves again and again, but no
// backup name fits beside it, which the first save over the file tells once.
TEST_F(ProjectDocument, AProjectNamedNearTheLongestNameSavesAgainWithoutBackups)
{
    const QString file = path(QString(83, QChar(0x5382)) + u".kqd"_s);
    ASSERT_EQ(QFile::encodeName(QFileInfo(file).fileName()).size(), 253);
    makeProject({u"柱"_s});
    doc.SetSaveAsPrompt([&](const QString&) { return file; });
    {
        testsupport::MessageBoxRecorder boxes;
        ASSERT_TRUE(doc.DoSave(QString()));
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
    doc.SetSaveAsPrompt({});
    for (int save = 1; save <= 3; ++save) {
        doc.GetModel()->NewElement(u"梁"_s + QString::number(save));
        testsupport::MessageBoxRecorder boxes;
        ASSERT_TRUE(doc.DoFileSave()) << save;
        EXPECT_EQ(boxes.texts(), save == 1 ? QStringList{u"文件“"_s + file + u"”已保存，但文件名太长，无法保留它的备份。"_s}
                                            : QStringList())
            << save;
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(testsupport::readFile(file), unicodeHead(doc.GetFormatName()) + body()) << save;
        EXPECT_EQ(testsupport::folderFiles(dir), QStringList{QFileInfo(file).fileName()}) << save;
    }
}

// A link named as the old working copy is not the save's to write through.
TEST_F(ProjectDocument, ADanglingLinkBesideTheProjectIsNotFollowed)
{
    const QString file = path(u"p.kqd"_s);
    const QString elsewhere = testsupport::makeTempDir(u"elsewhere"_s);
    makeProject({u"柱"_s});
    ASSERT_TRUE(doc.DoSave(file));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere + u"/copy"_s).constData(),
                        QFile::encodeName(file + u".part"_s).constData()), 0);
    for (int save = 0; save < 2; ++save) {
        doc.GetModel()->NewElement(u"梁"_s);
        ASSERT_TRUE(doc.DoFileSave());
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere + u"/copy"_s));
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(testsupport::folderFiles(dir), (QStringList{u"p.kqd"_s, u"p.kqd.bak1"_s, u"p.kqd.bak2"_s, u"p.kqd.part"_s}));
}

// A project its owner made read-only is not replaced by any save, not even after the user
// chose its name again and answered that it may be replaced: refused, told, the project, its
// backups and the folder as they were. Run as an ordinary user, whom the permissions bind.
TEST_F(ProjectDocument, AReadOnlyProjectIsRefusedByEverySave)
{
    const auto run = testsupport::runAsOrdinaryUser([&](const QString& folder, testsupport::ChildChecks& check) {
        const QString file = folder + u"/厂房.kqd"_s;
        const QString victim = folder + u"/victim.kqd"_s;
        makeProjectWithBackups(file);
        check.expect(testsupport::writeFile(victim, "an earlier project"), u"no earlier project"_s);
        for (const QString& name : {file, file + u".bak0"_s, file + u".bak1"_s, file + u".bak2"_s, victim})
            check.expect(::chmod(QFile::encodeName(name).constData(), 0444) == 0, name + u" not made read-only"_s);
        const QByteArrayList before = projectAndBackups(file);
        check.expect(!before[3].isEmpty(), u"no project with three backups"_s);
        const QStringList entries = testsupport::folderFiles(folder);
        const struct {
            const char* how;
            QString target;
            std::function<bool()> save;
        } saves[] = {
            {"File/Save, the same name chosen again", file, [&] { return doc.DoFileSave(); }},
            {"the save that keeps backups", file, [&] { return doc.DoSave(file); }},
            {"Save As over another project", victim, [&] { return doc.DoSave(QString()); }},
        };
        for (const auto& s : saves) {
            const QString how = QString::fromUtf8(s.how);
            doc.SetSaveAsPrompt([&](const QString&) { return s.target; });
            doc.GetModel()->NewElement(u"新构件"_s);
            doc.SetModifiedFlag();
            testsupport::MessageBoxRecorder boxes;
            check.expect(!s.save(), how + u": saved over a read-only file"_s);
            check.expectEqual(boxes.texts(), {u"无法保存文件“"_s + s.target + u"”：没有写入权限。"_s}, how);
            const QByteArrayList after = projectAndBackups(file);
            for (int i = 0; i < 4; ++i)
                check.expectEqual(after[i], before[i], how + u": file "_s + QString::number(i));
            check.expectEqual(testsupport::readFile(victim), "an earlier project", how + u": the other project"_s);
            check.expectEqual(testsupport::folderFiles(folder), entries, how + u": the folder"_s);
            check.expect(doc.IsModified(), how + u": no longer modified"_s);
        }
    });
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}

// An append-only backup stops the save: the message names that backup, not the one whose
// name it was to take. Needs root on a file system with the flag.
TEST_F(ProjectDocument, ASaveStoppedByAnAppendOnlyBackupNamesIt)
{
    const QString file = path(u"p.kqd"_s);
    ASSERT_NO_FATAL_FAILURE(makeProjectWithBackups(file));
    const QByteArrayList before = projectAndBackups(file);
    const QStringList entries = testsupport::folderFiles(dir);
    if (!testsupport::setAppendOnly(file + u".bak1"_s, true))
        GTEST_SKIP() << "the append-only flag cannot be set here (needs root and a file system that has it)";
    doc.GetModel()->NewElement(u"新构件"_s);
    testsupport::MessageBoxRecorder boxes;
    const bool saved = doc.DoFileSave();
    testsupport::setAppendOnly(file + u".bak1"_s, false);
    EXPECT_FALSE(saved);
    EXPECT_EQ(boxes.texts(),
              QStringList{u"无法保存文件“"_s + file + u"”：无法写入备份“"_s + file + u".bak1”，没有写入权限。"_s});
    EXPECT_EQ(projectAndBackups(file), before);
    EXPECT_EQ(testsupport::folderFiles(dir), entries);
}

} // namespace
