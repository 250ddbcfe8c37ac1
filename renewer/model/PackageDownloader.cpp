/*
 * Takes a due update through two stages that normally fall in separate runs. Start first tries
 * InstallStep on a package under its final name; if there is none, Download fills a ".part" file,
 * checks digest and signature, renames it and sets the install flag, leaving installation to a
 * later run. InstallStep repeats the checks, because the file may have changed in between. Both
 * stages send packages that fail a check through Refuse, which records the page's fingerprint and
 * sets m_refused, so neither this run nor a later one fetches the same offer again.
 */
#include "renewer/model/PackageDownloader.h"

#include "platform/folders/AppFolders.h"
#include "platform/msgbox/MessageBox.h"
#include "renewer/model/HttpFetch.h"
#include "renewer/model/PinnedPackage.h"
#include "renewer/model/ProgressNotifier.h"
#include "renewer/model/UnzipDir.h"
#include "renewer/model/UpdateInfo.h"
#include "renewer/model/UpdateLog.h"
#include "renewer/model/UpdaterIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr qsizetype kChunkBytes = 40960;
constexpr qsizetype kMaxSignatureBytes = 4096;
const QString kTitle = QStringLiteral("松岚升级管理");

QString signaturePath(const QString& packagePath)
{
    return packagePath + QStringLiteral(".sig");
}

// 0: nothing there; 1: a regular file; -1: a link, folder or device.
int entryKind(const QString& path)
{
    struct stat status {};
    // lstat looks at a link itself and not its target. Any failure of the call counts as nothing
    // there.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return S_ISREG(status.st_mode) ? 1 : -1;
}

QString notGenuine(const QString& file, const QString& why)
{
    return QStringLiteral("升级文件 %1 %2，不是正式发布的升级包，已拒绝升级。").arg(QFileInfo(file).fileName(), why);
}

} // namespace

// Only a reference to info is kept, so it must outlive this object.
CPackageDownloader::CPackageDownloader(const CUpdateInfo& info)
    : m_info(info)
    , m_downloadDir(platform::downloadsDir())
{
    QDir().mkpath(m_downloadDir);
}

QString CPackageDownloader::PackagePath(const QString& pageVersion)
{
    return platform::downloadsDir() + QStringLiteral("/Merovast") + pageVersion + QStringLiteral(".zip");
}

void CPackageDownloader::DeletePackage(const QString& packagePath)
{
    QFile::remove(packagePath);
    QFile::remove(signaturePath(packagePath));
}

void CPackageDownloader::Refuse(const QString& file, const QString& logText, const QString& userText)
{
    WriteUpdateLog(logText);
    QFile::remove(file);
    const QString part = QStringLiteral(".part");
    // The signature is named after the final package even when the ".part" file is refused:
    // "x.zip.part" leads to "x.zip.sig".
    QFile::remove(signaturePath(file.endsWith(part) ? file.chopped(part.size()) : file));
    // Start compares this fingerprint with the page's, so the block ends by itself once the page's
    // fingerprint changes.
    CUpdaterIni::WriteRefused(m_info.PageFingerprint());
    m_refused = true;
    CProgressNotifier::Singleton().Restore();
    platform::messageBox(userText + QStringLiteral("\n升级信息更新之前不会再下载这个版本。"), kTitle,
                         platform::MB_OK | platform::MB_ICONWARNING);
}

void CPackageDownloader::Start(const QString& address, const QString& pageDigest, const QString& pageVersion)
{
    // Nothing unsigned is installed: without a key a download could never be used.
    if (CUpdaterIni::GetPublicKey().isEmpty()) {
        WriteUpdateLog(QStringLiteral("Renewer.ini 中没有升级包的公钥 [setting] publickey，不下载也不安装。"));
        return;
    }
    // Must be set before Download and SaveSignature run, as both derive their file names from it.
    m_packagePath = PackagePath(pageVersion);
    if (CUpdaterIni::GetRefused() == m_info.PageFingerprint()) {
        WriteUpdateLog(QStringLiteral("%1 版的升级包已被拒绝，升级信息更新之前不再下载。").arg(pageVersion));
        return;
    }
    // False from InstallStep covers both a missing package and a refused one; m_refused tells them
    // apart and stops a refused one from being downloaded again at once.
    if (InstallStep(m_packagePath, pageDigest) || m_refused)
        return;
    Download(address);
}

bool CPackageDownloader::InstallStep(const QString& packagePath, const QString& pageDigest)
{
    if (packagePath.isEmpty()) {
        WriteUpdateLog(QStringLiteral("DownLoadFiniFile Empty!"));
        return false;
    }
    // Only a missing file leads straight to a download. A link or folder gives -1 and goes on to
    // Pin.
    if (entryKind(packagePath) == 0)
        return false;
    Q_UNUSED(pageDigest); // m_info holds the same digest
    // Every check below and the installation read this one private copy.
    CPinnedPackage pinned;
    const auto pin = pinned.Pin(packagePath);
    if (pin == CPinnedPackage::Result::NotRegular) {
        Refuse(packagePath, QStringLiteral("安装包 %1 不是普通文件，拒绝安装，删除该文件。").arg(packagePath),
               notGenuine(packagePath, QStringLiteral("不是普通文件")));
        return false;
    }
    if (pin == CPinnedPackage::Result::Failed) {
        // The disk, not the package: it stays for a later run.
        WriteUpdateLog(pinned.GetErrorMessage());
        // True keeps Start from downloading over a package that may be fine.
        return true;
    }
    if (!m_info.MatchesDigest(pinned.Md5())) {
        Refuse(packagePath, QStringLiteral("下载的安装包文件MD5校验失败，删除该文件。"),
               notGenuine(packagePath, QStringLiteral("的MD5校验码与升级信息不符")));
        return false;
    }
    if (!pinned.SignedBy(signaturePath(packagePath), CUpdaterIni::GetPublicKey().toLatin1())) {
        Refuse(packagePath, QStringLiteral("安装包签名校验失败，删除该文件。"),
               notGenuine(packagePath, QStringLiteral("的签名校验失败")));
        return false;
    }
    WriteUpdateLog(QStringLiteral("提示发现新的版本，需要升级。"));
    if (platform::messageBox(QStringLiteral("发现新的版本，需要升级 松岚工程量计算软件 吗？"), kTitle,
                             platform::MB_ICONQUESTION | platform::MB_YESNO)
        == platform::IDNO)
        return true;
    CProgressNotifier::Singleton().Restore();
    // The copy is what gets installed; a package changed while the user was asked means
    // someone else writes the download folder, so nothing is installed at all.
    if (!pinned.StillAt(packagePath)) {
        CUpdaterIni::WriteInstall(false);
        Refuse(packagePath, QStringLiteral("安装包在确认升级期间被改动，拒绝安装，删除该文件。"),
               QStringLiteral("升级文件 %1 在确认升级期间被改动，已拒绝升级，原有程序未作改动。")
                   .arg(QFileInfo(packagePath).fileName()));
        return false;
    }
    CUnzipDir unzip;
    const bool installed = unzip.Run(pinned.Descriptor(), packagePath);
    // Cleared whatever the outcome, since this package has now had its attempt; Download sets the
    // flag again for a new one.
    CUpdaterIni::WriteInstall(false);
    if (installed)
        return true;
    if (unzip.IsPackageFault()) {
        // A signed package that cannot be unpacked would only be downloaded and refused again.
        Refuse(packagePath, QStringLiteral("安装包被拒绝，删除该文件。"),
               unzip.GetUnpackError() + QStringLiteral("\n已拒绝升级，原有程序未作改动。"));
        return false;
    }
    if (!unzip.GetUnpackError().isEmpty())
        platform::messageBox(unzip.GetUnpackError() + QStringLiteral("\n升级未完成，原有程序未作改动。"), kTitle,
                             platform::MB_OK | platform::MB_ICONWARNING);
    // The failure was not blamed on the package, so nothing is recorded as refused: the files go,
    // and the false result makes Start download them afresh in this same run.
    DeletePackage(packagePath);
    return false;
}

bool CPackageDownloader::SaveSignature(const QByteArray& signatureText)
{
    // A new file renamed over the old name: a link standing there is replaced, never followed.
    QTemporaryFile file(m_downloadDir + QStringLiteral("/signature-XXXXXX"));
    // The temporary file is made in the download folder too, because rename cannot move a file
    // across file systems.
    const QString target = signaturePath(m_packagePath);
    if (!file.open() || file.write(signatureText) != signatureText.size() || !file.flush()
        || std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        WriteUpdateLog(QStringLiteral("未能保存安装包的签名 %1").arg(target));
        return false;
    }
    // Turned off only after the rename. On every failure path above it is still on, and the
    // temporary file is deleted with the object.
    file.setAutoRemove(false);
    return true;
}

void CPackageDownloader::Download(const QString& address)
{
    WriteUpdateLog(QStringLiteral("从 %1 下载...").arg(address));
    const QUrl url(address.trimmed());
    if (!CHttpFetch::IsFetchable(url)) {
        WriteUpdateLog(QStringLiteral("只从 http 或 https 地址下载：%1").arg(address));
        return;
    }
    const QString partPath = m_packagePath + QStringLiteral(".part");
    if (entryKind(partPath) < 0) {
        WriteUpdateLog(QStringLiteral("%1 不是普通文件，删除后重新下载。").arg(partPath));
        QFile::remove(partPath);
    }
    const CRenewerPacing& pacing = CRenewerPacing::Current();
    CHttpFetch http;
    qint64 total = 0;
    // total is captured by reference and read only when a chunk arrives. Download has set it above
    // zero by then, so the division holds: 40960 of 163840 bytes reports 0.25.
    auto afterChunk = [&](qint64 have) {
        CProgressNotifier::Singleton().Progress(double(have) / double(total));
        PauseWithEvents(pacing.chunkPauseMs);
    };
    auto result = http.Download(url, partPath, total, kChunkBytes, afterChunk);
    if (result == CHttpFetch::Resume::Refused) {
        // The bytes already here do not fit the package the server has now.
        WriteUpdateLog(QStringLiteral("服务器不接受从第 %1 字节续传 %2，从头下载。")
                           .arg(QFileInfo(partPath).size())
                           .arg(address.trimmed()));
        QFile::remove(partPath);
        // With the file gone its length is 0, so this request carries no Range header. It is tried
        // once; a second refusal ends the run below.
        result = http.Download(url, partPath, total, kChunkBytes, afterChunk);
    }
    // After Cut the ".part" file stays, and a later run resumes from its length.
    if (result != CHttpFetch::Resume::Complete)
        return;

    CPinnedPackage pinned;
    const auto pin = pinned.Pin(partPath);
    if (pin == CPinnedPackage::Result::NotRegular) {
        Refuse(partPath, QStringLiteral("安装包 %1 不是普通文件，删除该文件。").arg(partPath),
               notGenuine(m_packagePath, QStringLiteral("不是普通文件")));
        return;
    }
    if (pin == CPinnedPackage::Result::Failed) {
        WriteUpdateLog(pinned.GetErrorMessage());
        // The complete ".part" file stays. A later run asks for bytes past its end, and a 416
        // answer with the same total gives Complete, which leads back to these checks.
        return;
    }
    if (!m_info.MatchesDigest(pinned.Md5())) {
        Refuse(partPath, QStringLiteral("下载的安装包文件MD5校验失败，删除该文件。"),
               notGenuine(m_packagePath, QStringLiteral("的MD5校验码与升级信息不符")));
        return;
    }
    QByteArray signatureText;
    bool overran = false;
    // The address is trimmed before the suffix is added, or a trailing space would end up inside
    // the URL. A signature longer than kMaxSignatureBytes counts as not downloaded.
    if (!http.Get(QUrl(address.trimmed() + QStringLiteral(".sig")), kMaxSignatureBytes, signatureText, overran)
        || overran) {
        WriteUpdateLog(QStringLiteral("未能下载安装包的签名 %1.sig").arg(address.trimmed()));
        return;
    }
    // Saved before the check because SignedBy is given the file's path, and before the rename so
    // that a package under its final name already has its signature beside it.
    if (!SaveSignature(signatureText))
        return;
    if (!pinned.SignedBy(signaturePath(m_packagePath), CUpdaterIni::GetPublicKey().toLatin1())) {
        Refuse(partPath, QStringLiteral("安装包签名校验失败，删除该文件。"),
               notGenuine(m_packagePath, QStringLiteral("的签名校验失败")));
        return;
    }
    CProgressNotifier::Singleton().Done();
    // This name is what InstallStep looks for, so the rename comes after all checks; a run that
    // stops earlier leaves only the ".part" file.
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(m_packagePath).constData()) != 0) {
        WriteUpdateLog(QStringLiteral("从 %1 重命名到 %2 失败。").arg(partPath, m_packagePath));
        return;
    }
    CUpdaterIni::WriteInstall(true);
    PauseWithEvents(pacing.afterDoneMs);
}
