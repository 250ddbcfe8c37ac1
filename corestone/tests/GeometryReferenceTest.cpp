// Random outlines checked against shapely, run by the system's Python: area, length and
// least rotated rectangle of straight outlines directly; of arc outlines through fine
// polygons, the rectangle held between that of points on the arcs and that of polygons
// drawn around them; self-crossing against the meeting points of the polygons' edges.
#include "corestone/services/PolygonVude.h"
#include "corestone/services/graph_func.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>
#include <numbers>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

QString scriptPath()
{
    const QString source = qEnvironmentVariable("MEROVAST_SOURCE_DIR");
    const QString path = source + QStringLiteral("/corestone/tests/data/geometry_reference.py");
    return QFile::exists(path) ? path : QStringLiteral("data/geometry_reference.py");
}

bool shapelyAvailable()
{
    if (!QFile::exists(kPython))
        return false;
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import shapely.geometry")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

struct Reference {
    double area, length, rectLower, rectUpper;
    bool simple, crossing;
};

std::vector<Reference> askShapely(const std::vector<std::vector<double>>& outlines, int pieces)
{
    QJsonArray cases;
    for (const auto& o : outlines) {
        QJsonArray list;
        for (double v : o)
            list.append(v);
        cases.append(QJsonObject{{QStringLiteral("outline"), list}, {QStringLiteral("pieces"), pieces}});
    }
    QProcess p;
    p.start(kPython, {scriptPath()});
    p.write(QJsonDocument(cases).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    if (!p.waitForFinished(240000) || p.exitCode() != 0) {
        ADD_FAILURE() << "reference script failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    std::vector<Reference> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        const QJsonObject o = v.toObject();
        out.push_back({o.value(QStringLiteral("area")).toDouble(), o.value(QStringLiteral("length")).toDouble(),
                       o.value(QStringLiteral("rect_lower")).toDouble(),
                       o.value(QStringLiteral("rect_upper")).toDouble(), o.value(QStringLiteral("simple")).toBool(),
                       o.value(QStringLiteral("crossing")).toBool()});
    }
    EXPECT_EQ(out.size(), outlines.size());
    return out;
}

// A star-shaped outline about a random centre; `arcShare` of the edges become arcs of
// sweeps up to `maxSweep` either way.
std::vector<double> randomOutline(std::mt19937& rng, int n, double arcShare, double maxSweep)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> angles(n);
    for (double& a : angles)
        a = unit(rng) * 2 * std::numbers::pi;
    std::sort(angles.begin(), angles.end());
    const double cx = (unit(rng) - 0.5) * 2000;
    const double cy = (unit(rng) - 0.5) * 2000;
    const bool clockwise = unit(rng) < 0.5;
    std::vector<double> o;
    for (int k = 0; k < n; ++k) {
        const double a = clockwise ? -angles[k] : angles[k];
        const double r = 10 + unit(rng) * 190;
        double theta = 0;
        if (unit(rng) < arcShare)
            theta = (unit(rng) < 0.5 ? -1 : 1) * (0.05 + unit(rng) * (maxSweep - 0.05));
        o.insert(o.end(), {cx + r * std::cos(a), cy + r * std::sin(a), theta});
    }
    return o;
}

class GeometryReference : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!shapelyAvailable())
            GTEST_SKIP() << "/usr/bin/python3 with shapely is not available";
    }

    // Returns how many outlines cross themselves.
    static int compare(const std::vector<std::vector<double>>& outlines, int pieces, double rectTolerance,
                       double simpleShare = 0.5)
    {
        const std::vector<Reference> refs = askShapely(outlines, pieces);
        int simple = 0;
        int crossing = 0;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            const auto& o = outlines[i];
            const Reference& ref = refs[i];
            EXPECT_EQ(graph_func::IsPLineCutA(o, false), ref.crossing) << "outline " << i;
            crossing += ref.crossing;
            if (!ref.simple)
                continue;
            ++simple;
            const geometry::CPolygonVude outline(o);
            EXPECT_NEAR(outline.CalArea(), ref.area, 1e-6 * std::fabs(ref.area)) << "outline " << i;
            EXPECT_NEAR(outline.CalPerimeter(), ref.length, 1e-6 * ref.length) << "outline " << i;
            double area = 0;
            geometry::CConvexHull::point corners[4];
            EXPECT_TRUE(outline.CalMinRect(area, corners)) << "outline " << i;
            EXPECT_GE(area, ref.rectLower * (1 - 1e-9)) << "outline " << i;
            EXPECT_LE(area, ref.rectUpper * (1 + 1e-9)) << "outline " << i;
            // The bracket must be narrow for the check to mean something.
            EXPECT_LE(ref.rectUpper - ref.rectLower, rectTolerance * ref.rectLower) << "outline " << i;
        }
        // Enough random outlines must be simple, or little was compared.
        EXPECT_GE(simple, int(simpleShare * refs.size()));
        return crossing;
    }
};

TEST_F(GeometryReference, StraightOutlines)
{
    std::mt19937 rng(1217);
    std::vector<std::vector<double>> outlines;
    for (int k = 0; k < 60; ++k)
        outlines.push_back(randomOutline(rng, 3 + k % 40, 0, 0));
    compare(outlines, 1, 1e-12);
}

TEST_F(GeometryReference, StraightOutlinesInAnyOrder)
{
    // Vertices in random order: most of these outlines cross themselves somewhere.
    std::mt19937 rng(5309);
    std::uniform_real_distribution<double> coord(-500, 500);
    std::vector<std::vector<double>> outlines;
    for (int k = 0; k < 120; ++k) {
        std::vector<double> o;
        for (int v = 0; v < 3 + k % 8; ++v)
            o.insert(o.end(), {coord(rng), coord(rng), 0});
        outlines.push_back(o);
    }
    const int crossing = compare(outlines, 1, 1e-12, 0.2);
    EXPECT_GE(crossing, 40);
    EXPECT_LE(crossing, 100);
    // The point-list form gives the same answer from four vertices up.
    for (const auto& o : outlines) {
        if (o.size() < 12)
            continue;
        std::vector<double> points;
        for (std::size_t i = 0; i < o.size(); i += 3)
            points.insert(points.end(), {o[i], o[i + 1]});
        EXPECT_EQ(graph_func::Is2LinesectCutA(points), graph_func::IsPLineCutA(o, false));
    }
}

TEST_F(GeometryReference, ArcOutlines)
{
    std::mt19937 rng(4115);
    std::vector<std::vector<double>> outlines;
    for (int k = 0; k < 60; ++k)
        outlines.push_back(randomOutline(rng, 4 + k % 24, 0.5, 1.2));
    compare(outlines, 48, 2e-3);
}

TEST_F(GeometryReference, SmallOutlinesWithBigArcs)
{
    // Two and three vertices whose arcs may run into each other.
    std::mt19937 rng(2026);
    std::vector<std::vector<double>> outlines;
    for (int k = 0; k < 60; ++k) {
        outlines.push_back(randomOutline(rng, 2 + k % 2, 1, 4.5));
    }
    const int crossing = compare(outlines, 96, 2e-3);
    EXPECT_GE(crossing, 5);
    EXPECT_LE(crossing, 55);
}

} // namespace
