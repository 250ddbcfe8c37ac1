/*
 * Reads a zip archive with minizip and refuses entries that could land outside the target folder.
 * After Open, Check walks the directory, vets each name and type through ReadEntry, reads the file
 * contents once and keeps the accepted items. Write later returns to an item by its stored
 * position and sends its content to a device. Failures leave a message in m_error, and
 * m_archiveFault is set where the archive is to blame.
 */
#include "renewer/model/ZipExtractor.h"

#include "platform/codepage/AnsiCodePage.h"
#include "renewer/model/UpdateLog.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <minizip/ioapi.h>
#include <minizip/unzip.h>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kHostUnix = 3;
constexpr unsigned kDosFolder = 0x10;
constexpr int kBlockBytes = 2048;

bool isMyData(const QString& firstPart)
{
    return firstPart.compare(QStringLiteral("MyData"), Qt::CaseInsensitive) == 0;
}

// minizip's stdio functions over a duplicate of the descriptor passed as `opaque`.
voidpf openDescriptor(voidpf opaque, const void*, int)
{
    // minizip closes the stream it is given, so it gets a duplicate and the caller's descriptor
    // stays open. The two share one file position.
    const int fd = ::dup(*static_cast<const int*>(opaque));
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

} // namespace

CZipExtractor::~CZipExtractor()
{
    Close();
}

bool CZipExtractor::Open(const QString& archivePath)
{
    Close();
    if (archivePath.isEmpty())
        return false;
    m_zip = unzOpen64(QFile::encodeName(QFileInfo(archivePath).absoluteFilePath()).constData());
    if (!m_zip)
        m_error = QStringLiteral("无法打开安装包 %1").arg(archivePath);
    return m_zip != nullptr;
}

bool CZipExtractor::Open(int fd)
{
    // Closing first releases an archive from an earlier Open and forgets its items, whose
    // positions apply to that archive only.
    Close();
    if (fd < 0)
        return false;
    zlib_filefunc64_def functions;
    fill_fopen64_filefunc(&functions);
    // Replaces just the opening step, so it must follow the fill; reading, seeking and closing
    // stay minizip's own stdio functions.
    functions.zopen64_file = openDescriptor;
    m_source = fd;
    // minizip keeps this pointer with the open archive, so it points to a member and not to the
    // parameter, which ends with this call.
    functions.opaque = &m_source;
    m_zip = unzOpen2_64("package", &functions);
    if (!m_zip) {
        m_error = QStringLiteral("无法打开安装包");
        m_archiveFault = true;
    }
    return m_zip != nullptr;
}

bool CZipExtractor::Close()
{
    m_items.clear();
    if (!m_zip)
        return true;
    const bool ok = unzClose(m_zip) == UNZ_OK;
    m_zip = nullptr;
    return ok;
}

bool CZipExtractor::ReadEntry(Item& entry, bool& skipped)
{
    unz_file_info64 info{};
    char name[4096];
    if (unzGetCurrentFileInfo64(m_zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
        m_error = QStringLiteral("安装包的目录已损坏");
        m_archiveFault = true;
        return false;
    }
    // The name is cut to what the buffer can hold: a stated length of 5000 still gives 4095 bytes.
    const QByteArray raw(name, qsizetype(qMin<uLong>(info.size_filename, sizeof name - 1)));
    // Flag bit 0x800 marks a UTF-8 name in the zip format; other names are taken as code-page
    // bytes.
    entry.name = (info.flag & 0x800) ? QString::fromUtf8(raw) : platform::fromAnsi(raw);
    auto refuse = [&](const QString& why) {
        m_error = QStringLiteral("安装包的条目 %1 %2，拒绝安装").arg(entry.name, why);
        m_archiveFault = true;
        return false;
    };

    QString name16 = entry.name;
    // Backslashes count as separators too, so the checks below also see the parts of a name such
    // as "a\..\b".
    name16.replace(u'\\', u'/');
    if (name16.startsWith(u'/'))
        return refuse(QStringLiteral("是绝对路径"));
    QStringList parts;
    // Empty parts and "." vanish, so "a//./b" becomes "a/b"; ".." is refused outright, even where
    // it would stay inside the folder.
    for (const QString& part : name16.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..")
            return refuse(QStringLiteral("指向解压目录之外"));
        if (part.contains(u':'))
            return refuse(QStringLiteral("含有盘符"));
        if (part != u".")
            parts << part;
    }

    // For entries made on Unix, the upper 16 bits of the external attributes hold the file mode;
    // other hosts do not fill them that way, hence the host test beside each use.
    const unsigned mode = unsigned(info.external_fa >> 16);
    const unsigned type = mode & S_IFMT;
    const bool unixHost = (info.version >> 8) == kHostUnix;
    if (unixHost && type == S_IFLNK)
        return refuse(QStringLiteral("是符号链接"));
    // Type 0 is let through because some archivers store only the permission bits.
    if (unixHost && type != 0 && type != S_IFREG && type != S_IFDIR)
        return refuse(QStringLiteral("是设备或特殊文件"));
    entry.folder = name16.endsWith(u'/') || (info.external_fa & kDosFolder) || (unixHost && type == S_IFDIR);
    entry.permissions = unixHost ? (mode & 0777) : 0;
    entry.relative = parts.join(u'/');
    // Only the first part counts: "mydata/x" is skipped while "bin/MyData/x" is not. An entry with
    // no parts left, such as "./", is skipped as well.
    skipped = parts.isEmpty() || isMyData(parts.front());
    const tm_unz& t = info.tmu_date;
    // minizip counts months from 0 and QDate from 1.
    entry.time = QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                           QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)));
    unz64_file_pos position{};
    unzGetFilePos64(m_zip, &position);
    // The position is what lets Write come back to this entry without searching by name.
    entry.directoryOffset = position.pos_in_zip_directory;
    entry.index = position.num_of_file;
    return true;
}

bool CZipExtractor::Check()
{
    m_items.clear();
    if (!m_zip)
        return false;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(m_zip, &global) != UNZ_OK || global.number_entry == 0) {
        m_error = QStringLiteral("安装包是空的");
        m_archiveFault = true;
        return false;
    }
    QList<Item> items;
    int status = unzGoToFirstFile(m_zip);
    while (status == UNZ_OK) {
        Item entry;
        bool skipped = false;
        // With no output device ReadCurrent only tests the content. Folders and skipped entries
        // are not read, but their names have been vetted by then.
        if (!ReadEntry(entry, skipped) || (!entry.folder && !skipped && !ReadCurrent(entry.name, nullptr)))
            return false;
        if (!skipped)
            items << entry;
        else if (!entry.relative.isEmpty())
            WriteUpdateLog(QStringLiteral("不安装用户数据目录中的 %1").arg(entry.name));
        status = unzGoToNextFile(m_zip);
    }
    // The walk must end at the end of the list; any other status means that the directory broke
    // off.
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        m_error = QStringLiteral("安装包的目录已损坏");
        m_archiveFault = true;
        return false;
    }
    // Items are published only after the whole archive has passed, so a failed Check leaves the
    // list empty.
    m_items = items;
    return true;
}

bool CZipExtractor::ReadCurrent(const QString& name, QIODevice* out)
{
    if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
        m_error = QStringLiteral("无法读取安装包的条目 %1").arg(name);
        m_archiveFault = true;
        return false;
    }
    char block[kBlockBytes];
    int n = 0;
    bool written = true;
    while ((n = unzReadCurrentFile(m_zip, block, sizeof block)) > 0) {
        // If the device takes less than the block, its own message is kept and the archive is not
        // blamed, for example when the disk is full.
        if (out && out->write(block, n) != n) {
            written = false;
            m_error = out->errorString();
            break;
        }
    }
    // The CRC is checked when the entry is closed.
    const bool whole = unzCloseCurrentFile(m_zip) == UNZ_OK && n == 0;
    // n is 0 only when the entry was read to its end; a negative value is a read or unpacking
    // error.
    if (written && !whole) {
        m_error = QStringLiteral("安装包的条目 %1 已损坏").arg(name);
        m_archiveFault = true;
    }
    return written && whole;
}

bool CZipExtractor::Write(const Item& item, QIODevice& out)
{
    unz64_file_pos position{item.directoryOffset, item.index};
    // Moving to another entry changes minizip's current file, so items can be written in any order
    // but only one at a time.
    if (!m_zip || unzGoToFilePos64(m_zip, &position) != UNZ_OK) {
        m_error = QStringLiteral("无法读取安装包的条目 %1").arg(item.name);
        m_archiveFault = true;
        return false;
    }
    return ReadCurrent(item.name, &out);
}
