// Ties go to even whatever the floating-point rounding mode is, and the range is checked on the
// rounded value, so -32768.5 is still -32768 while 32767.5 is already out of range.
#include "platform/rounding.h"

#include <cmath>

#include "platform/errors.h"

namespace platform {
namespace {

// Nearest integer, ties to even, of a finite x with |x| < 2^62 (x - floor(x) is then exact).
long double RoundHalfEven(long double x) {
  const long double below = std::floor(x);
  const long double fraction = x - below;
  if (fraction > 0.5L) return below + 1.0L;
  if (fraction < 0.5L) return below;
  return std::fmod(below, 2.0L) == 0.0L ? below : below + 1.0L;
}

long double RoundChecked(long double x, long double lowest, long double highest) {
  // Also rejects NaN and infinities; keeps x within what RoundHalfEven handles.
  if (!(std::fabs(x) <= 0x1p40L)) RaiseError(kOverflow);
  const long double rounded = RoundHalfEven(x);
  if (rounded < lowest || rounded > highest) RaiseError(kOverflow);
  return rounded;
}

}  // namespace

std::int16_t RoundToInt(long double x) {
  return static_cast<std::int16_t>(RoundChecked(x, -32768.0L, 32767.0L));
}

std::int32_t RoundToInt32(long double x) {
  return static_cast<std::int32_t>(RoundChecked(x, -2147483648.0L, 2147483647.0L));
}

}  // namespace platform
