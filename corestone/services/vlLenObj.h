#pragma once

#include "corestone/CorestoneExport.h"

#include <cstdint>

namespace platform {
class CArchive;
}

namespace misc {

// A length kept as whole micrometres, so equal lengths compare equal and files hold exact values.
class CORESTONE_EXPORT vlLenObj {
public:
    vlLenObj(double mm = 0);

    double Get_mm_Val() const { return static_cast<double>(m_um) * 0.001; }
    bool IsMorethanZero() const { return m_um > 0; }
    bool IsEqualZero() const { return m_um == 0; }
    void Reverse() { m_um = -m_um; }
    vlLenObj MidOfLenObj(const vlLenObj& other) const;

    std::int64_t micrometres() const { return m_um; }
    void setMicrometres(std::int64_t um) { m_um = withinRange(um); }

    // Stored as the micrometres, 8 bytes little-endian signed.
    void Serialize(platform::CArchive& ar);

    friend bool operator==(const vlLenObj&, const vlLenObj&) = default;

protected:
    static std::int64_t withinRange(std::int64_t um);

    std::int64_t m_um = 0;
};

CORESTONE_EXPORT vlLenObj MidOfLenObj(const vlLenObj& a, const vlLenObj& b);

// A signed radius of the same form; the sign gives the turning direction.
class CORESTONE_EXPORT vlRadObj : public vlLenObj {
public:
    vlRadObj(double mm = 0)
        : vlLenObj(mm)
    {
    }
    // A zero radius counts as clockwise.
    bool IsClockwise() const { return m_um <= 0; }
};

} // namespace misc
