#include "platform/gdi/BandHit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace UI::gdi {
namespace {

int roundHalfUp(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

// Floor and ceiling of num / den for den > 0.
std::int64_t floorDiv(std::int64_t num, std::int64_t den)
{
    return num / den - (num % den != 0 && num < 0 ? 1 : 0);
}

std::int64_t ceilDiv(std::int64_t num, std::int64_t den)
{
    return -floorDiv(-num, den);
}

// A polygon region holds pixel (x, y) when the point (x, y) is inside by the even-odd rule, an
// edge counting for the rows from its upper end up to, not including, its lower end and for the
// columns left of where it crosses the row. So on each row the polygon holds the columns from
// the first crossing up to the second, from the third up to the fourth.
bool polygonMeetsPixels(const std::array<QPoint, 4>& polygon, const QRect& pixels)
{
    int minY = polygon[0].y(), maxY = minY;
    for (const QPoint& p : polygon) {
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const int firstRow = std::max(minY, pixels.top());
    const int lastRow = std::min(maxY - 1, pixels.bottom());
    for (std::int64_t y = firstRow; y <= lastRow; ++y) {
        // Each crossing as the first column at or right of it.
        std::array<std::int64_t, 4> columns{};
        std::size_t count = 0;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            QPoint top = polygon[i], bottom = polygon[(i + 1) % polygon.size()];
            if (top.y() > bottom.y())
                std::swap(top, bottom);
            if (!(top.y() <= y && y < bottom.y()))
                continue;
            const std::int64_t rise = bottom.y() - top.y();
            const std::int64_t num = std::int64_t(top.x()) * rise + (y - top.y()) * (std::int64_t(bottom.x()) - top.x());
            columns[count++] = ceilDiv(num, rise);
        }
        std::sort(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(count));
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            const std::int64_t from = std::max<std::int64_t>(columns[i], pixels.left());
            const std::int64_t to = std::min<std::int64_t>(columns[i + 1], std::int64_t(pixels.right()) + 1);
            if (from < to)
                return true;
        }
    }
    return false;
}

} // namespace

bool segmentBandHit(QPoint a, QPoint b, const QRect& r)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0)
        return false;
    const double nx = dy / length * 2, ny = -dx / length * 2;
    auto corner = [](QPoint p, double ox, double oy) { return QPoint(roundHalfUp(p.x() + ox), roundHalfUp(p.y() + oy)); };
    const std::array<QPoint, 4> band = {corner(a, nx, ny), corner(b, nx, ny), corner(b, -nx, -ny), corner(a, -nx, -ny)};
    const int left = std::min(r.left(), r.right()), right = std::max(r.left(), r.right());
    const int top = std::min(r.top(), r.bottom()), bottom = std::max(r.top(), r.bottom());
    if (right == left || bottom == top)
        return false;
    // The pixels of a GDI rectangle leave out its right and bottom edge.
    return polygonMeetsPixels(band, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

} // namespace UI::gdi
