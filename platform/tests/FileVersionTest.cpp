/*
 * Builds small ELF files in memory, writes each to a temporary folder and checks which version
 * string is read from it. The default image is a valid 64-bit file, and each variant changes one
 * property of it, so a failing label points at a single cause. Files that are damaged, big-endian
 * or lack the exact section must give an empty string.
 */
#include "platform/testsupport/TestEnvironment.h"
#include "platform/version/FileVersion.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A minimal ELF file: header, the section contents, then the section header table with a null
// section, the name table and one section named `name` holding `content`.
struct ElfImage {
    bool is64 = true;
    // Goes only into the header's byte-order mark; the numbers in the image are written
    // little-endian whatever its value.
    char byteOrder = 1; // 1 little-endian, 2 big-endian
    QByteArray name = ".vlversion";
    // Nine bytes: the eight characters and the zero that ends them.
    QByteArray content = QByteArray("6.0.11.0", 9);
    quint32 nameOffsetShift = 0; // added to the section's name offset
    quint16 nameTableIndex = 1;
    bool cutTable = false;       // the file ends inside the section header table

    QByteArray bytes() const
    {
        // Header and section entry sizes are fixed by the ELF format for each width.
        const int headerSize = is64 ? 64 : 52;
        const int entrySize = is64 ? 64 : 40;
        const QByteArray names = QByteArray(1, '\0') + ".shstrtab" + '\0' + name + '\0';
        QByteArray file(headerSize, '\0');
        file.replace(0, 4, "\x7f" "ELF");
        file[4] = is64 ? 2 : 1;
        file[5] = byteOrder;
        file[6] = 1;
        // Each offset is the file size just before its part is appended. In the default image the
        // names start at 64, the content at 64 + 22 = 86 and the section table at 86 + 9 = 95.
        const quint64 namesAt = file.size();
        file += names;
        const quint64 contentAt = file.size();
        file += content;
        const quint64 tableAt = file.size();
        struct Section {
            quint32 name;
            quint64 offset;
            quint64 size;
        } sections[] = {{0, 0, 0}, {1, namesAt, quint64(names.size())},
                        {quint32(11 + nameOffsetShift), contentAt, quint64(content.size())}};
        for (const Section& s : sections) {
            // Fields not set below, the section type among them, stay zero, so the section can be
            // recognised only by its name.
            QByteArray entry(entrySize, '\0');
            put32(entry, 0, s.name);
            if (is64) {
                put64(entry, 0x18, s.offset);
                put64(entry, 0x20, s.size);
            } else {
                put32(entry, 0x10, quint32(s.offset));
                put32(entry, 0x14, quint32(s.size));
            }
            file += entry;
        }
        if (is64) {
            // The header is filled in last, since the table's offset is known only once the names
            // and content are in place.
            put64(file, 0x28, tableAt);
            put16(file, 0x3A, quint16(entrySize));
            put16(file, 0x3C, 3);
            put16(file, 0x3E, nameTableIndex);
        } else {
            put32(file, 0x20, quint32(tableAt));
            put16(file, 0x2E, quint16(entrySize));
            put16(file, 0x30, 3);
            put16(file, 0x32, nameTableIndex);
        }
        // Half of the last entry goes, which is the version section's own, while the header still
        // announces three entries. In the 64-bit form its name and offset survive but its size is
        // lost.
        if (cutTable)
            file.chop(entrySize / 2);
        return file;
    }

    // These overwrite bytes in place and never grow the array, so `at` plus the value's width must
    // lie within it.
    static void put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
    static void put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
    static void put64(QByteArray& b, int at, quint64 v) { qToLittleEndian(v, b.data() + at); }
};

} // namespace

TEST(FileVersion, ReadsTheVersionSectionOfElfFilesOfEitherWidth)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("elf"));
    ElfImage e64;
    ElfImage e32;
    e32.is64 = false;
    ElfImage blanks;
    // The 14 bytes hold a blank on either side of the version, then a zero and a tail that must
    // not reach the result.
    blanks.content = QByteArray(" 1.2.3.4 \0junk", 14);
    ElfImage unterminated;
    unterminated.content = "7.0.0.1";
    ElfImage bigEndian;
    bigEndian.byteOrder = 2;
    ElfImage otherName;
    // One name extends the wanted one and the next is a prefix of it, so a comparison of only the
    // shared characters would accept a wrong section.
    otherName.name = ".vlversions";
    ElfImage prefixName;
    prefixName.name = ".vlver";
    ElfImage tooLong;
    tooLong.content = QByteArray(257, '1');
    ElfImage nameOutside;
    // The name normally starts at 11, after the leading zero and ".shstrtab" with its own zero;
    // 1011 lies far past the 22-byte table.
    nameOutside.nameOffsetShift = 1000;
    ElfImage badNameTable;
    // With three sections the valid indexes are 0 to 2, so 3 is the first one outside.
    badNameTable.nameTableIndex = 3;
    ElfImage cut;
    cut.cutTable = true;
    const struct {
        const char* label;
        QByteArray bytes;
        QString version;
    } cases[] = {
        {"64-bit", e64.bytes(), QStringLiteral("6.0.11.0")},
        {"32-bit", e32.bytes(), QStringLiteral("6.0.11.0")},
        {"blanks and a tail after the zero", blanks.bytes(), QStringLiteral("1.2.3.4")},
        {"no terminating zero", unterminated.bytes(), QStringLiteral("7.0.0.1")},
        {"big-endian", bigEndian.bytes(), QString()},
        {"longer name", otherName.bytes(), QString()},
        {"shorter name", prefixName.bytes(), QString()},
        {"section too long for a version", tooLong.bytes(), QString()},
        {"name offset outside the name table", nameOutside.bytes(), QString()},
        {"name table index out of range", badNameTable.bytes(), QString()},
        {"section table cut off", cut.bytes(), QString()},
        {"header only", e64.bytes().left(40), QString()},
        {"empty file", QByteArray(), QString()},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir + QStringLiteral("/file") + QString::number(n++);
        ASSERT_TRUE(testsupport::writeFile(path, c.bytes));
        EXPECT_EQ(platform::readFileVersion(path), c.version) << c.label;
    }
    // A file that cannot be found gives the same empty string as one without a version.
    EXPECT_EQ(platform::readFileVersion(dir + QStringLiteral("/missing")), QString());
}
