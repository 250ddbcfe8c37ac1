#include "corestone/services/vlLenObj.h"

#include "platform/archive/CArchive.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace misc {

namespace {

// Converting a double outside the range of int64 is undefined behaviour: damaged input
// (NaN, infinities, absurd sizes) becomes 0 or the nearest representable length.
std::int64_t roundToMicrometres(double mm)
{
    const double um = std::floor(mm * 1000.0 + 0.5);
    if (std::isnan(um))
        return 0;
    // 2^63 is exactly representable; every double below it converts safely.
    constexpr double limit = 9223372036854775808.0;
    if (um >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (um < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(um);
}

} // namespace

std::int64_t vlLenObj::withinRange(std::int64_t um)
{
    // The most negative value has no opposite: Reverse would overflow.
    return std::max(um, -std::numeric_limits<std::int64_t>::max());
}

vlLenObj::vlLenObj(double mm)
    : m_um(withinRange(roundToMicrometres(mm)))
{
}

vlLenObj vlLenObj::MidOfLenObj(const vlLenObj& other) const
{
    vlLenObj mid;
    // Integer division drops the fraction towards zero; the wide sum cannot overflow.
    mid.m_um = static_cast<std::int64_t>((static_cast<__int128>(m_um) + other.m_um) / 2);
    return mid;
}

void vlLenObj::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_um;
    else {
        std::int64_t um = 0;
        ar >> um;
        m_um = withinRange(um);
    }
}

vlLenObj MidOfLenObj(const vlLenObj& a, const vlLenObj& b)
{
    return a.MidOfLenObj(b);
}

} // namespace misc
