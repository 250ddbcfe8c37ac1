/*
 * Makes the input of the updater's tests and reads back what a run leaves: archives, update pages,
 * digests, signatures and a text picture of a folder. RenewerTest steers the updater through
 * environment variables and the shared pacing object, and its helpers build their paths from the
 * folders chosen in SetUp. They can therefore be used only after SetUp has run, and a fixture that
 * overrides SetUp has to call it first.
 */
#include "RenewerTestSupport.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/testsupport/TestEnvironment.h"
#include "renewer/model/PackageSignature.h"
#include "renewer/model/ProgressNotifier.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <minizip/zip.h>
#include <sys/stat.h>

namespace renewer_test {

bool WriteZip(const QString& path, const QList<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        const QDate d = entry.time.date();
        const QTime t = entry.time.time();
        // The month counts from 0 in minizip and from 1 in QDate, so December goes in as 11.
        info.tmz_date = {uInt(t.second()), uInt(t.minute()), uInt(t.hour()), uInt(d.day()), uInt(d.month() - 1),
                         uInt(d.year())};
        const bool folder = entry.name.endsWith('/');
        // The Unix mode sits in the upper 16 bits; 0x10 is the DOS attribute for a folder. A
        // trailing slash in the name is what makes an entry a folder.
        info.external_fa = (uLong(entry.unixMode) << 16) | (folder ? 0x10 : 0);
        // The high byte names the system that made the entry, 3 for Unix and 0 for DOS. An
        // extractor heeds the mode bits above only for Unix, so mode 0 has to go with the DOS
        // value.
        const uLong madeBy = entry.unixMode ? (3u << 8) | 30 : 20;
        // After the first failure `ok` stays false and the remaining entries are skipped. Flag
        // 0x800 marks the name as UTF-8; the bytes of `name` are passed on unchanged.
        ok = ok
            && zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                       0, madeBy, 0x800, 0)
                == ZIP_OK
            && zipWriteInFileInZip(zip, entry.bytes.constData(), unsigned(entry.bytes.size())) == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first so that the archive is closed and its handle freed even when an entry
    // failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

QByteArray Page(const QString& version, const QStringList& addresses, const QString& md5)
{
    // The labels around the values are what ParsePage matches, so a change to this text has to go
    // together with the parser. Empty arguments leave the labels in place with nothing between
    // them.
    const QString text = QStringLiteral("<html><body>松岚工程量计算软件<br>当前最新版本是 ") + version
        + QStringLiteral("<br>除本网站外，另外的下载地址<br>") + addresses.join(QStringLiteral("<br>"))
        + QStringLiteral("<br>软件压缩包的校验码MD5[") + md5 + QStringLiteral("]</body></html>");
    return platform::toAnsi(text);
}

QByteArray Md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

QByteArray FileBytes(const QString& path)
{
    return testsupport::readFile(path);
}

std::string Snapshot(const QString& dir)
{
    QStringList result;
    // Hidden brings in dot files, and System brings in links whose target is gone, so stray
    // leftovers show up in a comparison.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The names below are compared with the path relative to `dir`, so a Renewer.ini in a
        // subfolder is still recorded.
        const QString relative = QDir(dir).relativeFilePath(it.filePath());
        // The updater's own files there change with every run.
        if (relative == u"Renewer.ini" || relative == u"demo.log")
            continue;
        // lstat describes a link itself, not its target. If it fails, the zeroed struct gives mode
        // 0 and time 0.
        struct stat status {};
        ::lstat(QFile::encodeName(it.filePath()).constData(), &status);
        const QString content = it.fileInfo().isDir()
            ? QStringLiteral("folder")
            : QString::fromLatin1(QCryptographicHash::hash(FileBytes(it.filePath()), QCryptographicHash::Md5).toHex());
        // The mode is octal and includes the file type, such as 100644 for a plain file. Folders
        // get time 0, because their real time changes whenever an entry is added or removed.
        result << QStringLiteral("%1 %2 mode %3 time %4")
                      .arg(relative, content, QString::number(status.st_mode, 8))
                      .arg(it.fileInfo().isDir() ? 0 : qint64(status.st_mtim.tv_sec));
    }
    // The iterator promises no order; without sorting, two snapshots of the same folder could
    // differ.
    result.sort();
    return result.join(u'\n').toStdString();
}

void RenewerTest::SetUp()
{
    m_program = testsupport::makeTempDir(QStringLiteral("program"));
    m_downloads = testsupport::makeTempDir(QStringLiteral("cache"));
    qputenv("MEROVAST_PROGRAM_DIR", QFile::encodeName(m_program));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_downloads));
    // The variable above keeps the bare cache folder, while this member moves on to the subfolder
    // where packages are expected. Appending before qputenv would nest that subfolder twice.
    m_downloads += QStringLiteral("/VorlinDownloads");
    // Current() gives a reference to shared settings, so these values stay in force after the
    // test.
    CRenewerPacing& pacing = CRenewerPacing::Current();
    pacing.chunkPauseMs = 0;
    pacing.afterDoneMs = 0;
    pacing.mainProgramCloseMs = 100;
    pacing.transferTimeoutMs = 20000;
    const auto pair = package_signature::MakeKeyPair();
    m_publicKey = pair.publicKey;
    m_secretKey = pair.secretKey;
}

void RenewerTest::TearDown()
{
    // The notifier outlives the test, and slots connected by a test may refer to its local
    // variables. This drops all connections to its signals.
    CProgressNotifier::Singleton().disconnect();
}

void RenewerTest::WriteIni(const QString& url, bool withKey)
{
    const QString ini = m_program + QStringLiteral("/Renewer.ini");
    platform::profile::writeString(ini, QStringLiteral("setting"), QStringLiteral("url"), url);
    if (withKey)
        platform::profile::writeString(ini, QStringLiteral("setting"), QStringLiteral("publickey"),
                                       QString::fromLatin1(m_publicKey));
}

QString RenewerTest::InstallValue() const
{
    return platform::profile::getString(m_program + QStringLiteral("/Renewer.ini"), QStringLiteral("setting"),
                                        QStringLiteral("install"));
}

QString RenewerTest::PackagePath(const QString& version) const
{
    return m_downloads + QStringLiteral("/Merovast") + version + QStringLiteral(".zip");
}

void RenewerTest::Sign(const QString& package, const QByteArray& secretKey)
{
    // An empty key stands for the fixture's own. A failed ASSERT below leaves this function but
    // not the calling test, which runs on with the failure recorded.
    const QByteArray signature = package_signature::SignFile(package, secretKey.isEmpty() ? m_secretKey : secretKey);
    ASSERT_FALSE(signature.isEmpty());
    ASSERT_TRUE(testsupport::writeFile(package + QStringLiteral(".sig"), signature));
}

} // namespace renewer_test
