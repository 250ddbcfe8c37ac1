#pragma once

#include "renewer/RenewerExport.h"

#include <QString>
#include <memory>

class CUpdateInfo;

// The worker's job: read the update page, then install a package downloaded before or
// download a newer one.
class RENEWER_EXPORT CDownloadPack {
public:
    CDownloadPack();
    virtual ~CDownloadPack();

    // Never throws.
    virtual void Run();

private:
    std::unique_ptr<CUpdateInfo> m_info;
};

// The update page at [setting] url.
class RENEWER_EXPORT CMainPageUrl {
public:
    explicit CMainPageUrl(const QString& url);

    // None when the page cannot be read or does not carry the update pattern.
    std::unique_ptr<CUpdateInfo> CreateContent() const;

    static constexpr qsizetype kPageBytes = 40959;

private:
    QString m_url;
};
