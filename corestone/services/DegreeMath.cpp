#include "corestone/services/DegreeMath.h"

#include <cmath>
#include <limits>
#include <utility>

namespace express {

namespace {

constexpr long double kRadiansPerDegree = 0.0174532925199432957692369076848861271344L;
constexpr long double kDegreesPerRadian = 57.2957795130823208767981548141051703324L;

// Sine and cosine of the remainder r in [-45, 45] degrees and the quarter turns q with
// degrees = 90 q + r; remquo is exact, so no error creeps in from large angles.
struct Reduced {
    long double sine;
    long double cosine;
    int quarter;
};

Reduced reduce(double degrees)
{
    int quotient = 0;
    const double rest = std::remquo(degrees, 90.0, &quotient);
    const long double radians = static_cast<long double>(rest) * kRadiansPerDegree;
    return {std::sin(radians), std::cos(radians), quotient & 3};
}

// A zero result is +0, so that no "-0" reaches a printed quantity.
double finish(long double value)
{
    const double d = static_cast<double>(value);
    return d == 0 ? 0.0 : d;
}

// Tangent, or its reciprocal the cotangent; false at a pole.
bool quotientDeg(double degrees, bool cotangent, double* value)
{
    if (!std::isfinite(degrees)) {
        *value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    const Reduced r = reduce(degrees);
    // tan(r + 90) = -cot(r); the period is 180, so quarters 2 and 3 repeat 0 and 1.
    const bool odd = (r.quarter & 1) != 0;
    long double numerator = odd ? -r.cosine : r.sine;
    long double denominator = odd ? r.sine : r.cosine;
    if (cotangent)
        std::swap(numerator, denominator);
    if (denominator == 0)
        return false;
    *value = finish(numerator / denominator);
    return true;
}

} // namespace

double sinDeg(double degrees)
{
    if (!std::isfinite(degrees))
        return std::numeric_limits<double>::quiet_NaN();
    const Reduced r = reduce(degrees);
    switch (r.quarter) {
    case 0: return finish(r.sine);
    case 1: return finish(r.cosine);
    case 2: return finish(-r.sine);
    default: return finish(-r.cosine);
    }
}

double cosDeg(double degrees)
{
    if (!std::isfinite(degrees))
        return std::numeric_limits<double>::quiet_NaN();
    const Reduced r = reduce(degrees);
    switch (r.quarter) {
    case 0: return finish(r.cosine);
    case 1: return finish(-r.sine);
    case 2: return finish(-r.cosine);
    default: return finish(r.sine);
    }
}

bool tanDeg(double degrees, double* value)
{
    return quotientDeg(degrees, false, value);
}

bool ctnDeg(double degrees, double* value)
{
    return quotientDeg(degrees, true, value);
}

double asinDeg(double x)
{
    return finish(std::asin(static_cast<long double>(x)) * kDegreesPerRadian);
}

double acosDeg(double x)
{
    return finish(std::acos(static_cast<long double>(x)) * kDegreesPerRadian);
}

double atanDeg(double x)
{
    return finish(std::atan(static_cast<long double>(x)) * kDegreesPerRadian);
}

} // namespace express
