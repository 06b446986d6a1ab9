// Checked arithmetic. Formulas run in long double (x87 extended, 64-bit significand); only the
// stores and the few operations that can fail are checked here, so an unchecked intermediate
// can never hide: a NaN or infinity that a formula produces is caught when its result is stored.
//
// Sine and cosine are evaluated in double: glibc's sinl and cosl cost several times as much, and
// the argument and the result only pass through double on their way to a stored float, so the
// stored values are the same in practice (the regression trace of the model shows it).
#include "platform/arithmetic.h"

#include <cmath>

#include "platform/errors.h"

namespace platform {
namespace {

// Values at or beyond FLT_MAX plus half its ulp (2^128 - 2^103) round to infinity; at the tie
// itself the even neighbour is 2^128.
constexpr long double kSingleOverflowThreshold = 0x1p128L - 0x1p103L;

// Beyond this magnitude a sine or cosine would have no significant bits left.
constexpr long double kLargestTrigArgument = 0x1p31L;

long double CheckedTrigArgument(long double x) {
  if (std::fabs(x) > kLargestTrigArgument) RaiseError(kIllegalFunctionCall);
  return x;
}

}  // namespace

float StoreSingle(long double value) {
  if (std::isnan(value) || std::fabs(value) >= kSingleOverflowThreshold) RaiseError(kOverflow);
  return static_cast<float>(value);
}

long double Divide(long double dividend, long double divisor) {
  if (divisor == 0) RaiseError(dividend == 0 ? kOverflow : kDivisionByZero);
  return dividend / divisor;
}

long double Sine(long double x) {
  return std::sin(static_cast<double>(CheckedTrigArgument(x)));
}

long double Cosine(long double x) {
  return std::cos(static_cast<double>(CheckedTrigArgument(x)));
}

long double SquareRoot(long double x) {
  if (x < 0) RaiseError(kIllegalFunctionCall);
  return std::sqrt(x);
}

}  // namespace platform
