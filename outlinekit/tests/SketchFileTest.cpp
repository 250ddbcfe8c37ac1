/*
 * Exercises how a pline sketch is stored to and loaded from its archive file, by way of Save and
 * Open. A test gives a sketch an outline and a FakeEditHost, whose path member decides which file
 * the next Save or Open works on, then compares bytes or nodes. The bytes to load come from a
 * golden hex file, from that file altered in memory, or from an archive built here. A failure is
 * judged by three things together: the false result, the message shown, and the outline or file
 * left as it was.
 */
#include "SketchTestSupport.h"

#include "outlinekit/model/OutlinekitFcty.h"
#include "outlinekit/model/SketchLineArcDomains.h"
#include "outlinekit/model/SketchPLineDomain.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CObArray.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <optional>

using namespace sketchtest;

namespace {

// CTest runs the tests in their source folder; run by hand, MEROVAST_SOURCE_DIR names the tree.
QString goldenPath(const char* name)
{
    // An unset variable gives the relative folder "data/", which is resolved against the working
    // directory; a set one must name the root of the source tree.
    const QString source = qEnvironmentVariable("MEROVAST_SOURCE_DIR");
    const QString folder = source.isEmpty() ? QStringLiteral("data/") : source + QStringLiteral("/outlinekit/tests/data/");
    return folder + QLatin1String(name);
}

// A sketch file holding `array` as the one element of the outer array.
QByteArray fileBytes(const platform::CObject* top)
{
    // The count of 1 is the length of the outer array and the object is its one element. Passing
    // null writes a null element. The archive is closed before the bytes are taken from the memory
    // file.
    platform::CMemFile file;
    platform::CArchive ar(&file, platform::CArchive::store);
    ar.WriteCount(1);
    ar.WriteObject(top);
    ar.Close();
    return file.GetData();
}

// The square with an arc on vertex 2, its angle and radius both negative as the sign rule wants,
// and a shifted vertex 3. World values are held in whole micrometres, so -260.0004 mm is already
// -260.0 before it is saved. Each call builds new nodes, so an expected outline shares none with
// the sketch under test.
std::vector<std::shared_ptr<CPLineSketchNode>> kiteWithClockwiseArc()
{
    auto nodes = startingSquare();
    nodes[2]->m_arc = CSketchRadAngleAndRadii(-2.5, misc::vlLenObj(-123.456));
    nodes[3] = node(80, 100, 300, -260.0004);
    return nodes;
}

// Compares the points and arcs behind the pointers, not the pointers. The size assertion guards
// the indexing of b; it leaves only this helper, and the calling test goes on.
void expectSameOutline(const CSketchPLineDomain::Nodes& a, const CSketchPLineDomain::Nodes& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->m_point, b[i]->m_point) << "vertex " << i;
        EXPECT_EQ(a[i]->m_arc, b[i]->m_arc) << "vertex " << i;
    }
}

// GoogleTest builds a new fixture for each test, so each one has its own call to makeTempDir and
// its own recording host.
class SketchFile : public ::testing::Test {
protected:
    QString dir = testsupport::makeTempDir(QStringLiteral("skc"));
    FakeEditHost host;
    QString path(const char* name) const { return dir + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(SketchFile, StartingSquareSavesAsTheGoldenFile)
{
    const QByteArray golden = readHexFile(goldenPath("square200.skc.hex"));
    // readHexFile returns an empty array for a file it cannot open; the size check stops the test
    // there instead of at a long byte mismatch.
    ASSERT_EQ(golden.size(), 206);

    CSketchPLineDomain sketch(startingSquare());
    sketch.SetEditHost(&host);
    host.path = path("square.skc");
    ASSERT_TRUE(sketch.Save());
    // Compared as spaced hex text so that a mismatch prints readable bytes.
    EXPECT_EQ(testsupport::readFile(host.path).toHex(' '), golden.toHex(' '));
    EXPECT_EQ(sketch.GetStreamFile().GetPathName(), host.path);
}

TEST_F(SketchFile, GoldenFileOpensAndWritesBackTheSameBytes)
{
    const QByteArray golden = readHexFile(goldenPath("square200.skc.hex"));
    host.path = path("in.skc");
    ASSERT_TRUE(testsupport::writeFile(host.path, golden));

    // Starts from a triangle, which differs from the stored square in count and in points, so a
    // match afterwards can only come from the file.
    CSketchPLineDomain sketch({node(0, 0, 0, 0), node(10, 1, 0, 0), node(10, 1, 10, -1)});
    sketch.SetEditHost(&host);
    ASSERT_TRUE(sketch.Open());
    expectSameOutline(sketch.GetOutline(), startingSquare());
    EXPECT_GE(host.graph.clears, 1);
    // 80 and 280 are the screen coordinates of the square, while the triangle has 0 and 10. The
    // dimension line under id 9 was therefore redrawn from the loaded outline. A missing id makes
    // at() throw and fails the test.
    EXPECT_EQ(host.graph.shapes.at(9).keys, (std::vector<unsigned>{80, 280}));

    // Save takes the path from the host at the time of the call, so the same sketch now writes to
    // a second file. Equal bytes show that loading dropped nothing.
    host.path = path("out.skc");
    ASSERT_TRUE(sketch.Save());
    EXPECT_EQ(testsupport::readFile(host.path), golden);
}

TEST_F(SketchFile, ArcEdgesRoundTripExactly)
{
    CSketchPLineDomain sketch(kiteWithClockwiseArc());
    sketch.SetEditHost(&host);
    host.path = path("kite.skc");
    ASSERT_TRUE(sketch.Save());
    const QByteArray first = testsupport::readFile(host.path);

    // The second sketch comes from the factory, holds a different outline and has its own host, so
    // the arc can reach it through the file only.
    auto fresh = COutlinekitFcty::Singleton().CreatePLine(startingSquare());
    auto& opened = dynamic_cast<CSketchPLineDomain&>(*fresh);
    FakeEditHost other;
    other.path = host.path;
    opened.SetEditHost(&other);
    ASSERT_TRUE(opened.Open());
    expectSameOutline(opened.GetOutline(), kiteWithClockwiseArc());
    // The radius is stored as a signed count of micrometres, here -123456, so both the fraction
    // and the sign come back exactly.
    EXPECT_DOUBLE_EQ(opened.GetOutline()[2]->m_arc.GetRadii().Get_mm_Val(), -123.456);

    other.path = path("again.skc");
    ASSERT_TRUE(opened.Save());
    EXPECT_EQ(testsupport::readFile(other.path), first);
}

TEST_F(SketchFile, AnotherNodeSchemaStillLoads)
{
    QByteArray bytes = readHexFile(goldenPath("square200.skc.hex"));
    // The six bytes are a new-class tag, schema 1 and the name length 16, which is the length of
    // "CPLineSketchNode"; adding 2 lands on the low byte of the schema. If the pattern were
    // absent, indexOf would give -1 and schemaAt would be 1, which the next assertion catches.
    const int schemaAt = bytes.indexOf(QByteArray("\xFF\xFF\x01\x00\x10\x00", 6)) + 2;
    ASSERT_GT(schemaAt, 2);
    bytes[schemaAt] = 7;
    host.path = path("schema7.skc");
    ASSERT_TRUE(testsupport::writeFile(host.path, bytes));
    CSketchPLineDomain sketch({node(0, 0, 0, 0), node(10, 1, 0, 0), node(10, 1, 10, -1)});
    sketch.SetEditHost(&host);
    ASSERT_TRUE(sketch.Open());
    expectSameOutline(sketch.GetOutline(), startingSquare());
}

// Every refused file leaves the outline as it was and names the file in a message.
class SketchFileRefusal : public SketchFile {
protected:
    // The sketch starts as the kite, not the square of the golden file, so even a partly applied
    // load would show in the comparison. A new recorder on each call makes the expected count one
    // message per file. The assertion on that count also guards front() against an empty list.
    void expectRefused(const QByteArray& bytes, const char* what)
    {
        host.path = path("bad.skc");
        ASSERT_TRUE(testsupport::writeFile(host.path, bytes));
        CSketchPLineDomain sketch(kiteWithClockwiseArc());
        sketch.SetEditHost(&host);
        testsupport::MessageBoxRecorder boxes;
        EXPECT_FALSE(sketch.Open()) << what;
        expectSameOutline(sketch.GetOutline(), kiteWithClockwiseArc());
        ASSERT_EQ(boxes.texts().size(), 1) << what;
        EXPECT_TRUE(boxes.texts().front().contains(host.path)) << what;
    }
};

TEST_F(SketchFileRefusal, FileCutAtEveryLength)
{
    const QByteArray golden = readHexFile(goldenPath("square200.skc.hex"));
    // Lengths run from 0, an empty file, to 205, one byte short of the whole.
    for (int length = 0; length < golden.size(); ++length)
        expectRefused(golden.left(length), "cut");
}

TEST_F(SketchFileRefusal, NullForeignOrTooFewElements)
{
    const auto square = startingSquare();
    // The array takes over the elements and is serialised before it goes out of scope, so only
    // bytes leave the lambda.
    const auto arrayOf = [&](std::vector<std::unique_ptr<platform::CObject>> elements) {
        platform::CObArray array;
        for (auto& element : elements)
            array.Add(std::move(element));
        return fileBytes(&array);
    };
    // The array needs elements of its own, so each vertex is copied out of the shared nodes of the
    // square.
    const auto copy = [&](int i) { return std::make_unique<CPLineSketchNode>(*square[static_cast<std::size_t>(i)]); };

    std::vector<std::unique_ptr<platform::CObject>> withNull;
    withNull.push_back(copy(0));
    withNull.push_back(nullptr);
    withNull.push_back(copy(2));
    withNull.push_back(copy(3));
    expectRefused(arrayOf(std::move(withNull)), "null element");

    // The foreign object follows two good nodes, so the refusal has to hold after part of the
    // array has been read.
    std::vector<std::unique_ptr<platform::CObject>> withForeign;
    withForeign.push_back(copy(0));
    withForeign.push_back(copy(1));
    withForeign.push_back(std::make_unique<CEntityPoint>(coord(1, 1), coord(2, 2)));
    expectRefused(arrayOf(std::move(withForeign)), "foreign element");

    std::vector<std::unique_ptr<platform::CObject>> two;
    two.push_back(copy(0));
    two.push_back(copy(1));
    expectRefused(arrayOf(std::move(two)), "two vertices");

    expectRefused(arrayOf({}), "no vertices");

    // The last two inputs are well-formed archives whose single outer element is the wrong thing:
    // an object of another class, then null.
    const CPLineSketchNode lone(*square[0]);
    expectRefused(fileBytes(&lone), "a node in place of the array");
    expectRefused(fileBytes(nullptr), "a null outline");
}

TEST_F(SketchFileRefusal, MissingFileIsNamed)
{
    // Does not use expectRefused, because that helper writes the file before opening it.
    CSketchPLineDomain sketch(startingSquare());
    sketch.SetEditHost(&host);
    host.path = path("missing.skc");
    testsupport::MessageBoxRecorder boxes;
    EXPECT_FALSE(sketch.Open());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().front().contains(host.path));
}

TEST_F(SketchFile, FailedSaveIsReportedAndKeepsTheOldFile)
{
    CSketchPLineDomain sketch(startingSquare());
    sketch.SetEditHost(&host);
    // The parent folder is never created, so the file cannot be written.
    host.path = path("no-such-folder/a.skc");
    testsupport::MessageBoxRecorder boxes;
    EXPECT_FALSE(sketch.Save());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().front().contains(host.path));

    // A folder in the file's place cannot be replaced: the save fails, nothing is lost.
    host.path = path("taken");
    // mkpath also creates "taken" itself, so the target path now names a folder that is not empty.
    ASSERT_TRUE(QDir().mkpath(host.path + QStringLiteral("/inside")));
    EXPECT_FALSE(sketch.Save());
    // The recorder still holds the message of the first failure, so two texts mean one more for
    // this save.
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(QFileInfo(host.path + QStringLiteral("/inside")).isDir());
}

// A changed sketch saved over the earlier one on a disk with no room, then on one mounted
// read-only: the user is told why, and the earlier sketch stays byte for byte.
TEST_F(SketchFile, AFullOrReadOnlyDiskIsToldWithItsReasonAndKeepsTheEarlierSketch)
{
    testsupport::SmallDisk disk;
    SCOPED_TRACE(disk.how().toStdString());
    host.path = disk.path() + QStringLiteral("/plan.skc");
    CSketchPLineDomain earlier(startingSquare());
    earlier.SetEditHost(&host);
    ASSERT_TRUE(earlier.Save());
    const QByteArray before = testsupport::readFile(host.path);
    CSketchPLineDomain changed(kiteWithClockwiseArc());
    changed.SetEditHost(&host);

    // The refusal object lives for one pass of the loop. Both the first save and the reading of
    // its bytes come before the loop, while the disk still accepts writes.
    for (const testsupport::Refusal refusal : testsupport::kRefusals) {
        const testsupport::RefusedWrites refused(disk, refusal);
        SCOPED_TRACE(refused.what());
        const QString reason = refused.reason();
        testsupport::MessageBoxRecorder boxes;
        EXPECT_FALSE(changed.Save());
        // The whole text is compared, so exactly one message is allowed and it must carry both the
        // path and the reason given for this kind of refusal.
        EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("不能保存草图文件“%1”：%2。").arg(host.path, reason)});
        EXPECT_EQ(testsupport::readFile(host.path), before);
        // The folder listing shows that a failed save leaves no second file beside the sketch.
        EXPECT_EQ(disk.files(), QStringList {QStringLiteral("plan.skc")});
    }
}

// A line sketch offers no object to store. Handing it a loaded node must leave it alone as well:
// its end keeps the world X of 100 that it was created with.
TEST_F(SketchFile, SimpleSketchesKeepNothingInTheirFile)
{
    auto line = COutlinekitFcty::Singleton().CreateLine(coord(10, 0), coord(10, 0), coord(110, 100), coord(10, 0));
    auto& simple = dynamic_cast<CSketchLineDomain&>(*line);
    EXPECT_EQ(simple.GetObjToStore(), nullptr);
    simple.SetLoadedObj(std::make_unique<CPLineSketchNode>());
    EXPECT_DOUBLE_EQ(simple.GetEnd().GetWorld_X(), 100);
}

} // namespace
