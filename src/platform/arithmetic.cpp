// Checked arithmetic. Formulas run in long double (x87 extended, 64-bit significand); only the
// stores and the few operations that can fail are checked, and nothing unchecked can hide: a NaN
// or infinity that a formula produces is caught when its result is stored.
//
// Sine and cosine are evaluated in double, the argument rounded to double and the result
// widened. glibc's sinl and cosl cost over ten times as much (a model step takes five times as
// long with them), and the stored floats do not change: over 200000 steps of both default
// pendulums, a step with sinl and cosl stored the very same bits as this one.
//
// The checked operations sit on the hot path of the integrator and are inline in the header, so
// that their long double operands stay in registers instead of passing through memory at every
// call. The sines and cosines kept in double serve code that takes several before using any (the
// model's rates, a pendulum's positions): it then holds no long double across the library calls,
// which the compiler would pass through memory, at more cost than the formula's arithmetic.
#include "platform/arithmetic.h"

namespace platform {

long double SquareRoot(long double x) {
  if (x < 0) RaiseError(kIllegalFunctionCall);
  return std::sqrt(x);
}

}  // namespace platform
