/*
 * Finds one named section in an ELF file and returns its text. The file header leads to the
 * section table, that to the table of section names, and a matching name to the content; readAt
 * checks each range against the file size before reading. A failure at any step gives an empty
 * string.
 */
#include "platform/version/FileVersion.h"

#include <QFile>

#include <cstring>

namespace platform {
namespace {

// Versions are short: a section longer than this is not ours.
constexpr quint64 kMaxVersionBytes = 256;

template <class T>
T readLe(const QByteArray& bytes, qsizetype offset)
{
    // Goes from the last byte down, so the host's byte order does not matter: the bytes 34 12 give
    // 0x12, then 0x1234.
    T value = 0;
    for (qsizetype i = qsizetype(sizeof(T)) - 1; i >= 0; --i)
        value = T((value << 8) | quint8(bytes[offset + i]));
    return value;
}

bool readAt(QFile& file, quint64 offset, quint64 length, QByteArray& out)
{
    // The length is compared with what remains after the offset, because offset + length could
    // overflow.
    if (offset > quint64(file.size()) || length > quint64(file.size()) - offset || !file.seek(qint64(offset)))
        return false;
    out = file.read(qint64(length));
    return quint64(out.size()) == length;
}

} // namespace

QString readFileVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray header;
    // A 32-bit ELF header has only 52 bytes, so a tiny file may be shorter than 64.
    if (!readAt(file, 0, 64, header) && !readAt(file, 0, 52, header))
        return {};
    if (!header.startsWith("\x7f" "ELF") || header[5] != 1 /* little-endian */)
        return {};
    const bool is64 = header[4] == 2;
    if (!is64 && header[4] != 1)
        return {};
    if (is64 && header.size() < 64)
        return {};

    const quint64 shoff = is64 ? readLe<quint64>(header, 0x28) : readLe<quint32>(header, 0x20);
    const quint16 shentsize = readLe<quint16>(header, is64 ? 0x3A : 0x2E);
    const quint16 shnum = readLe<quint16>(header, is64 ? 0x3C : 0x30);
    const quint16 shstrndx = readLe<quint16>(header, is64 ? 0x3E : 0x32);
    const quint16 minEntry = is64 ? 64 : 40;
    // Larger entries are accepted since shentsize is the stride. The last test keeps the lookup of
    // the name table inside the section table.
    if (shoff == 0 || shnum == 0 || shentsize < minEntry || shstrndx >= shnum)
        return {};

    QByteArray table;
    if (!readAt(file, shoff, quint64(shentsize) * shnum, table))
        return {};
    struct Section {
        quint32 name;
        quint64 offset;
        quint64 size;
    };
    auto section = [&](quint16 index) {
        const qsizetype at = qsizetype(index) * shentsize;
        if (is64)
            return Section{readLe<quint32>(table, at), readLe<quint64>(table, at + 0x18), readLe<quint64>(table, at + 0x20)};
        return Section{readLe<quint32>(table, at), readLe<quint32>(table, at + 0x10), readLe<quint32>(table, at + 0x14)};
    };

    const Section names = section(shstrndx);
    QByteArray nameTable;
    if (names.size > (1u << 24) || !readAt(file, names.offset, names.size, nameTable))
        return {};
    static const QByteArray wanted(".vlversion");
    for (quint16 i = 0; i < shnum; ++i) {
        const Section s = section(i);
        if (s.name >= quint64(nameTable.size()))
            continue;
        const char* name = nameTable.constData() + s.name;
        const qsizetype room = nameTable.size() - qsizetype(s.name);
        // The name may lack its zero byte at the table's end, so the search is bounded. Comparing
        // lengths first refuses longer names that merely begin alike.
        if (qsizetype(::strnlen(name, size_t(room))) != wanted.size() || wanted != QByteArray(name, wanted.size()))
            continue;
        QByteArray content;
        if (s.size > kMaxVersionBytes || !readAt(file, s.offset, s.size, content))
            return {};
        const qsizetype end = content.indexOf('\0');
        return QString::fromLatin1(end < 0 ? content : content.left(end)).trimmed();
    }
    return {};
}

} // namespace platform
