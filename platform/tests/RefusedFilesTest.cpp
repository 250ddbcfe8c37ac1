// What the user or the file system refuses: a file its owner made read-only, a read-only
// disk under the settings, a file system without locks.
#include "platform/appprofile/AppProfile.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/compound/CompoundFile.h"
#include "platform/file/FileReplacer.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/RegistryKey.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"
#include "platform/workbook/Workbook.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QString refusedText(const QString& what, const QString& path)
{
    return what + u"“"_s + path + u"”：没有写入权限。"_s;
}

// A file of the current user's with content, then made read-only by its owner.
bool makeReadOnly(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0444) == 0;
}

struct Writer {
    const char* name;
    QString fileName;
    // Writes the file; the first call makes it (before it is made read-only), the second
    // tries to write over it. False when the writer reports a failure.
    std::function<bool(const QString& path, bool first, platform::WriteError& error)> write;
    // What the user is told of the refusal, when the writer tells it itself rather than
    // give the error back.
    QString told;
};

bool writeArchive(const QString& path, const QByteArray& bytes, platform::WriteError& error)
{
    platform::CAtomicFile file;
    platform::CFileException failure;
    bool ok = file.Open(path, platform::CFile::modeCreate | platform::CFile::modeWrite, &failure);
    try {
        if (ok) {
            file.Write(bytes.constData(), bytes.size());
            ok = file.Commit(&failure);
        }
    } catch (const platform::CFileException& thrown) {
        failure = thrown;
        ok = false;
    }
    error.code = int(failure.m_lOsError);
    return ok;
}

} // namespace

// Each platform writer over a read-only file of the user's own: refused before anything is
// made, the reason told (by the writers that tell), the file and its folder unchanged. Run
// as an ordinary user, whom the file's permissions bind.
TEST(RefusedFiles, EveryWriterRefusesAFileItsOwnerMadeReadOnly)
{
    const QString ini = u"merovast.ini"_s;
    const Writer writers[] = {
        {"file replacer", u"报表.pdf"_s,
         [](const QString& path, bool first, platform::WriteError& error) {
             return platform::replaceFileContents(path, first ? "before" : "after", &error);
         }},
        {"archive file", u"草图.skc"_s,
         [](const QString& path, bool first, platform::WriteError& error) {
             return writeArchive(path, first ? "before" : "after", error);
         }},
        {"compound file", u"db.dat"_s,
         [](const QString& path, bool first, platform::WriteError& error) {
             platform::CompoundFile file;
             QString why;
             const bool ok = (first ? file.create(path, &why) : file.open(path, &why))
                 && file.writeStream(u"db.info"_s, first ? "before" : "after", &why);
             error = file.lastWriteError();
             return ok;
         }},
        {"workbook", u"清单.xlsx"_s,
         [](const QString& path, bool first, platform::WriteError& error) {
             platform::Workbook book;
             book.sheets = {platform::WorkbookSheet{u"Sheet1"_s, {platform::WorkbookCell(first ? u"前"_s : u"后"_s)}, {}}};
             return book.save(path, nullptr, &error);
         }},
        {"settings file", ini,
         [](const QString& path, bool first, platform::WriteError&) {
             return platform::profile::writeString(path, u"设置"_s, u"键"_s, first ? u"前"_s : u"后"_s);
         },
         u"无法保存设置文件"_s},
    };
    const auto run = testsupport::runAsOrdinaryUser([&](const QString& folder, testsupport::ChildChecks& check) {
        for (const Writer& w : writers) {
            const QString what = QString::fromUtf8(w.name);
            const QString dir = folder + u'/' + what;
            QDir().mkpath(dir);
            const QString path = dir + u'/' + w.fileName;
            platform::WriteError error;
            testsupport::MessageBoxRecorder boxes;
            check.expect(w.write(path, true, error), what + u": the first write failed"_s);
            const QByteArray before = testsupport::readFile(path);
            check.expect(!before.isEmpty() && makeReadOnly(path), what + u": no read-only file to write over"_s);
            const QStringList entries = testsupport::folderFiles(dir);
            check.expect(!w.write(path, false, error), what + u": a read-only file was written"_s);
            if (w.told.isEmpty())
                check.expect(error.code == EACCES, what + u": error %1, expected EACCES"_s.arg(error.code));
            check.expectEqual(testsupport::readFile(path), before, what + u": the file"_s);
            check.expectEqual(testsupport::folderFiles(dir), entries, what + u": the folder"_s);
            check.expectEqual(boxes.texts(), w.told.isEmpty() ? QStringList() : QStringList{refusedText(w.told, path)},
                              what + u": told"_s);
        }

        // The key store (the recent files, the window's place), in this user's own folder.
        platform::resetRegistryForTesting();
        testsupport::MessageBoxRecorder boxes;
        platform::RegistryKey recent;
        check.expect(platform::RegistryKey(platform::HKEY_CURRENT_USER)
                             .createKey(u"Software\\Vorlin Studio\\Merovast\\Recent File List"_s, recent)
                         == platform::ERROR_SUCCESS,
                     u"the key store: no key"_s);
        check.expect(recent.setString(u"File1"_s, u"/p/a.kqd"_s) == platform::ERROR_SUCCESS, u"the key store: no value"_s);
        const QString store = platform::registryStorePath();
        const QByteArray before = testsupport::readFile(store);
        check.expect(makeReadOnly(store), u"the key store: not made read-only"_s);
        const QStringList entries = testsupport::folderFiles(QFileInfo(store).absolutePath());
        check.expect(recent.setString(u"File2"_s, u"/p/b.kqd"_s) == platform::ERROR_CANTWRITE,
                     u"the key store: a read-only store was written"_s);
        check.expect(recent.setString(u"File3"_s, u"/p/c.kqd"_s) == platform::ERROR_CANTWRITE,
                     u"the key store: a read-only store was written the second time"_s);
        check.expectEqual(testsupport::readFile(store), before, u"the key store"_s);
        check.expectEqual(testsupport::folderFiles(QFileInfo(store).absolutePath()), entries, u"the key store's folder"_s);
        check.expectEqual(boxes.texts(), {refusedText(u"无法保存设置文件"_s, store)}, u"the key store: told once"_s);
        platform::resetRegistryForTesting();
    });
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}

// The settings file and the key store on a disk mounted read-only, for a file that is there
// and one that is not: the change is refused, told once however often it is tried, and the
// file stays as it was.
TEST(RefusedFiles, SettingsOnAReadOnlyDiskAreToldOnceAndKept)
{
    testsupport::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no read-only disk can be had: " << disk.how().toStdString();
    const QString existing = disk.path() + u"/merovast.ini"_s;
    const QString fresh = disk.path() + u"/新设置.ini"_s;
    const QString unmade = disk.path() + u"/vorlin/merovast.ini"_s;
    ASSERT_TRUE(platform::profile::writeString(existing, u"设置"_s, u"键"_s, u"值"_s));
    const QByteArray before = testsupport::readFile(existing);
    const QString storeFolder = disk.path() + u"/store"_s;
    const QString freshStoreFolder = disk.path() + u"/new-store"_s;
    ASSERT_TRUE(QDir().mkpath(storeFolder));
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(storeFolder));
    platform::resetRegistryForTesting();
    platform::RegistryKey key;
    ASSERT_EQ(platform::RegistryKey(platform::HKEY_CURRENT_USER).createKey(u"Software\\Merovast"_s, key), platform::ERROR_SUCCESS);
    ASSERT_EQ(key.setString(u"WindowPlacement"_s, u"1"_s), platform::ERROR_SUCCESS);
    const QString store = platform::registryStorePath();
    const QByteArray storeBefore = testsupport::readFile(store);
    ASSERT_TRUE(disk.remountReadOnly());

    testsupport::MessageBoxRecorder boxes;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(platform::profile::writeString(existing, u"设置"_s, u"键"_s, u"新值"_s));
        EXPECT_FALSE(platform::profile::writeString(fresh, u"设置"_s, u"键"_s, u"新值"_s));
        EXPECT_FALSE(platform::profile::writeString(unmade, u"设置"_s, u"键"_s, u"新值"_s));
        EXPECT_EQ(key.setString(u"WindowPlacement"_s, u"2"_s), platform::ERROR_CANTWRITE);
    }
    EXPECT_EQ(testsupport::readFile(existing), before);
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(testsupport::readFile(store), storeBefore);
    QString value;
    EXPECT_EQ(key.string(u"WindowPlacement"_s, value), platform::ERROR_SUCCESS);
    EXPECT_EQ(value, u"1"_s);

    // A store that is not there yet, in a configuration folder that cannot be made.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(freshStoreFolder));
    platform::resetRegistryForTesting();
    const QString freshStore = platform::registryStorePath();
    for (int attempt = 0; attempt < 2; ++attempt) {
        platform::RegistryKey made;
        EXPECT_EQ(platform::RegistryKey(platform::HKEY_CURRENT_USER).createKey(u"Software\\Merovast"_s, made),
                  platform::ERROR_CANTWRITE);
    }
    EXPECT_EQ(boxes.texts(), (QStringList{refusedText(u"无法保存设置文件"_s, existing),
                                          refusedText(u"无法保存设置文件"_s, fresh),
                                          u"无法保存设置文件“"_s + unmade + u"”：文件夹不存在。"_s,
                                          refusedText(u"无法保存设置文件"_s, store),
                                          refusedText(u"无法保存设置文件"_s, freshStore)}))
        << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(disk.files(), (QStringList{u"merovast.ini"_s, u"store"_s}));
    platform::resetRegistryForTesting();
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

// A network mount without its lock service refuses every lock: the settings and the key
// store are written all the same.
TEST(RefusedFiles, WhereTheFileSystemHasNoLocksSettingsAreStillWritten)
{
    const QString dir = testsupport::makeTempDir(u"nolocks"_s);
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    for (const int code : {ENOLCK, EOPNOTSUPP}) {
        SCOPED_TRACE(code);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir + u"/config-"_s + QString::number(code)));
        platform::resetRegistryForTesting();
        platform::FileReplacer::SetFaultHook([code](platform::FileReplacer::Step step, const QString&, qint64, qint64) {
            return step == platform::FileReplacer::Step::lock ? code : 0;
        });
        const QString ini = dir + u"/设置-"_s + QString::number(code) + u".ini"_s;
        EXPECT_TRUE(platform::profile::writeString(ini, u"设置"_s, u"键"_s, u"值"_s));
        EXPECT_TRUE(platform::profile::writeString(ini, u"设置"_s, u"键"_s, u"新值"_s));
        platform::RegistryKey key;
        EXPECT_EQ(platform::RegistryKey(platform::HKEY_CURRENT_USER).createKey(u"Software\\Merovast"_s, key),
                  platform::ERROR_SUCCESS);
        EXPECT_EQ(key.setString(u"WindowPlacement"_s, u"1"_s), platform::ERROR_SUCCESS);
        platform::FileReplacer::SetFaultHook({});

        EXPECT_EQ(platform::profile::getString(ini, u"设置"_s, u"键"_s), u"新值"_s);
        platform::resetRegistryForTesting();
        platform::RegistryKey read;
        ASSERT_EQ(platform::RegistryKey(platform::HKEY_CURRENT_USER).openKey(u"Software\\Merovast"_s, read),
                  platform::ERROR_SUCCESS);
        QString value;
        EXPECT_EQ(read.string(u"WindowPlacement"_s, value), platform::ERROR_SUCCESS);
        EXPECT_EQ(value, u"1"_s);
    }
    platform::resetRegistryForTesting();
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

// The configuration folder lets no one make the program's "vorlin" folder in it: every kind
// of settings write is refused and told once, with the file and the reason, however often it
// is tried; once the folder may be made, the writes go through.
TEST(RefusedFiles, SettingsWhoseFolderCannotBeMadeAreToldOnce)
{
    const auto run = testsupport::runAsOrdinaryUser([](const QString& folder, testsupport::ChildChecks& check) {
        const QString config = folder + u"/locked-config"_s;
        check.expect(QDir().mkpath(config) && ::chmod(QFile::encodeName(config).constData(), 0555) == 0,
                     u"no read-only configuration folder"_s);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        platform::resetRegistryForTesting();
        const QString store = platform::registryStorePath();
        const QString ini = config + u"/vorlin/merovast.ini"_s;

        testsupport::MessageBoxRecorder boxes;
        for (int attempt = 0; attempt < 2; ++attempt) {
            check.expect(!platform::writeProfileString(u"Settings"_s, u"PreviewPages"_s, u"2"_s),
                         u"a profile string was written"_s);
            check.expect(!platform::writeProfileInt(u"Settings"_s, u"PreviewZoom"_s, 150), u"a profile number was written"_s);
            platform::RegistryKey key;
            check.expect(platform::RegistryKey(platform::HKEY_CURRENT_USER).createKey(u"Software\\Merovast"_s, key)
                             == platform::ERROR_CANTWRITE,
                         u"a key was made"_s);
            check.expect(!platform::profile::writeString(ini, u"Option"_s, u"ShowSSAreaRow"_s, u"0"_s),
                         u"the settings file was written"_s);
        }
        check.expectEqual(boxes.texts(),
                          {refusedText(u"无法保存设置文件"_s, store),
                           u"无法保存设置文件“"_s + ini + u"”：文件夹不存在。"_s},
                          u"told"_s);
        check.expect(platform::getProfileString(u"Settings"_s, u"PreviewPages"_s, u"none"_s) == u"none"_s,
                     u"a refused value is kept in memory"_s);
        check.expectEqual(testsupport::folderFiles(config), {}, u"the configuration folder"_s);

        // The folder may be made now: the key store makes it, and both files are written.
        check.expect(::chmod(QFile::encodeName(config).constData(), 0755) == 0, u"the folder stays read-only"_s);
        check.expect(platform::writeProfileString(u"Settings"_s, u"PreviewPages"_s, u"2"_s),
                     u"no profile string once the folder may be made"_s);
        check.expect(platform::profile::writeString(ini, u"Option"_s, u"ShowSSAreaRow"_s, u"0"_s),
                     u"no settings file once the folder is there"_s);
        check.expect(platform::getProfileString(u"Settings"_s, u"PreviewPages"_s, u"none"_s) == u"2"_s,
                     u"the profile string"_s);
        check.expect(platform::profile::getString(ini, u"Option"_s, u"ShowSSAreaRow"_s) == u"0"_s, u"the settings file"_s);
        check.expectEqual(boxes.texts().mid(2), {}, u"told after the folder could be made"_s);
        platform::resetRegistryForTesting();
    });
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}

// A lock the system refuses outright (not one merely held by another writer) stops the change;
// the user is told of it as of any failed write, once for each file.
TEST(RefusedFiles, ASettingsLockTheSystemRefusesIsToldOnce)
{
    const QString dir = testsupport::makeTempDir(u"refused-lock"_s);
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir + u"/config"_s));
    platform::resetRegistryForTesting();
    const QString store = platform::registryStorePath();
    const QString ini = dir + u"/设置.ini"_s;
    platform::FileReplacer::SetFaultHook([&](platform::FileReplacer::Step step, const QString& path, qint64, qint64) {
        return step == platform::FileReplacer::Step::lock && (path == store + u".lock"_s || path == ini) ? EIO : 0;
    });
    testsupport::MessageBoxRecorder boxes;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(platform::profile::writeString(ini, u"设置"_s, u"键"_s, u"值"_s));
        platform::RegistryKey key;
        EXPECT_EQ(platform::RegistryKey(platform::HKEY_CURRENT_USER).createKey(u"Software\\Merovast"_s, key),
                  platform::ERROR_CANTWRITE);
    }
    platform::FileReplacer::SetFaultHook({});
    const QString reason = platform::writeFailureReason(EIO);
    EXPECT_EQ(boxes.texts(), (QStringList{u"无法保存设置文件“"_s + ini + u"”："_s + reason + u"。"_s,
                                          u"无法保存设置文件“"_s + store + u"”："_s + reason + u"。"_s}))
        << boxes.texts().join(u'\n').toStdString();

    // The lock granted again: both are written, and a later failure would be told again.
    EXPECT_TRUE(platform::profile::writeString(ini, u"设置"_s, u"键"_s, u"值"_s));
    platform::RegistryKey key;
    EXPECT_EQ(platform::RegistryKey(platform::HKEY_CURRENT_USER).createKey(u"Software\\Merovast"_s, key),
              platform::ERROR_SUCCESS);
    platform::resetRegistryForTesting();
    qputenv("XDG_CONFIG_HOME", savedConfig);
}
