// The formulas are those of src/simulation/model.cpp, in the same order and with the same
// stores; tests/map_lanes_test.cpp holds the lanes to simulation::IntegrateStep bit for bit.
#include "map/lanes_exact.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/arithmetic.h"
#include "simulation/model.h"

namespace map::exact {
namespace {

// StoreSingle, with the refusal as a flag. A value StoreSingle refuses is exactly one that rounds
// to an infinity or is a NaN (the x87 store rounds to nearest and overflows to infinity, as IEEE
// conversion does), so the check is made on the float.
float Keep(long double value, bool& failed) {
  const float stored = static_cast<float>(value);
  std::uint32_t bits;  // std::bit_cast, which Emscripten's library lacks
  std::memcpy(&bits, &stored, sizeof bits);
  failed |= (bits & 0x7f800000u) == 0x7f800000u;
  return stored;
}

// Divide, likewise: a zero divisor raises 11 or 6, so either way the lane fails.
long double Quotient(long double dividend, long double divisor, bool& failed) {
  if (divisor == 0) {
    failed = true;
    return 0;
  }
  return dividend / divisor;
}

}  // namespace

Rates RatesOf(float theta1, float omega1, float theta2, float omega2,
              const simulation::ModelCoefficients& k, bool& failed) {
  constexpr long double kLargest = platform::detail::kLargestTrigArgument;
  long double delta = static_cast<long double>(theta2) - theta1;
  // The checks of platform::SineAndCosineInDouble and SineInDouble, which raise 5.
  if (std::fabs(delta) > kLargest || std::fabs(theta1) > static_cast<float>(kLargest) ||
      std::fabs(theta2) > static_cast<float>(kLargest)) {
    failed = true;
    delta = 0;
    theta1 = 0;
    theta2 = 0;
  }
  const platform::SineAndCosine ofDelta = platform::SineAndCosineInDouble(delta);
  using L = long double;
  const L s = ofDelta.sine;
  const L c = ofDelta.cosine;
  const L sinTheta1 = platform::SineInDouble(theta1);
  const L sinTheta2 = platform::SineInDouble(theta2);
  Rates rates;
  const L n1 = (k.m2L1L2 * s * omega2 * omega2 - k.mtgL1 * sinTheta1) +
               c * (k.m2L1L1 * s * omega1 * omega1 + k.m2gL1 * sinTheta2);
  const L d1 = k.mtL1L1 - k.m2L1L1 * c * c;
  rates.dOmega1 = Keep(Quotient(n1, d1, failed), failed);
  const L n2 = (-k.m2L1L2 * s * omega1 * omega1 - k.m2gL2 * sinTheta2) +
               c * (-k.reducedL2L2 * s * omega2 * omega2 + k.m2gL2 * sinTheta1);
  const L d2 = k.m2L2L2 - k.reducedL2L2 * c * c;
  rates.dOmega2 = Keep(Quotient(n2, d2, failed), failed);
  return rates;
}

float Advanced(float x, float fraction, float rate, bool& failed) {
  return Keep(static_cast<long double>(fraction) * rate + x, failed);
}

float Combined(float k1, float k2, float k3, float k4, float x, float sixthStep, bool& failed) {
  const long double sum = ((static_cast<long double>(k2) + k3) * 2 + k1) + k4;
  return Keep(sum * sixthStep + x, failed);
}

namespace {

float Wrapped(float angle, float twoPi) {
  return angle >= 0 && angle <= twoPi ? angle : simulation::WrapAngleBy(angle, twoPi);
}

LaneState MovedAlong(const LaneState& x, float fraction, const LaneState& along, const Rates& k,
                     bool& failed) {
  return {Advanced(x.theta1, fraction, along.omega1, failed),
          Advanced(x.omega1, fraction, k.dOmega1, failed),
          Advanced(x.theta2, fraction, along.omega2, failed),
          Advanced(x.omega2, fraction, k.dOmega2, failed)};
}

Rates RatesAt(const LaneState& x, const simulation::ModelCoefficients& k, bool& failed) {
  return RatesOf(x.theta1, x.omega1, x.theta2, x.omega2, k, failed);
}

}  // namespace

LaneState Stepped(const LaneState& x, const simulation::ModelCoefficients& k,
                  const StepSizes& sizes, bool& failed) {
  const Rates k1 = RatesAt(x, k, failed);
  const LaneState x2 = MovedAlong(x, sizes.halfStep, x, k1, failed);
  const Rates k2 = RatesAt(x2, k, failed);
  const LaneState x3 = MovedAlong(x, sizes.halfStep, x2, k2, failed);
  const Rates k3 = RatesAt(x3, k, failed);
  const LaneState x4 = MovedAlong(x, sizes.stepSize, x3, k3, failed);
  const Rates k4 = RatesAt(x4, k, failed);
  const float e = sizes.sixthStep;
  // The rates of the angles are the stages' angular velocities.
  return {Wrapped(Combined(x.omega1, x2.omega1, x3.omega1, x4.omega1, x.theta1, e, failed),
                  sizes.twoPi),
          Combined(k1.dOmega1, k2.dOmega1, k3.dOmega1, k4.dOmega1, x.omega1, e, failed),
          Wrapped(Combined(x.omega2, x2.omega2, x3.omega2, x4.omega2, x.theta2, e, failed),
                  sizes.twoPi),
          Combined(k1.dOmega2, k2.dOmega2, k3.dOmega2, k4.dOmega2, x.omega2, e, failed)};
}

}  // namespace map::exact
