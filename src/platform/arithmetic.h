// Checked arithmetic of the program's formulas: evaluated in long double, stored as float.
// Defined inline (arithmetic.cpp says why).
#pragma once

#include <cmath>

#include "platform/errors.h"

namespace platform {

namespace detail {
// At or beyond FLT_MAX plus half its ulp (2^128 - 2^103) a value rounds to infinity: at the tie
// itself the even neighbour is 2^128.
inline constexpr long double kSingleOverflowThreshold = 0x1p128L - 0x1p103L;
// Beyond this magnitude a sine or cosine would have no significant bits left.
inline constexpr long double kLargestTrigArgument = 0x1p31L;
}  // namespace detail

// Rounds to a single; raises 6 on NaN, infinity or a result beyond the single range.
inline float StoreSingle(long double value) {
  if (std::isnan(value) || std::fabs(value) >= detail::kSingleOverflowThreshold) {
    RaiseError(kOverflow);
  }
  return static_cast<float>(value);
}

// Raises 11 for a non-zero dividend over 0, 6 for 0 / 0.
inline long double Divide(long double dividend, long double divisor) {
  if (divisor == 0) RaiseError(dividend == 0 ? kOverflow : kDivisionByZero);
  return dividend / divisor;
}

// Raise 5 for an argument beyond 2^31 in magnitude. Evaluated in double (arithmetic.cpp says why).
inline long double Sine(long double x) {
  if (std::fabs(x) > detail::kLargestTrigArgument) RaiseError(kIllegalFunctionCall);
  return std::sin(static_cast<double>(x));
}
inline long double Cosine(long double x) {
  if (std::fabs(x) > detail::kLargestTrigArgument) RaiseError(kIllegalFunctionCall);
  return std::cos(static_cast<double>(x));
}

// The same values kept in double, to be widened where a formula takes them (arithmetic.cpp says
// why). One check serves a sine and cosine of the same argument.
struct SineAndCosine {
  double sine;
  double cosine;
};
inline SineAndCosine SineAndCosineInDouble(long double x) {
  if (std::fabs(x) > detail::kLargestTrigArgument) RaiseError(kIllegalFunctionCall);
  const double argument = static_cast<double>(x);
  return {std::sin(argument), std::cos(argument)};
}
inline double SineInDouble(float x) {
  if (std::fabs(x) > static_cast<float>(detail::kLargestTrigArgument)) {
    RaiseError(kIllegalFunctionCall);
  }
  return std::sin(static_cast<double>(x));
}

long double SquareRoot(long double x);  // raises 5 below 0

}  // namespace platform
