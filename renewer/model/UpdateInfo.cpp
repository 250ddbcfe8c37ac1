/*
 * Reads the update page, decides whether its version is due and starts the download. ParsePage
 * cuts the page into groups and passes them to the setters; SetPageVersion also settles
 * m_updateNeeded, which StartDownload tests before it picks an address. The digest from the page
 * is kept for comparing with a file's MD5, and the fingerprint sums up the whole offer.
 */
#include "renewer/model/UpdateInfo.h"

#include "platform/codepage/AnsiCodePage.h"
#include "renewer/model/PackageDownloader.h"
#include "renewer/model/UpdateLog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <boost/regex.hpp>

namespace {

// The page is GB2312/GBK: the pattern's Chinese words are matched as code-page bytes.
const boost::regex& pagePattern()
{
    // Built once, on first use, since compiling the pattern for each page would be wasted work.
    static const boost::regex pattern = [] {
        // The groups are counted by their brackets, so adding or removing one shifts the numbers
        // ParsePage uses. The leading group is greedy: if the version phrase occurs several times,
        // the last one that lets the rest match is taken.
        const QString text = QStringLiteral("([\\s\\S]*)当前最新版本是([\\s]*)([0-9.]*)([\\s\\S]*)")
            + QStringLiteral("除本网站外，另外的下载地址([\\s\\S]*)")
            + QStringLiteral("软件压缩包的校验码MD5\\[([a-fA-F0-9]*)\\]") + QStringLiteral("([\\s\\S]*)");
        const QByteArray bytes = platform::toAnsi(text);
        return boost::regex(bytes.constData(), bytes.constData() + bytes.size(), boost::regex::perl | boost::regex::icase);
    }();
    return pattern;
}

const boost::regex& addressPattern()
{
    static const boost::regex pattern("[a-zA-z]+://[^\\s]*", boost::regex::perl | boost::regex::icase);
    return pattern;
}

} // namespace

CUpdateInfo::CUpdateInfo(const QString& installedVersion)
    : m_installedVersion(installedVersion)
{
}

bool CUpdateInfo::IsNewer(const QString& installed, const QString& page)
{
    if (installed.isEmpty() || page.isEmpty() || installed == page)
        return false;
    const QStringList a = installed.split(u'.');
    const QStringList b = page.split(u'.');
    if (a.size() != 4 || b.size() != 4)
        return false;
    return a[2].toLongLong() < b[2].toLongLong();
}

void CUpdateInfo::SetPageVersion(const QByteArray& version)
{
    m_pageVersion = QString::fromLatin1(version);
    m_updateNeeded = IsNewer(m_installedVersion, m_pageVersion);
}

void CUpdateInfo::SetAddressBlock(const QByteArray& block)
{
    // The lowered copy only serves to find the tag in either case; it has the same length, so its
    // offsets also fit the original block, from which the pieces are cut.
    const QByteArray lower = block.toLower();
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = lower.indexOf("<br>", from);
        // A length of -1 takes the rest of the block, so the text after the last tag counts too.
        // For "a<br>b" the pieces are "a" from 0 and "b" from 5.
        const QByteArray piece = block.mid(from, at < 0 ? -1 : at - from);
        // The search only asks whether an address occurs; the entire piece is stored, including
        // any text around it.
        if (boost::regex_search(piece.constBegin(), piece.constEnd(), addressPattern()))
            m_addresses << platform::fromAnsi(piece);
        if (at < 0)
            break;
        from = at + 4;
    }
}

bool CUpdateInfo::ParsePage(const QByteArray& page)
{
    boost::cmatch match;
    try {
        if (!boost::regex_search(page.constBegin(), page.constEnd(), match, pagePattern()))
            return false;
    } catch (const std::runtime_error&) {
        // Boost gives up on pathological pages rather than run for ever.
        return false;
    }
    // The match holds pointers into the page, so each group is copied out while the page is still
    // alive.
    auto group = [&](int i) { return QByteArray(match[i].first, match[i].second - match[i].first); };
    SetPageVersion(group(3));
    SetAddressBlock(group(5));
    SetPageDigest(group(6));
    return true;
}

void CUpdateInfo::StartDownload()
{
    if (!m_updateNeeded) {
        WriteUpdateLog(QStringLiteral("无需升级"));
        return;
    }
    if (m_addresses.isEmpty())
        return;
    const QString address = m_addresses.size() == 1
        ? m_addresses.front()
        : m_addresses[QRandomGenerator::global()->bounded(int(m_addresses.size()))];
    CPackageDownloader(*this).Start(address, m_pageDigest, m_pageVersion);
}

QString CUpdateInfo::PageFingerprint() const
{
    // The digest is lowered so that a mere change of case keeps the fingerprint; the order of the
    // addresses does matter.
    const QString said = m_pageDigest.toLower() + u'\n' + m_addresses.join(u'\n');
    return m_pageVersion + u' '
        + QString::fromLatin1(QCryptographicHash::hash(said.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString CUpdateInfo::FileMd5(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool CUpdateInfo::CheckDigest(const QString& path) const
{
    return MatchesDigest(FileMd5(path));
}

bool CUpdateInfo::MatchesDigest(const QString& md5) const
{
    // An unreadable file has an empty MD5, and the page pattern also accepts an empty digest;
    // without the first test those two would match.
    return !md5.isEmpty() && md5.compare(m_pageDigest, Qt::CaseInsensitive) == 0;
}
