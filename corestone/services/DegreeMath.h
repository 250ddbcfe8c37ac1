#pragma once

namespace express {

// Trigonometry in degrees. The angle is reduced in degrees (exactly) before it becomes
// radians, and the conversion runs in extended precision, so the textbook angles give
// the textbook values: SIN(30) is 0.5, COS(90) is 0, TAN(45) is 1, ATAN(1) is 45.
// A take-off formula such as ROUND(SIN(30)*5) must not flip because of a last-bit error.
double sinDeg(double degrees);
double cosDeg(double degrees);

// Tangent and cotangent; false at a pole (TAN(90), CTN(180)), where there is no value.
bool tanDeg(double degrees, double* value);
bool ctnDeg(double degrees, double* value);

// Inverse functions giving degrees; outside [-1, 1] ASIN and ACOS give NaN.
double asinDeg(double x);
double acosDeg(double x);
double atanDeg(double x);

} // namespace express
