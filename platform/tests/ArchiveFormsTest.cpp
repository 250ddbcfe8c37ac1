/*
 * Pins the exact bytes CArchive writes for numbers, texts, counts and collections, and what it
 * makes of them when reading. Tests hand a callback to storeBytes to collect the output of a
 * storing archive, or to loadBytes to run a loading one over given bytes. Expected bytes are
 * spelled out in hex, so a mistake made alike in writing and reading can't cancel itself out.
 * Damaged input and use in the wrong direction must end in a CArchiveException with the right
 * cause.
 */
#include "ArchiveTestSupport.h"

#include "platform/archive/CByteArray.h"
#include "platform/archive/CException.h"
#include "platform/archive/CStringArray.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace archivetest;
using platform::CArchive;
using platform::CArchiveException;

namespace {

TEST(ArchiveForms, NumbersAreRawLittleEndian)
{
    const QByteArray bytes = storeBytes([](CArchive& ar) {
        ar << std::int8_t(-2) << std::uint8_t(0xAB) << std::int16_t(-3) << std::uint16_t(0x1234)
           << std::int32_t(-5) << std::uint32_t(0xDEADBEEF) << std::int64_t(-7) << 0x0102030405060708ull
           << 1.5f << 2.5 << true << false;
    });
    // Values follow one another with no type tag or padding. Negative numbers are two's
    // complement, so -3 in 16 bits is 0xFFFD and lands as "fdff"; 1.5f is 0x3FC00000 and lands as
    // "0000c03f". A bool takes one byte.
    EXPECT_EQ(bytes, hex("fe" "ab" "fdff" "3412" "fbffffff" "efbeadde" "f9ffffffffffffff" "0807060504030201"
                         "0000c03f" "0000000000000440" "01" "00"));

    loadBytes(bytes, [](CArchive& ar) {
        std::int8_t i8; std::uint8_t u8; std::int16_t i16; std::uint16_t u16; std::int32_t i32;
        std::uint32_t u32; std::int64_t i64; unsigned long long u64; float f; double d; bool t, n;
        // The stream doesn't say what it holds, so the reads must repeat the order and widths of
        // the writes.
        ar >> i8 >> u8 >> i16 >> u16 >> i32 >> u32 >> i64 >> u64 >> f >> d >> t >> n;
        EXPECT_EQ(i8, -2); EXPECT_EQ(u8, 0xAB); EXPECT_EQ(i16, -3); EXPECT_EQ(u16, 0x1234);
        EXPECT_EQ(i32, -5); EXPECT_EQ(u32, 0xDEADBEEFu); EXPECT_EQ(i64, -7); EXPECT_EQ(u64, 0x0102030405060708ull);
        EXPECT_EQ(f, 1.5f); EXPECT_EQ(d, 2.5); EXPECT_TRUE(t); EXPECT_FALSE(n);
    });
}

TEST(ArchiveForms, AnyNonZeroByteReadsAsTrue)
{
    loadBytes(hex("02"), [](CArchive& ar) {
        bool value = false;
        ar >> value;
        EXPECT_TRUE(value);
    });
}

// Length counts UTF-16 units, each of which takes two bytes after the header.
struct TextCase {
    qsizetype length;
    const char* header; // hex of the bytes before the characters
};

TEST(ArchiveForms, TextsTakeTheLengthFormOfTheirSize)
{
    // "fffeff" marks a Unicode text, then comes its length: one byte up to 254, else "ff" and 16
    // bits, else "ffff" as well and 32 bits. 0xFFFE already needs the widest form, because "ff"
    // followed by "feff" is the Unicode mark itself. 70000 is 0x11170, hence "70110100".
    const TextCase cases[] = {
        {0, "fffeff00"},
        {1, "fffeff01"},
        {254, "fffefffe"},
        {255, "fffeffffff00"},
        {0xFFFD, "fffeffff" "fdff"},
        {0xFFFE, "fffeffff" "ffff" "feff0000"},
        {70000, "fffeffff" "ffff" "70110100"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.length);
        QString text(c.length, QChar(u'字'));
        // A first character unlike the rest lets the checks below notice a text that starts in the
        // wrong place.
        if (c.length > 0)
            text[0] = u'A';
        const QByteArray bytes = storeBytes([&](CArchive& ar) { ar << text; });
        const QByteArray header = hex(c.header);
        ASSERT_EQ(bytes.size(), header.size() + c.length * 2);
        EXPECT_EQ(bytes.left(header.size()).toHex(), header.toHex());
        if (c.length > 0) {
            EXPECT_EQ(bytes.mid(header.size(), 2), hex("4100"));
            if (c.length > 1) {
                EXPECT_EQ(bytes.right(2), hex("575b")); // 字 is U+5B57
            }
        }
        QString back;
        EXPECT_EQ(loadBytes(bytes, [&](CArchive& ar) { ar >> back; }, 128), 0u);
        EXPECT_EQ(back, text);
    }
}

TEST(ArchiveForms, AnsiTextsAreReadAsCp936)
{
    struct AnsiCase {
        QByteArray bytes;
        QString text;
    };
    const QByteArray longAnsi(300, 'x');
    // Without the Unicode mark the length counts bytes, not characters: "04" covers the two
    // characters of 工程. 300 is 0x012C, given once in 16 bits and once in 32; the wider form is
    // accepted although the number would fit the shorter one.
    const AnsiCase cases[] = {
        {hex("00"), QString()},
        {hex("03616263"), QStringLiteral("abc")},
        {hex("04b9a4b3cc"), QStringLiteral("工程")},
        {hex("ff2c01") + longAnsi, QString::fromLatin1(longAnsi)},
        {hex("ffffff2c010000") + longAnsi, QString::fromLatin1(longAnsi)},
    };
    for (const AnsiCase& c : cases) {
        SCOPED_TRACE(c.bytes.left(8).toHex().toStdString());
        // Old content must be replaced, even by the empty text of the first case.
        QString text = QStringLiteral("junk");
        EXPECT_EQ(loadBytes(c.bytes, [&](CArchive& ar) { ar >> text; }), 0u);
        EXPECT_EQ(text, c.text);
    }
}

TEST(ArchiveForms, CountsUseTheLongFormFrom0xFFFF)
{
    // 0xFFFF announces a 32-bit count, so a count of exactly 0xFFFF can't use the short form and
    // becomes "ffff" plus "ffff0000". Unlike a text length, 0xFFFE still fits in 16 bits here.
    const struct {
        std::uint64_t count;
        const char* bytes;
    } cases[] = {
        {0, "0000"}, {1, "0100"}, {0xFFFE, "feff"}, {0xFFFF, "ffffffff0000"}, {70000, "ffff70110100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const QByteArray bytes = storeBytes([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(bytes.toHex(), QByteArray(c.bytes));
        // A count is only believed when that many bytes follow.
        const QByteArray padded = bytes + QByteArray(static_cast<qsizetype>(c.count), '\0');
        loadBytes(padded, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(ArchiveForms, CollectionsRoundTripInMfcForm)
{
    platform::CStringArray texts(QStringList {QStringLiteral("a"), QStringLiteral("钢")});
    platform::CMapStringToString map;
    // k2 goes in first, yet the expected bytes start with k1: the stored order isn't the order of
    // insertion.
    map.SetAt(QStringLiteral("k2"), QStringLiteral("v2"));
    map.SetAt(QStringLiteral("k1"), QStringLiteral("v1"));
    platform::CByteArray block(QByteArray("\x01\x02\x03", 3));
    platform::CWordArray words({1, 0xFFFF});
    platform::CDWordArray dwords({7, 0x80000000u});

    const QByteArray bytes = storeBytes([&](CArchive& ar) {
        texts.Serialize(ar);
        map.Serialize(ar);
        block.Serialize(ar);
        words.Serialize(ar);
        dwords.Serialize(ar);
    });
    // Each collection is a count followed by its elements. The count is of elements, not bytes:
    // the last block is 2, then 7 and 0x80000000 in four bytes each. For the map it counts pairs.
    const QByteArray expected = hex("0200") + shortText(QStringLiteral("a")) + shortText(QStringLiteral("钢"))
        + hex("0200") + shortText(QStringLiteral("k1")) + shortText(QStringLiteral("v1"))
        + shortText(QStringLiteral("k2")) + shortText(QStringLiteral("v2"))
        + hex("0300010203") + hex("02000100ffff") + hex("02000700000000000080");
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    platform::CStringArray texts2;
    platform::CMapStringToString map2;
    platform::CByteArray block2;
    platform::CWordArray words2;
    platform::CDWordArray dwords2;
    EXPECT_EQ(loadBytes(bytes, [&](CArchive& ar) {
        texts2.Serialize(ar);
        map2.Serialize(ar);
        block2.Serialize(ar);
        words2.Serialize(ar);
        dwords2.Serialize(ar);
    }), 0u);
    EXPECT_EQ(texts2.texts(), texts.texts());
    EXPECT_EQ(map2.entries(), map.entries());
    EXPECT_EQ(block2.bytes(), block.bytes());
    EXPECT_EQ(words2.words(), words.words());
    EXPECT_EQ(dwords2.dwords(), dwords.dwords());
}

TEST(ArchiveForms, ReadingPastTheEndThrowsEndOfFile)
{
    // A lone "01" promises one ANSI byte that isn't there, "ff" and "fffe" stop inside the length,
    // and the "05" text has three bytes where five characters need ten.
    const QByteArray cases[] = {
        hex(""), hex("01"), hex("ff"), hex("fffe"), hex("fffeff05410042"), // truncated text
        hex("ffffffffff7f"), // text of 0x7FFFFFFF ANSI bytes with nothing after it
        hex("fffeffffffffffffffff"), // Unicode text of 0xFFFFFFFF characters
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        try {
            loadBytes(bytes, [](CArchive& ar) { ar.ReadString(); });
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
    try {
        // The long form gives 0x00FFFFFF elements with nothing behind them, so the count itself
        // must be refused.
        loadBytes(hex("ffffffffff00"), [](CArchive& ar) { ar.ReadCount(); });
        ADD_FAILURE() << "huge count believed";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    try {
        // The count is 0xF0FFFFFF, while the 64 bytes that follow hold only 16 elements of four
        // bytes.
        loadBytes(hex("fffffffffff0") + QByteArray(64, '\0'), [](CArchive& ar) {
            platform::CDWordArray dwords;
            dwords.Serialize(ar);
        });
        ADD_FAILURE() << "huge array believed";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(ArchiveForms, WrongDirectionIsRefused)
{
    // The file is empty, so the expected writeOnly also shows that the direction is judged before
    // a lack of data could be reported as endOfFile.
    platform::CMemFile file;
    CArchive storing(&file, CArchive::store);
    std::int32_t value = 0;
    try {
        storing >> value;
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        // The cause names what the archive is, not what was tried: reading from a storing archive
        // gives writeOnly, and writing to a loading one gives readOnly.
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    CArchive loading(&file, CArchive::load);
    try {
        loading << value;
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

} // namespace
