/*
 * Wraps one double and forwards it to the standard math functions, through members and through
 * free functions in misc that call those members.
 */
#pragma once

#include "corestone/CorestoneExport.h"

#include <cmath>

namespace misc {

// An angle in radians; the inverse functions apply to the stored value itself.
class CORESTONE_EXPORT vlAngleObj {
public:
    vlAngleObj(double radians = 0)
        : m_rad(radians)
    {
    }

    double GetRadAngle() const { return m_rad; }
    // The negated test makes zero and NaN count as clockwise: -0.5 and 0 give true, 0.5 gives
    // false.
    bool IsClockwise() const { return !(m_rad > 0); }
    double Sin() const { return std::sin(m_rad); }
    double Cos() const { return std::cos(m_rad); }
    double Tan() const { return std::tan(m_rad); }
    // The stored value is taken as a sine here, so anything outside -1 to 1 gives NaN.
    double Asin() const { return std::asin(m_rad); }
    double Acos() const { return std::acos(m_rad); }
    double Atan() const { return std::atan(m_rad); }

private:
    double m_rad;
};

inline double sin(const vlAngleObj& a) { return a.Sin(); }
inline double cos(const vlAngleObj& a) { return a.Cos(); }
inline double tan(const vlAngleObj& a) { return a.Tan(); }
inline double asin(const vlAngleObj& a) { return a.Asin(); }
inline double acos(const vlAngleObj& a) { return a.Acos(); }
inline double atan(const vlAngleObj& a) { return a.Atan(); }

} // namespace misc
