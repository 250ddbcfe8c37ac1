/*
 * Carries out one update check: undo an interrupted copy, take the page address from the ini, let
 * CMainPageUrl fetch and parse the page, then pass control to the resulting CUpdateInfo through
 * StartDownload. CreateContent returns null for an address it will not fetch, an empty page or one
 * that does not parse, and Run then only logs an error.
 */
#include "renewer/model/DownloadPack.h"

#include "platform/msgbox/MessageBox.h"
#include "renewer/model/DiskObject.h"
#include "renewer/model/HttpFetch.h"
#include "renewer/model/UpdateInfo.h"
#include "renewer/model/UpdateLog.h"
#include "renewer/model/UpdaterIni.h"

CDownloadPack::CDownloadPack() = default;
CDownloadPack::~CDownloadPack() = default;

void CDownloadPack::Run()
{
    try {
        WriteUpdateLog(QStringLiteral("CDownloadPack::Run..."));
        // An installation cut off by a crash or power loss is undone before anything else.
        CDiskObject::FinishInterruptedCopy(CUpdaterIni::GetProgramDir());
        // The parsed page stays in the object, so a second Run reuses it without fetching; after a
        // failure it is still null and the page is tried again.
        if (!m_info) {
            const QString url = CUpdaterIni::GetPageUrl();
            if (url.isEmpty()) {
                WriteUpdateLog(QStringLiteral("Renewer.ini 中没有升级信息页的地址 [setting] url，不检查更新。"));
                return;
            }
            m_info = CMainPageUrl(url).CreateContent();
        }
        if (m_info)
            m_info->StartDownload();
        else
            WriteUpdateLog(QStringLiteral("CDownloadPack::Run error."));
    } catch (...) {
    }
}

CMainPageUrl::CMainPageUrl(const QString& url)
    : m_url(url)
{
}

std::unique_ptr<CUpdateInfo> CMainPageUrl::CreateContent() const
{
    WriteUpdateLog(QStringLiteral("CMainPageUrl::CreateContent ...."));
    const QUrl url(m_url.trimmed());
    QByteArray page;
    if (CHttpFetch::IsFetchable(url)) {
        bool overran = false;
        if (!CHttpFetch().Get(url, kPageBytes, page, overran))
            page.clear();
        if (overran)
            platform::messageBox(QStringLiteral("File overran buffer -- not cached"));
        // A page that overran still goes on with its first kPageBytes bytes. Text after a zero
        // byte is dropped, so a page that begins with one counts as empty.
        const qsizetype zero = page.indexOf('\0');
        if (zero >= 0)
            page.truncate(zero);
    } else {
        WriteUpdateLog(QStringLiteral("只从 http 或 https 地址读取升级信息：%1").arg(m_url));
    }
    auto info = std::make_unique<CUpdateInfo>(CUpdaterIni::GetInstalledVersion());
    if (page.isEmpty()) {
        WriteUpdateLog(QStringLiteral("未能从主页上获取升级信息。"));
        return nullptr;
    }
    if (!info->ParsePage(page)) {
        WriteUpdateLog(QStringLiteral("升级信息格式不对，提取版本号和Url出错。"));
        return nullptr;
    }
    WriteUpdateLog(QStringLiteral("CMainPageUrl::CreateContent ok."));
    return info;
}
