// Checked arithmetic of the program's formulas: evaluated in long double, stored as float.
#pragma once

namespace platform {

// Rounds to a single; raises 6 on NaN, infinity or a result beyond the single range.
float StoreSingle(long double value);

// Raises 11 for a non-zero dividend over 0, 6 for 0 / 0.
long double Divide(long double dividend, long double divisor);

// Raise 5 for an argument beyond 2^31 in magnitude.
long double Sine(long double x);
long double Cosine(long double x);

long double SquareRoot(long double x);  // raises 5 below 0

}  // namespace platform
