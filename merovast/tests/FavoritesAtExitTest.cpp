// The favourites the user filed during a run, written when the program closes while its data
// folder cannot take them.
#include "MainProgramFixture.h"

#include "platform/testsupport/SmallDisk.h"

#include <cerrno>
#include <optional>

namespace {

// The program folder, with the delivered data and "MyData", on a small disk of its own.
class FavoritesAtExit : public MainProgram {
protected:
    void SetUp() override
    {
        m_previousProgramDir = qgetenv("MEROVAST_PROGRAM_DIR");
        qputenv("MEROVAST_PROGRAM_DIR", QFile::encodeName(m_disk.path()));
        MainProgram::SetUp();
    }
    void TearDown() override
    {
        MainProgram::TearDown();
        qputenv("MEROVAST_PROGRAM_DIR", m_previousProgramDir);
    }

    // Starts from an earlier good user store holding one favourite; files the project's
    // component as a favourite, spoils the disk with `spoil`, and closes the program.
    void FileAndClose(const std::function<void()>& spoil, const QString& reason)
    {
        SCOPED_TRACE(m_disk.how().toStdString());
        const QString user = CUserDirName::Singleton().GetPath();
        const QString store = user + u'/' + CEleFavStore::FileName();
        ASSERT_TRUE(store.startsWith(m_disk.path()));
        {
            CEleFavStore earlier;
            earlier.AddItem(1, u"旧构件"_s, QByteArray("earlier"));
            ASSERT_TRUE(earlier.Save(store, 0));
        }
        const QByteArray before = testsupport::readFile(store);
        ASSERT_NO_FATAL_FAILURE(MakeSavedProject(m_dir + u"/收藏.kqd"_s));
        ASSERT_NO_FATAL_FAILURE(fileAsFavourite());
        ASSERT_TRUE(CEleFavorite::Singleton().UserStore().IsModified());

        spoil();
        Answer(platform::IDOK);
        Stop();
        EXPECT_EQ(m_boxes->texts(),
                  QStringList {u"无法保存收藏夹文件“%1”：%2。\n本次对收藏夹的修改没有保存，原来的收藏夹文件没有改动。"_s.arg(
                      store, reason)});
        EXPECT_EQ(testsupport::readFile(store), before);
        // Nothing of the failed write beside it.
        const QStringList left = QDir(user).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(left.filter(CEleFavStore::FileName()), QStringList {CEleFavStore::FileName()});
    }

    testsupport::SmallDisk m_disk {4096};
    QByteArray m_previousProgramDir;
    std::optional<testsupport::FailingWrites> m_fault;
};

} // namespace

TEST_F(FavoritesAtExit, AFullDataFolderIsToldAndKeepsTheEarlierFavourites)
{
    FileAndClose(
        [this] {
            if (!m_disk.fill())
                m_fault.emplace(0, ENOSPC, CEleFavStore::FileName());
        },
        u"磁盘空间不足"_s);
}

TEST_F(FavoritesAtExit, AReadOnlyDataFolderIsToldAndKeepsTheEarlierFavourites)
{
    FileAndClose(
        [this] {
            if (!m_disk.remountReadOnly())
                m_fault.emplace(0, EROFS, CEleFavStore::FileName());
        },
        u"没有写入权限"_s);
}
