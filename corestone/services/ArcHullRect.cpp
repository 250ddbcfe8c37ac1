#include "corestone/services/ArcHullRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

using Feature = CArcHullRect::Feature;

// The envelope covers [0, 2π] by pieces, each ending at `end` and won by feature f
// (-1 where no feature reaches: outside an arc's range).
struct Piece {
    double end;
    int f;
};
using Envelope = std::vector<Piece>;

double support(const Feature& f, double phi)
{
    const double s = std::sin((phi - f.start) / 2);
    return f.px * std::cos(phi) + f.py * std::sin(phi) + 2 * f.r * s * s;
}

double supportSlope(const Feature& f, double phi)
{
    return -f.px * std::sin(phi) + f.py * std::cos(phi) + f.r * std::sin(phi - f.start);
}

void append(Envelope& out, double end, int f)
{
    if (!out.empty() && out.back().f == f)
        out.back().end = end;
    else
        out.push_back({end, f});
}

Envelope leaf(const Feature& f, int index)
{
    if (f.r == 0)
        return {{kTwoPi, index}};
    const double s = f.start;
    const double e = f.start + f.sweep;
    Envelope env;
    if (e <= kTwoPi) {
        if (s > 0)
            env.push_back({s, -1});
        env.push_back({e, index});
        if (e < kTwoPi)
            env.push_back({kTwoPi, -1});
    } else {
        env.push_back({e - kTwoPi, index});
        env.push_back({s, -1});
        env.push_back({kTwoPi, index});
    }
    return env;
}

// The upper of two features over [lo, hi]: their supports differ by a sinusoid
// A·cos + B·sin + C (the difference of their circles), which changes sign at most twice.
void combine(const std::vector<Feature>& fs, double lo, double hi, int a, int b, Envelope& out)
{
    if (a < 0 || b < 0) {
        append(out, hi, a < 0 ? b : a);
        return;
    }
    const Feature& fa = fs[a];
    const Feature& fb = fs[b];
    const double A = (fa.px - fa.r * std::cos(fa.start)) - (fb.px - fb.r * std::cos(fb.start));
    const double B = (fa.py - fa.r * std::sin(fa.start)) - (fb.py - fb.r * std::sin(fb.start));
    const double C = fa.r - fb.r;
    double cuts[2];
    int count = 0;
    const double R = std::hypot(A, B);
    if (R > 0 && std::fabs(C) < R) {
        const double psi0 = std::atan2(B, A);
        const double delta = std::acos(-C / R);
        for (double psi : {psi0 - delta, psi0 + delta}) {
            double t = std::fmod(psi - lo, kTwoPi);
            if (t < 0)
                t += kTwoPi;
            const double x = lo + t;
            if (x > lo && x < hi)
                cuts[count++] = x;
        }
        if (count == 2 && cuts[0] > cuts[1])
            std::swap(cuts[0], cuts[1]);
    }
    double from = lo;
    for (int k = 0; k <= count; ++k) {
        const double to = k < count ? cuts[k] : hi;
        if (to > from) {
            // The winner is judged in the middle, away from the cut, where rounding cannot flip it.
            const double mid = (from + to) / 2;
            append(out, to, support(fa, mid) >= support(fb, mid) ? a : b);
            from = to;
        }
    }
}

Envelope merge(const std::vector<Feature>& fs, const Envelope& a, const Envelope& b)
{
    Envelope out;
    out.reserve(a.size() + b.size());
    std::size_t i = 0;
    std::size_t j = 0;
    double lo = 0;
    while (i < a.size() && j < b.size()) {
        const double hi = std::min(a[i].end, b[j].end);
        if (hi > lo) {
            combine(fs, lo, hi, a[i].f, b[j].f, out);
            lo = hi;
        }
        if (a[i].end <= hi)
            ++i;
        if (b[j].end <= hi)
            ++j;
    }
    return out;
}

Envelope build(const std::vector<Feature>& fs, int lo, int hi)
{
    if (hi - lo == 1)
        return leaf(fs[lo], lo);
    const int mid = lo + (hi - lo) / 2;
    return merge(fs, build(fs, lo, mid), build(fs, mid, hi));
}

int featureAt(const Envelope& env, double phi)
{
    phi = std::fmod(phi, kTwoPi);
    if (phi < 0)
        phi += kTwoPi;
    auto it = std::upper_bound(env.begin(), env.end(), phi, [](double v, const Piece& p) { return v < p.end; });
    if (it == env.end())
        --it;
    return it->f;
}

// The four sides of a rectangle whose side 0 has the outward normal at angle phi, the others
// following counter-clockwise at quarter turns.
struct Sides {
    const Feature* f[4];

    double width(int k, double phi) const
    {
        return support(*f[k], phi + k * kHalfPi) + support(*f[k + 2], phi + (k + 2) * kHalfPi);
    }
    double area(double phi) const { return width(0, phi) * width(1, phi); }
    double slope(double phi) const
    {
        const double w0 = width(0, phi);
        const double w1 = width(1, phi);
        const double d0 = supportSlope(*f[0], phi) + supportSlope(*f[2], phi + kPi);
        const double d1 = supportSlope(*f[1], phi + kHalfPi) + supportSlope(*f[3], phi + 3 * kHalfPi);
        return d0 * w1 + w0 * d1;
    }
};

} // namespace

void CArcHullRect::AddPoint(double x, double y)
{
    m_features.push_back({x, y, 0, 0, kTwoPi});
}

void CArcHullRect::AddArc(double x1, double y1, double x2, double y2, double theta)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double c = std::sqrt(dx * dx + dy * dy);
    const double h = std::fabs(theta);
    const double r = c / (2 * std::sin(h / 2));
    if (!(c > 0) || !(h > 0) || !std::isfinite(r))
        return;
    // Seen from the centre the chord runs at right angles to the middle of the arc; a
    // clockwise arc is taken counter-clockwise from its end.
    const double alpha = std::atan2(dy, dx);
    double start;
    double px;
    double py;
    if (theta > 0) {
        start = alpha - kHalfPi - theta / 2;
        px = x1;
        py = y1;
    } else {
        start = alpha + kHalfPi + theta / 2;
        px = x2;
        py = y2;
    }
    start = std::fmod(start, kTwoPi);
    if (start < 0)
        start += kTwoPi;
    if (start >= kTwoPi)
        start = 0;
    m_features.push_back({px, py, r, start, h});
}

bool CArcHullRect::Calc(geometry::CConvexHull::point* corners, double& area) const
{
    bool anyPoint = false;
    for (const Feature& f : m_features) {
        if (!std::isfinite(f.px) || !std::isfinite(f.py) || !std::isfinite(f.r) || !std::isfinite(f.start))
            return false;
        anyPoint = anyPoint || f.r == 0;
    }
    if (!anyPoint)
        return false;
    const Envelope env = build(m_features, 0, int(m_features.size()));
    for (const Piece& p : env)
        if (p.f < 0)
            return false;

    // The rectangle repeats every quarter turn; its supports change where the envelope breaks.
    std::vector<double> breaks;
    breaks.reserve(env.size() + 2);
    breaks.push_back(0);
    breaks.push_back(kHalfPi);
    for (std::size_t k = 0; k + 1 < env.size(); ++k)
        breaks.push_back(std::fmod(env[k].end, kHalfPi));
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());

    auto sidesAt = [&](double phi) {
        Sides s;
        for (int k = 0; k < 4; ++k)
            s.f[k] = &m_features[featureAt(env, phi + k * kHalfPi)];
        return s;
    };

    Sides bestSides = sidesAt(breaks.size() > 1 ? breaks[1] / 2 : 0);
    double bestPhi = 0;
    double bestArea = bestSides.area(0);
    bool axisParallel = true;
    // Orientations only win by more than rounding, so that the axis-parallel box and the
    // earliest angle keep ties.
    auto consider = [&](const Sides& s, double phi) {
        const double a = s.area(phi);
        if (a < bestArea - 1e-12 * std::fabs(bestArea)) {
            bestArea = a;
            bestPhi = phi;
            bestSides = s;
            axisParallel = false;
        }
    };

    constexpr int kSamples = 8;
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
        const double t0 = breaks[k];
        const double t1 = breaks[k + 1];
        if (!(t1 > t0))
            continue;
        const Sides s = sidesAt((t0 + t1) / 2);
        consider(s, t0);
        // Arc supports can put the least area inside the stretch: look for the slope
        // turning from falling to rising.
        double prevPhi = t0;
        double prevSlope = s.slope(t0);
        for (int i = 1; i <= kSamples; ++i) {
            const double phi = i == kSamples ? t1 : t0 + (t1 - t0) * i / kSamples;
            const double slope = s.slope(phi);
            if (prevSlope < 0 && slope >= 0) {
                double lo = prevPhi;
                double hi = phi;
                for (int it = 0; it < 200 && hi - lo > 1e-15; ++it) {
                    const double m = (lo + hi) / 2;
                    if (!(m > lo && m < hi))
                        break;
                    (s.slope(m) < 0 ? lo : hi) = m;
                }
                consider(s, (lo + hi) / 2);
            }
            prevPhi = phi;
            prevSlope = slope;
        }
        consider(s, t1);
    }

    if (!std::isfinite(bestArea) || !(bestArea > 0))
        return false;

    double normal[4][2];
    double reach[4];
    for (int k = 0; k < 4; ++k) {
        const double phi = bestPhi + k * kHalfPi;
        normal[k][0] = std::cos(phi);
        normal[k][1] = std::sin(phi);
        reach[k] = support(*bestSides.f[k], phi);
    }
    if (axisParallel) {
        normal[0][0] = 1, normal[0][1] = 0;
        normal[1][0] = 0, normal[1][1] = 1;
        normal[2][0] = -1, normal[2][1] = 0;
        normal[3][0] = 0, normal[3][1] = -1;
    }
    auto corner = [&](int a, int b) {
        return geometry::CConvexHull::point{reach[a] * normal[a][0] + reach[b] * normal[b][0],
                                            reach[a] * normal[a][1] + reach[b] * normal[b][1]};
    };
    // Corner order as the point rectangle gives it: the axis-parallel box clockwise from the
    // top left, a turned rectangle counter-clockwise from the corner between its left-facing
    // and downward-facing sides.
    if (axisParallel) {
        corners[0] = corner(1, 2);
        corners[1] = corner(0, 1);
        corners[2] = corner(3, 0);
        corners[3] = corner(2, 3);
    } else {
        corners[0] = corner(1, 2);
        corners[1] = corner(2, 3);
        corners[2] = corner(3, 0);
        corners[3] = corner(0, 1);
    }
    area = bestArea;
    return true;
}
