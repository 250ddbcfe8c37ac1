// The .pld file byte for byte: golden bytes, read-write-compare round trips, and damaged
// input refused with the document left as it was.
#include "PlotpadTestSupport.h"

#include "plotpad/model/ArcObj.h"
#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/GraphDoc.h"
#include "plotpad/model/TextObjs.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/codepage/AnsiCodePage.h"

#include <gtest/gtest.h>

using namespace plotpadtest;

namespace {

// The whole file for one line from (10, 20) to (110, 20), little-endian. In order: the version as
// a UTF-16 string of length 3, layer count 0, unselected count 1, the object, selected count 0, a
// 20-byte picture description of zeros and the fill colour. FFFF introduces a class with its
// schema number, name length and name. Classes and objects share one numbering from 1 on, so
// CEmptyShowObjImpl is number 5, and 0580 (0x8005) in the second point means a further object of
// class 5.
const char* const kLineExample =
    "FFFEFF03 32002E003000"
    "0000"
    "0100"
    "FFFF 0100 0800 434C696E654F626A"
    "0100"
    "FFFF 0100 0C00 43 53686F774F626A496D706C"
    "FFFEFF00"
    "00000000 FFFFFF00 01000000"
    "0100"
    "FFFF 0100 1100 43456D70747953686F774F626A496D706C"
    "0000000000002440 0000000000003440"
    "0100 0580"
    "0000000000805B40 0000000000003440"
    "0000"
    "00000000000000000000000000000000 00000000"
    "C0C0C000";

// The first 16 bytes of a drawing with nothing in it: a 10-byte version string, then zero counts
// of layers, unselected and selected objects. The length byte is fixed at 3, so the version must
// have three characters. For 1.0 this is a complete file; for 2.0 a picture description and fill
// colour must follow.
QByteArray emptyDrawing(const char* version)
{
    QByteArray bytes = fromHex("FFFEFF03");
    for (QChar c : QString::fromLatin1(version)) {
        bytes.append(char(c.unicode()));
        bytes.append('\0');
    }
    return bytes + fromHex("0000 0000 0000");
}

// Every kind of object, some on a layer, some selected, and a picture.
void fillEveryKind(CGraphDoc& doc)
{
    // Comes first because fixFill replaces the whole picture; after SetImage below it would
    // discard the one put there.
    fixFill(doc);
    auto line = std::make_unique<CLineObj>(QPoint(10, 20), QPoint(110, 20));
    auto rect = std::make_unique<CRectObj>(QPoint(5, 6), QPoint(50, 60));
    auto circle = std::make_unique<CCircleObj>(QPoint(70, 70), QPoint(90, 70));
    auto ellipse = std::make_unique<CEllipseObj>(QPoint(100, 50), 60, 30);
    auto arc = std::make_unique<CArcObj>(QPoint(100, 100), QPoint(70, 130), -1.25);
    auto dim = std::make_unique<CDimLineObj>(QPoint(1, 2), QPoint(3, 40));
    dim->m_nReserved = -7;
    auto text = std::make_unique<CTextObj>(QPoint(30, 40));
    text->m_strText = QStringLiteral("梁 B-1");
    auto var = std::make_unique<CVarTextObj>(QPoint(60, 80));
    var->SetName(QStringLiteral("H"));
    var->SetValue(QStringLiteral("12.5"));
    var->SetComment(QStringLiteral("高度"));
    auto points = std::make_unique<CPointCpsObj>();
    points->m_points.push_back(std::make_unique<CPointObj>(1.5, -2.25));
    points->m_points.push_back(std::make_unique<CPointObj>(3, 4));
    static_cast<CShowObjImpl&>(line->impl()).m_crColor = 0x000000FF;
    static_cast<CShowObjImpl&>(rect->impl()).m_nPenStyle = 1;
    // Plain pointers are taken before the moves below empty arc and var; the objects themselves
    // stay where they are, so Select can still find them.
    CShowObj* selectedArc = arc.get();
    CShowObj* selectedVar = var.get();
    std::vector<std::unique_ptr<CShowObj>> objects;
    objects.push_back(std::move(line));
    objects.push_back(std::move(rect));
    objects.push_back(std::move(circle));
    objects.push_back(std::move(ellipse));
    objects.push_back(std::move(arc));
    objects.push_back(std::move(dim));
    objects.push_back(std::move(text));
    objects.push_back(std::move(var));
    objects.push_back(std::move(points));
    objects.push_back(std::make_unique<CPlineObj>());
    for (auto& object : objects)
        doc.AddObject(std::move(object));
    // The second call, with true, adds to the selection: of ten objects the arc and then the
    // variable end up selected, and eight stay unselected.
    doc.Select(selectedArc, false);
    doc.Select(selectedVar, true);
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    picture.setPixel(2, 1, qRgb(200, 100, 50));
    doc.store().m_picture.SetImage(picture);
}

} // namespace

// The 40 bytes are 10 for the version string, 6 for three zero counts, 20 for the picture
// description and 4 for the fill colour.
TEST(PldFile, EmptyDrawingIsFortyBytes)
{
    CGraphDoc doc;
    fixFill(doc, 0x00C0C0C0);
    const QByteArray bytes = documentBytes(doc);
    EXPECT_EQ(bytes.size(), 40);
    EXPECT_EQ(bytes, emptyDrawing("2.0") + fromHex("00000000000000000000000000000000 00000000 C0C0C000"));
}

TEST(PldFile, LineExampleWrittenByteForByte)
{
    CGraphDoc doc;
    fixFill(doc, 0x00C0C0C0);
    doc.AddObject(std::make_unique<CLineObj>(QPoint(10, 20), QPoint(110, 20)));
    EXPECT_EQ(documentBytes(doc).toHex(' '), fromHex(kLineExample).toHex(' '));
}

TEST(PldFile, LineExampleReadsBack)
{
    CGraphDoc doc;
    ASSERT_EQ(loadBytes(doc, fromHex(kLineExample)), QString());
    ASSERT_EQ(doc.store().m_unselected.GetSize(), 1);
    auto* line = dynamic_cast<CLineObj*>(doc.store().m_unselected.GetAt(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_p1.point(), QPoint(10, 20));
    EXPECT_EQ(line->m_p2.point(), QPoint(110, 20));
    EXPECT_EQ(doc.store().m_picture.fillColour(), 0x00C0C0C0u);
    // The empty picture block reads as the one-pixel, one-bit picture GDI makes of an
    // empty description, and goes back as that picture's block.
    EXPECT_EQ(doc.store().m_picture.image().size(), QSize(1, 1));
    QByteArray rewritten = fromHex(kLineExample);
    const QByteArray emptyBlock = fromHex("00000000000000000000000000000000 00000000 C0C0C000");
    ASSERT_TRUE(rewritten.endsWith(emptyBlock));
    rewritten.chop(emptyBlock.size());
    // Type 0, width 1, height 1, 2 bytes a row, 1 plane, 1 bit a pixel; then the row FF00, whose
    // top bit makes the pixel white, and the unchanged fill colour.
    rewritten += fromHex("00000000 01000000 01000000 02000000 0100 0100 FF00 C0C0C000");
    EXPECT_EQ(documentBytes(doc), rewritten);
}

TEST(PldFile, LayersResolveByNameAndVisibleByteWritesBackAsOne)
{
    // Layers "A" (visible) and "B" (hidden); a line on "B", one on a layer the file lacks.
    platform::CMemFile file;
    {
        // Written piece by piece in file order: version, layers, object store. The archive is
        // closed before GetData below reads the file, so nothing is left in its buffer.
        platform::CArchive ar(&file, platform::CArchive::store);
        ar << QStringLiteral("2.0");
        CGraphLayerArray layers;
        layers.Add(std::make_unique<CGraphLayer>(QStringLiteral("t"), QStringLiteral("A"), true));
        layers.Add(std::make_unique<CGraphLayer>(QString(), QStringLiteral("B"), false));
        // Never added to layers, so its name reaches the file with the line but has no layer
        // record to match. It has to live until store.Serialize has run.
        CGraphLayer missing(QString(), QStringLiteral("Z"), true);
        CGraphObjStoreV2 store;
        layers.Serialize(ar);
        store.m_unselected.Add(std::make_unique<CLineObj>(QPoint(0, 0), QPoint(5, 5)))->impl().SetLayer(layers.GetAt(1));
        store.m_unselected.Add(std::make_unique<CLineObj>(QPoint(0, 9), QPoint(5, 9)))->impl().SetLayer(&missing);
        store.Serialize(ar, &layers);
        ar.Close();
    }
    QByteArray bytes = file.GetData();
    // A layer record is its text "t", its name "A" and one visible byte, 13 bytes here, so the
    // last byte of the match is the flag.
    const QByteArray layerA = fromHex("FFFEFF01 7400 FFFEFF01 4100 01");
    const int at = bytes.indexOf(layerA);
    ASSERT_GT(at, 0);
    // A flag of 2 still has to load as visible; the bool keeps no trace of the 2, so the save
    // writes 1.
    bytes[at + layerA.size() - 1] = 2;

    CGraphDoc loaded;
    ASSERT_EQ(loadBytes(loaded, bytes), QString());
    ASSERT_EQ(loaded.layers().GetSize(), 2);
    EXPECT_TRUE(loaded.layers().GetAt(0)->m_bVisible);
    EXPECT_FALSE(loaded.layers().GetAt(1)->m_bVisible);
    EXPECT_EQ(loaded.layers().GetAt(0)->m_strText, u"t");
    const auto& b = static_cast<CShowObjImpl&>(loaded.store().m_unselected.GetAt(0)->impl());
    const auto& z = static_cast<CShowObjImpl&>(loaded.store().m_unselected.GetAt(1)->impl());
    EXPECT_EQ(b.layer(), loaded.layers().GetAt(1));
    EXPECT_EQ(z.layer(), loaded.layers().defaultLayer()); // unknown name: the default layer
    EXPECT_EQ(b.pendingLayerName(), nullptr);

    QByteArray expected = bytes;
    expected[at + layerA.size() - 1] = 1;
    // The unknown layer's name is not kept: the object is on the default layer now.
    const int zAt = expected.indexOf(fromHex("FFFEFF01 5A00"));
    ASSERT_GT(zAt, 0);
    // The replacement is two bytes shorter, which is why the picture's position is worked out only
    // after it.
    expected.replace(zAt, 6, fromHex("FFFEFF00"));
    // The empty picture block comes back as GDI's one-pixel picture of an empty description.
    const QByteArray emptyPicture = fromHex("00000000000000000000000000000000 00000000");
    const qsizetype pictureAt = expected.size() - emptyPicture.size() - 4;
    ASSERT_EQ(expected.mid(pictureAt, emptyPicture.size()), emptyPicture);
    expected.replace(pictureAt, emptyPicture.size(), fromHex("00000000 01000000 01000000 02000000 0100 0100 FF00"));
    EXPECT_EQ(documentBytes(loaded).toHex(' '), expected.toHex(' '));
}

TEST(PldFile, VersionOneLoadsWithoutPictureAndSavesAsTwo)
{
    CGraphDoc doc;
    // A 1.0 file ends after its counts, at 16 bytes. Unlike the all-zero picture description of a
    // 2.0 file, which loads as a one-pixel picture, this leaves no bitmap at all.
    ASSERT_EQ(loadBytes(doc, emptyDrawing("1.0")), QString());
    EXPECT_FALSE(doc.store().m_picture.HasBitmap());
    const QByteArray saved = documentBytes(doc);
    EXPECT_EQ(saved.left(10), fromHex("FFFEFF03 32002E003000"));
    // Saving adds the 20-byte description and 4-byte fill colour that the 1.0 form lacks: 16 + 24
    // = 40.
    EXPECT_EQ(saved.size(), 40);
}

TEST(PldFile, AnsiTextsAreRead)
{
    // A text object whose text is stored as ANSI (CP936) bytes rather than UTF-16.
    CGraphDoc doc;
    fixFill(doc);
    doc.AddObject(std::make_unique<CTextObj>(QPoint(3, 4)));
    QByteArray bytes = documentBytes(doc);
    // The text a new CTextObj carries: two UTF-16 units as four bytes in the machine's own order.
    // fromRawData does not copy them, but the concatenation does.
    const QByteArray unicode = fromHex("FFFEFF02") + QByteArray::fromRawData(reinterpret_cast<const char*>(u"文本"), 4);
    const int at = bytes.indexOf(unicode);
    ASSERT_GT(at, 0);
    const QByteArray ansi = platform::toAnsi(QStringLiteral("钢梁"));
    // An ANSI string has no FFFEFF marker, just one length byte that counts bytes, not characters:
    // two Chinese characters give 04 and four bytes, so 8 bytes become 5.
    bytes.replace(at, unicode.size(), QByteArray(1, char(ansi.size())) + ansi);
    CGraphDoc loaded;
    ASSERT_EQ(loadBytes(loaded, bytes), QString());
    auto* text = dynamic_cast<CTextObj*>(loaded.store().m_unselected.GetAt(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_strText, u"钢梁");
    EXPECT_EQ(text->m_label.text(), u"钢梁");
}

TEST(PldFile, EveryKindSavedLoadedSavedGivesTheSameBytes)
{
    CGraphDoc doc;
    fillEveryKind(doc);
    // Equal bytes later on show that loading loses nothing that saving writes; they say nothing
    // about the layout itself, which the line example pins down.
    const QByteArray first = documentBytes(doc);
    CGraphDoc loaded;
    ASSERT_EQ(loadBytes(loaded, first), QString());
    EXPECT_EQ(loaded.store().m_unselected.GetSize(), 8);
    EXPECT_EQ(loaded.store().m_selected.GetSize(), 2);
    EXPECT_EQ(loaded.store().m_picture.image().pixel(2, 1), qRgb(200, 100, 50));
    EXPECT_EQ(documentBytes(loaded).toHex(' '), first.toHex(' '));
    auto* var = dynamic_cast<CVarTextObj*>(loaded.store().m_selected.GetAt(1));
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(var->m_label.text(), u"H=12.5");
    EXPECT_EQ(var->comment(), u"高度");
}

TEST(PldFile, VariableTextOfTwoStringsHasAnEmptyComment)
{
    CGraphDoc doc;
    fixFill(doc);
    doc.AddObject(std::make_unique<CVarTextObj>(QPoint(3, 4)));
    QByteArray bytes = documentBytes(doc);
    // The string list: count 3, "X", "0", "" -> count 2, "X", "0".
    const QByteArray three = fromHex("0300 FFFEFF01 5800 FFFEFF01 3000 FFFEFF00");
    const int at = bytes.indexOf(three);
    ASSERT_GT(at, 0);
    CGraphDoc loaded;
    QByteArray two = bytes;
    two.replace(at, three.size(), fromHex("0200 FFFEFF01 5800 FFFEFF01 3000"));
    ASSERT_EQ(loadBytes(loaded, two), QString());
    auto* var = dynamic_cast<CVarTextObj*>(loaded.store().m_unselected.GetAt(0));
    EXPECT_EQ(var->comment(), QString());
    EXPECT_EQ(var->m_label.text(), u"X=0");

    // Cut from the untouched bytes, so the offset still points at the list. A name without a value
    // is refused.
    QByteArray one = bytes;
    one.replace(at, three.size(), fromHex("0100 FFFEFF01 5800"));
    EXPECT_NE(loadBytes(loaded, one), QString());
}

TEST(PldFile, EveryTruncationFailsAndLeavesTheDocument)
{
    CGraphDoc source;
    fillEveryKind(source);
    const QByteArray bytes = documentBytes(source);
    CGraphDoc doc;
    fixFill(doc);
    doc.AddObject(std::make_unique<CLineObj>(QPoint(1, 1), QPoint(9, 9)));
    const QByteArray before = documentBytes(doc);
    // Runs from the empty file to one byte short of the whole; the full length is left out because
    // it would load.
    for (int length = 0; length < bytes.size(); ++length) {
        EXPECT_NE(loadBytes(doc, bytes.left(length)), QString()) << "length " << length;
        // ASSERT, because all lengths share one document: once it was altered, each later
        // comparison would fail as well.
        ASSERT_EQ(documentBytes(doc), before) << "length " << length;
    }
}

TEST(PldFile, WrongClassAndMalformedRecordsFail)
{
    CGraphDoc doc;
    fixFill(doc);
    doc.AddObject(std::make_unique<CLineObj>(QPoint(10, 20), QPoint(110, 20)));
    const QByteArray before = documentBytes(doc);
    const QByteArray line = fromHex(kLineExample);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray implAsObject = line; // an array where a drawing object belongs
    // Both names have eight letters, so the length field before them still fits and only the class
    // is wrong.
    implAsObject.replace(implAsObject.indexOf("CLineObj"), 8, "CObArray");
    QByteArray layerAsImpl = line; // a layer where the show implementation belongs
    // The new name is one letter shorter, so the length field is replaced along with it: 2 + 12
    // bytes become 2 + 11.
    layerAsImpl.replace(layerAsImpl.indexOf(fromHex("0C00") + "CShowObjImpl"), 14, fromHex("0B00") + "CGraphLayer");
    QByteArray noImpl = line; // an object whose implementation list is empty
    // Only the two count bytes change; the longer pattern is needed to find them, since 0100 also
    // occurs earlier in the file.
    noImpl.replace(noImpl.indexOf(fromHex("0100 FFFF 0100 0C00")), 2, fromHex("0000"));
    QByteArray unknownClass = line;
    unknownClass.replace(unknownClass.indexOf("CLineObj"), 8, "CLineXyz");
    QByteArray backReference = line; // P2's implementation refers back to P1's object
    backReference.replace(backReference.indexOf(fromHex("0100 0580")), 4, fromHex("0100 0600"));
    QByteArray layerInObjects = emptyDrawing("2.0");
    // Offset 12 is the unselected count, after 10 bytes of version and 2 of layer count. The layer
    // record put there is complete, so it is the class that must be refused.
    layerInObjects.replace(12, 2, fromHex("0100 FFFF 0100 0B00") + "CGraphLayer" + fromHex("FFFEFF00 FFFEFF00 01"));
    QByteArray negativePicture = emptyDrawing("2.0") + fromHex("00000000 FFFFFFFF 01000000 04000000 0100 2000 00000000");
    // Two pixels of 32 bits need 8 bytes a row, while the description gives 4.
    QByteArray shortRows = emptyDrawing("2.0") + fromHex("00000000 02000000 01000000 04000000 0100 2000 0000000000000000 00000000");
    // The 24 zero bytes after version 3.0 fill the place of description and fill colour, leaving
    // the version as the fault. In the last case two rows of 8 bytes are announced and one byte
    // follows.
    const Case cases[] = {
        {"unknown version", emptyDrawing("3.0") + QByteArray(24, '\0')},
        {"implementation as object", implAsObject},
        {"layer as implementation", layerAsImpl},
        {"empty implementation list", noImpl},
        {"unknown class", unknownClass},
        {"back reference to an owned object", backReference},
        {"layer among the objects", layerInObjects},
        {"negative picture size", negativePicture},
        {"short picture rows", shortRows},
        {"picture bits past the end", emptyDrawing("2.0") + fromHex("00000000 02000000 02000000 08000000 0100 2000 00")},
    };
    for (const Case& c : cases) {
        EXPECT_NE(loadBytes(doc, c.bytes), QString()) << c.what;
        EXPECT_EQ(documentBytes(doc), before) << c.what;
    }
}

TEST(PldFile, PictureBlocksOfOtherDepths)
{
    struct Case {
        const char* what;
        const char* block;
        QSize size;
        QRgb pixel;        // at (size.width() - 1, 0)
        const char* saved; // the block written back; null: as read
    };
    // Pixels are stored blue, green, red: 0A141E is blue 10, green 20, red 30. The 16-bit pixel
    // 00F8 is 0xF800, its top five bits set: full red. In the one-bit row 4000 the second bit is
    // set, so pixel 1 is white. At 17 wide, pixel 16 is the top bit of the third byte, clear in
    // the first row. Blocks of 16 and 24 bits are saved as 32; the 8-bit one is saved as zeros.
    const Case cases[] = {
        {"all zero: one white one-bit pixel", "00000000 00000000 00000000 00000000 0000 0000", {1, 1}, qRgb(255, 255, 255),
         "00000000 01000000 01000000 02000000 0100 0100 FF00"},
        {"24 bits", "00000000 02000000 01000000 06000000 0100 1800 010203 0A141E", {2, 1}, qRgb(30, 20, 10),
         "00000000 02000000 01000000 08000000 0100 2000 01020300 0A141E00"},
        {"16 bits 5-6-5", "00000000 02000000 01000000 04000000 0100 1000 0000 00F8", {2, 1}, qRgb(255, 0, 0),
         "00000000 02000000 01000000 08000000 0100 2000 00000000 0000FF00"},
        {"1 bit", "00000000 02000000 01000000 02000000 0100 0100 4000", {2, 1}, qRgb(255, 255, 255), nullptr},
        {"1 bit, 17 wide, two rows", "00000000 11000000 02000000 04000000 0100 0100 80000000 00008000",
         {17, 2}, qRgb(0, 0, 0), nullptr},
        {"8 bits: no picture", "00000000 02000000 01000000 02000000 0100 0800 0102", {}, 0,
         "00000000 00000000 00000000 00000000 0000 0000"},
    };
    for (const Case& c : cases) {
        CGraphDoc doc;
        ASSERT_EQ(loadBytes(doc, emptyDrawing("2.0") + fromHex(c.block) + fromHex("FFFFFF00")), QString()) << c.what;
        const CPictureBitmap& picture = doc.store().m_picture;
        ASSERT_EQ(picture.HasBitmap(), !c.size.isEmpty()) << c.what;
        if (picture.HasBitmap()) {
            EXPECT_EQ(picture.image().size(), c.size) << c.what;
            EXPECT_EQ(picture.image().pixel(c.size.width() - 1, 0), c.pixel) << c.what;
        }
        const QByteArray saved = documentBytes(doc);
        // Skips the version string and the three counts, 16 bytes, and compares from the picture
        // description on.
        EXPECT_EQ(saved.mid(16).toHex(' '), (fromHex(c.saved ? c.saved : c.block) + fromHex("FFFFFF00")).toHex(' ')) << c.what;
    }
}

namespace {

// The picture rows of every depth, decoded pixel by pixel: the reference for the loaded picture.
QRgb referencePixel(const QByteArray& bits, int x, int y, int rowBytes, int bitsPerPixel)
{
    const auto* row = reinterpret_cast<const uchar*>(bits.constData()) + y * rowBytes;
    switch (bitsPerPixel) {
    case 32: return qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 16: {
        // Low byte first. Five-bit channels scale by 255 / 31 and the six-bit green by 255 / 63,
        // rounded down: red 16 gives 4080 / 31 = 131.
        const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
        return qRgb(int(((v >> 11) & 0x1F) * 255 / 31), int(((v >> 5) & 0x3F) * 255 / 63), int((v & 0x1F) * 255 / 31));
    }
    // The leftmost pixel is the highest bit: pixel 9 is bit 0x40 of byte 1. A set bit is white.
    default: return (row[x / 8] & (0x80 >> (x % 8))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
}

} // namespace

TEST(PldFile, PictureRowsOfEveryDepthAndRowLength)
{
    std::uint32_t seed = 12345;
    auto nextByte = [&seed] {
        // Unsigned arithmetic wraps by definition. The byte comes from bits 16 to 23, as the low
        // bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return char(seed >> 16);
    };
    const int width = 37, height = 5; // rows that do not end on a byte or word boundary
    for (const int bitsPerPixel : {1, 16, 24, 32}) {
        for (const int padding : {0, 1, 2, 3}) {
            // Rounded up to whole bytes, then padded: 37 one-bit pixels take 5 bytes, 37 of 24
            // bits take 111. The paddings give both odd and even row lengths.
            const int rowBytes = (width * bitsPerPixel + 7) / 8 + padding;
            QByteArray bits(rowBytes * height, '\0');
            for (char& byte : bits)
                byte = nextByte();
            QByteArray block;
            // Type, width, height and bytes a row, copied in the machine's own byte order, which
            // has to be little-endian like the file's.
            for (const std::int32_t v : {0, width, height, rowBytes})
                block += QByteArray(reinterpret_cast<const char*>(&v), 4);
            for (const std::uint16_t v : {std::uint16_t(1), std::uint16_t(bitsPerPixel)})
                block += QByteArray(reinterpret_cast<const char*>(&v), 2);
            CGraphDoc doc;
            ASSERT_EQ(loadBytes(doc, emptyDrawing("2.0") + block + bits + fromHex("FFFFFF00")), QString());
            const QImage image = doc.store().m_picture.image();
            ASSERT_EQ(image.size(), QSize(width, height));
            // One-bit pictures stay one bit deep, so they are written back as they came.
            EXPECT_EQ(image.format(), bitsPerPixel == 1 ? QImage::Format_Mono : QImage::Format_RGB32);
            // Mismatches are counted, giving one failure per combination instead of up to 185, one
            // for each pixel.
            int wrong = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    wrong += image.pixel(x, y) != referencePixel(bits, x, y, rowBytes, bitsPerPixel);
            EXPECT_EQ(wrong, 0) << bitsPerPixel << " bits, " << padding << " bytes of padding";
        }
    }
}
