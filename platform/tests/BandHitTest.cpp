/*
 * Checks segmentBandHit, which tells whether a rectangle meets a band four units wide around a
 * segment. regionHit works out the same answer from a Qt polygon region, and the first test
 * compares the two over many small figures. The second test gives fixed answers for borders,
 * degenerate input and coordinates up to a hundred million, without using the region.
 */
#include "platform/gdi/BandHit.h"

#include <QPolygon>
#include <QRegion>
#include <cmath>
#include <gtest/gtest.h>

using UI::gdi::segmentBandHit;

namespace {

// The band as Qt's own polygon region: the reference for small figures.
bool regionHit(QPoint a, QPoint b, const QRect& r)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    // A vector of length 2 at right angles to the segment, so the band is 4 wide. For (0,10) to
    // (100,10) it is (0,-2), which gives rows 8 to 11. Equal end points would divide by zero, so
    // the caller skips them.
    const double nx = dy / length * 2, ny = -dx / length * 2;
    auto corner = [](QPoint p, double ox, double oy) {
        // Halves round upwards for negative values too, -2.5 to -2.
        return QPoint(int(std::floor(p.x() + ox + 0.5)), int(std::floor(p.y() + oy + 0.5)));
    };
    const QPolygon band({corner(a, nx, ny), corner(b, nx, ny), corner(b, -nx, -ny), corner(a, -nx, -ny)});
    // The corners may come flipped and are sorted first. Right and bottom then count as exclusive
    // edges, so QRect(QPoint(50, 8), QPoint(51, 9)) covers the single pixel (50, 8).
    const QRect n(QPoint(std::min(r.left(), r.right()), std::min(r.top(), r.bottom())),
                  QPoint(std::max(r.left(), r.right()), std::max(r.top(), r.bottom())));
    return QRegion(band, Qt::OddEvenFill).intersects(QRect(n.left(), n.top(), n.right() - n.left(), n.bottom() - n.top()));
}

} // namespace

TEST(BandHit, AgreesWithThePolygonRegionPixelForPixel)
{
    // Every segment from the centre to the points of a 13 x 13 square, against every
    // one-pixel rectangle around it and a few wider and flipped ones.
    const QPoint a(20, 20);
    int hits = 0;
    for (int bx = 14; bx <= 26; ++bx) {
        for (int by = 14; by <= 26; ++by) {
            const QPoint b(bx, by);
            if (b == a)
                continue;
            for (int x = 10; x <= 30; ++x) {
                for (int y = 10; y <= 30; ++y) {
                    for (const QRect& r : {QRect(QPoint(x, y), QPoint(x + 1, y + 1)), QRect(QPoint(x + 3, y + 2), QPoint(x, y)),
                                           QRect(QPoint(x - 4, y - 4), QPoint(x + 4, y + 4))}) {
                        const bool expected = regionHit(a, b, r);
                        hits += expected;
                        ASSERT_EQ(segmentBandHit(a, b, r), expected)
                            << "(" << bx << "," << by << ") at " << r.left() << "," << r.top() << "," << r.right() << "," << r.bottom();
                    }
                }
            }
        }
    }
    // Guards against an agreement made up of misses alone.
    EXPECT_GT(hits, 1000);
}

TEST(BandHit, EdgeCases)
{
    // The rectangle beside the long diagonal comes no nearer to it than 16 / sqrt(2), about 11
    // units, while the band reaches 2.
    const struct {
        const char* what;
        QPoint a, b;
        QRect r;
        bool hit;
    } cases[] = {
        {"zero length", {10, 10}, {10, 10}, QRect(QPoint(0, 0), QPoint(20, 20)), false},
        {"empty rectangle", {0, 10}, {100, 10}, QRect(QPoint(50, 5), QPoint(50, 15)), false},
        {"band's top row", {0, 10}, {100, 10}, QRect(QPoint(50, 8), QPoint(51, 9)), true},
        {"above the band", {0, 10}, {100, 10}, QRect(QPoint(50, 7), QPoint(51, 8)), false},
        {"band's last row", {0, 10}, {100, 10}, QRect(QPoint(50, 11), QPoint(51, 12)), true},
        {"below the band: its bottom edge is left out", {0, 10}, {100, 10}, QRect(QPoint(50, 12), QPoint(51, 13)), false},
        {"past the end", {0, 10}, {100, 10}, QRect(QPoint(100, 10), QPoint(101, 11)), false},
        // Far beyond what a polygon region handles, the answer still follows the geometry.
        {"long diagonal, middle", {0, 0}, {100000000, 100000000}, QRect(QPoint(50000000 - 4, 50000000 - 4), QPoint(50000000 + 4, 50000000 + 4)), true},
        {"long diagonal, beside it", {0, 0}, {100000000, 100000000}, QRect(QPoint(50000000 + 10, 50000000 - 10), QPoint(50000000 + 14, 50000000 - 6)), false},
        {"long diagonal, far end", {-100000000, 100000000}, {100000000, -100000000}, QRect(QPoint(99999990, -99999994), QPoint(99999994, -99999990)), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(segmentBandHit(c.a, c.b, c.r), c.hit) << c.what;
}
