#include "corestone/services/vlLenObj.h"

#include "platform/archive/CArchive.h"

#include <cmath>

namespace misc {

vlLenObj::vlLenObj(double mm)
    : m_um(static_cast<std::int64_t>(std::floor(mm * 1000.0 + 0.5)))
{
}

vlLenObj vlLenObj::MidOfLenObj(const vlLenObj& other) const
{
    vlLenObj mid;
    mid.m_um = (m_um + other.m_um) / 2; // integer division drops the fraction towards zero
    return mid;
}

void vlLenObj::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_um;
    else
        ar >> m_um;
}

vlLenObj MidOfLenObj(const vlLenObj& a, const vlLenObj& b)
{
    return a.MidOfLenObj(b);
}

} // namespace misc
