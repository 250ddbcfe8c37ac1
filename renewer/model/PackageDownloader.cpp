#include "renewer/model/PackageDownloader.h"

#include "platform/folders/AppFolders.h"
#include "platform/msgbox/MessageBox.h"
#include "renewer/model/DiskObject.h"
#include "renewer/model/HttpFetch.h"
#include "renewer/model/PackageSignature.h"
#include "renewer/model/ProgressNotifier.h"
#include "renewer/model/UnzipDir.h"
#include "renewer/model/UpdateInfo.h"
#include "renewer/model/UpdateLog.h"
#include "renewer/model/UpdaterIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

constexpr qsizetype kChunkBytes = 40960;
constexpr qsizetype kMaxSignatureBytes = 4096;

QString signaturePath(const QString& packagePath)
{
    return packagePath + QStringLiteral(".sig");
}

} // namespace

CPackageDownloader::CPackageDownloader(const CUpdateInfo& info)
    : m_info(info)
    , m_downloadDir(platform::downloadsDir())
    , m_unpackDir(platform::downloadsDir() + QStringLiteral("/tmp/"))
{
    if (QFileInfo::exists(m_unpackDir))
        CDiskObject().RemoveDirectories(m_unpackDir);
    QDir().mkdir(m_unpackDir);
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

void CPackageDownloader::Start(const QString& address, const QString& pageDigest, const QString& pageVersion)
{
    // Nothing unsigned is installed: without a key a download could never be used.
    if (CUpdaterIni::GetPublicKey().isEmpty()) {
        WriteUpdateLog(QStringLiteral("Renewer.ini 中没有升级包的公钥 [setting] publickey，不下载也不安装。"));
        return;
    }
    m_packagePath = PackagePath(pageVersion);
    if (InstallStep(m_packagePath, pageDigest, m_unpackDir))
        return;
    Download(address);
}

bool CPackageDownloader::InstallStep(const QString& packagePath, const QString& pageDigest, const QString& unpackDir)
{
    if (packagePath.isEmpty()) {
        WriteUpdateLog(QStringLiteral("DownLoadFiniFile Empty!"));
        return false;
    }
    if (!QFileInfo(packagePath).isFile())
        return false;
    Q_UNUSED(pageDigest); // m_info holds the same digest
    if (!m_info.CheckDigest(packagePath)) {
        WriteUpdateLog(QStringLiteral("下载的安装包文件MD5校验失败，删除该文件。"));
        DeletePackage(packagePath);
        return false;
    }
    QFile signature(signaturePath(packagePath));
    const QByteArray signatureText =
        signature.open(QIODevice::ReadOnly) ? signature.read(kMaxSignatureBytes) : QByteArray();
    signature.close();
    if (!package_signature::VerifyFile(packagePath, signatureText, CUpdaterIni::GetPublicKey().toLatin1())) {
        WriteUpdateLog(QStringLiteral("安装包签名校验失败，删除该文件。"));
        DeletePackage(packagePath);
        return false;
    }
    WriteUpdateLog(QStringLiteral("提示发现新的版本，需要升级。"));
    if (platform::messageBox(QStringLiteral("发现新的版本，需要升级 松岚工程量计算软件 吗？"),
                             QStringLiteral("松岚升级管理"), platform::MB_ICONQUESTION | platform::MB_YESNO)
        == platform::IDNO)
        return true;
    CProgressNotifier::Singleton().Restore();
    const bool installed = CUnzipDir::Run(packagePath, unpackDir);
    CUpdaterIni::WriteInstall(false);
    if (installed)
        return true;
    DeletePackage(packagePath);
    return false;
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
    const CRenewerPacing& pacing = CRenewerPacing::Current();
    CHttpFetch http;
    qint64 total = 0;
    const auto result = http.Download(url, partPath, total, kChunkBytes, [&](qint64 have) {
        CProgressNotifier::Singleton().Progress(double(have) / double(total));
        PauseWithEvents(pacing.chunkPauseMs);
    });
    if (result != CHttpFetch::Resume::Complete)
        return;
    if (!m_info.CheckDigest(partPath)) {
        // A complete file with the wrong bytes would be checked again and again on every
        // later run; only a new download can mend it.
        WriteUpdateLog(QStringLiteral("下载的安装包文件MD5校验失败，删除该文件。"));
        QFile::remove(partPath);
        return;
    }
    QByteArray signatureText;
    bool overran = false;
    if (!http.Get(QUrl(address.trimmed() + QStringLiteral(".sig")), kMaxSignatureBytes, signatureText, overran)
        || overran) {
        WriteUpdateLog(QStringLiteral("未能下载安装包的签名 %1.sig").arg(address.trimmed()));
        return;
    }
    QSaveFile signature(signaturePath(m_packagePath));
    if (!signature.open(QIODevice::WriteOnly) || signature.write(signatureText) != signatureText.size()
        || !signature.commit()) {
        WriteUpdateLog(QStringLiteral("未能保存安装包的签名 %1").arg(signaturePath(m_packagePath)));
        return;
    }
    CProgressNotifier::Singleton().Done();
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(m_packagePath).constData()) != 0) {
        WriteUpdateLog(QStringLiteral("从 %1 重命名到 %2 失败。").arg(partPath, m_packagePath));
        return;
    }
    CUpdaterIni::WriteInstall(true);
    PauseWithEvents(pacing.afterDoneMs);
}
