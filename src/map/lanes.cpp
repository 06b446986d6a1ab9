// The formulas here are those of src/simulation/model.cpp, in the same order and with the same
// stores; tests/map_lanes_test.cpp holds every lane to simulation::IntegrateStep bit for bit over
// long runs. Checked stores become flags: a value the program would refuse (NaN, or beyond the
// single range) sets its lane's flag, and the caller retires a flagged lane after the step; the
// sine arguments of a lane beyond 2^31 are replaced by 0, so a flagged lane never costs more.
#include "map/lanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/arithmetic.h"
#include "simulation/model.h"

namespace map {
namespace {

struct Stage {
  PerLane<float> theta1;
  PerLane<float> omega1;
  PerLane<float> theta2;
  PerLane<float> omega2;
};

// The rates' two accelerations; the other two are the stage's angular velocities.
struct Accelerations {
  PerLane<float> dOmega1;
  PerLane<float> dOmega2;
};

// StoreSingle, with the refusal as a flag. A value StoreSingle refuses is exactly one that rounds
// to an infinity or is a NaN (the x87 store rounds to nearest and overflows to infinity, as IEEE
// conversion does), so the check is made on the float, in integer registers, where it costs a
// fraction of the long double comparison.
inline float Keep(long double value, bool& failed) {
  const float stored = static_cast<float>(value);
  // memcpy, not std::bit_cast, which the WebAssembly build's library lacks.
  std::uint32_t bits;
  std::memcpy(&bits, &stored, sizeof bits);
  failed |= (bits & 0x7f800000u) == 0x7f800000u;
  return stored;
}

// Divide, likewise: a zero divisor raises 11 or 6, so either way the lane fails.
inline long double Quotient(long double dividend, long double divisor, bool& failed) {
  if (divisor == 0) {
    failed = true;
    return 0;
  }
  return dividend / divisor;
}

void Rates(const Stage& x, Lanes& lanes, Accelerations& out) {
  constexpr long double kLargest = platform::detail::kLargestTrigArgument;
  PerLane<platform::SineAndCosine> ofDelta;
  PerLane<double> sineOfTheta1;
  PerLane<double> sineOfTheta2;
  for (int l = 0; l < kLanes; ++l) {
    long double delta = static_cast<long double>(x.theta2[l]) - x.theta1[l];
    float theta1 = x.theta1[l];
    float theta2 = x.theta2[l];
    // The checks of platform::SineAndCosineInDouble and SineInDouble, which raise 5.
    if (std::fabs(delta) > kLargest || std::fabs(theta1) > static_cast<float>(kLargest) ||
        std::fabs(theta2) > static_cast<float>(kLargest)) {
      lanes.failed[l] = true;
      delta = 0;
      theta1 = 0;
      theta2 = 0;
    }
    ofDelta[l] = platform::SineAndCosineInDouble(delta);
    sineOfTheta1[l] = platform::SineInDouble(theta1);
    sineOfTheta2[l] = platform::SineInDouble(theta2);
  }
  // The sines stay in memory as doubles: the x87 arithmetic takes them from there as it goes
  // (widening is exact), instead of holding four long doubles on its eight-register stack.
  using L = long double;
  for (int l = 0; l < kLanes; ++l) {
    const simulation::ModelCoefficients& k = lanes.coefficients[l];
    const float omega1 = x.omega1[l];
    const float omega2 = x.omega2[l];
    const double& s = ofDelta[l].sine;
    const double& c = ofDelta[l].cosine;
    const double& sinTheta1 = sineOfTheta1[l];
    const double& sinTheta2 = sineOfTheta2[l];
    bool failed = lanes.failed[l];
    const long double n1 = (k.m2L1L2 * L{s} * omega2 * omega2 - k.mtgL1 * L{sinTheta1}) +
                           L{c} * (k.m2L1L1 * L{s} * omega1 * omega1 + k.m2gL1 * L{sinTheta2});
    const long double d1 = k.mtL1L1 - k.m2L1L1 * L{c} * L{c};
    out.dOmega1[l] = Keep(Quotient(n1, d1, failed), failed);
    const long double n2 =
        (-k.m2L1L2 * L{s} * omega1 * omega1 - k.m2gL2 * L{sinTheta2}) +
        L{c} * (-k.reducedL2L2 * L{s} * omega2 * omega2 + k.m2gL2 * L{sinTheta1});
    const long double d2 = k.m2L2L2 - k.reducedL2L2 * L{c} * L{c};
    out.dOmega2[l] = Keep(Quotient(n2, d2, failed), failed);
    lanes.failed[l] = failed;
  }
}

// The state moved by `fraction` along the rates (k.dTheta are the omegas of `along`).
void Advance(const Stage& x, float fraction, const Stage& along, const Accelerations& k,
             Stage& moved, Lanes& lanes) {
  for (int l = 0; l < kLanes; ++l) {
    bool failed = lanes.failed[l];
    const long double f = fraction;
    moved.theta1[l] = Keep(f * along.omega1[l] + x.theta1[l], failed);
    moved.omega1[l] = Keep(f * k.dOmega1[l] + x.omega1[l], failed);
    moved.theta2[l] = Keep(f * along.omega2[l] + x.theta2[l], failed);
    moved.omega2[l] = Keep(f * k.dOmega2[l] + x.omega2[l], failed);
    lanes.failed[l] = failed;
  }
}

inline float Combine(float k1, float k2, float k3, float k4, float x, float sixthStep,
                     bool& failed) {
  const long double sum = ((static_cast<long double>(k2) + k3) * 2 + k1) + k4;
  return Keep(sum * sixthStep + x, failed);
}

inline float Wrapped(float angle, float twoPi) {
  return angle >= 0 && angle <= twoPi ? angle : simulation::WrapAngleBy(angle, twoPi);
}

}  // namespace

StepSizes StepSizesFor(float stepSize) {
  using platform::StoreSingle;
  StepSizes sizes;
  sizes.stepSize = stepSize;
  sizes.halfStep = StoreSingle(stepSize / 2.0L);
  sizes.sixthStep = StoreSingle(stepSize / 6.0L);
  const float pi = StoreSingle(4.0L * std::atan(1.0L));
  sizes.twoPi = StoreSingle(2.0L * pi);
  return sizes;
}

void StepLanes(Lanes& lanes, const StepSizes& sizes) {
  const Stage x{lanes.theta1, lanes.omega1, lanes.theta2, lanes.omega2};
  Stage x2;
  Stage x3;
  Stage x4;
  Accelerations k1;
  Accelerations k2;
  Accelerations k3;
  Accelerations k4;
  Rates(x, lanes, k1);
  Advance(x, sizes.halfStep, x, k1, x2, lanes);
  Rates(x2, lanes, k2);
  Advance(x, sizes.halfStep, x2, k2, x3, lanes);
  Rates(x3, lanes, k3);
  Advance(x, sizes.stepSize, x3, k3, x4, lanes);
  Rates(x4, lanes, k4);
  const float e = sizes.sixthStep;
  for (int l = 0; l < kLanes; ++l) {
    bool failed = lanes.failed[l];
    // The rates of the angles are the stages' angular velocities.
    lanes.theta1[l] = Wrapped(
        Combine(x.omega1[l], x2.omega1[l], x3.omega1[l], x4.omega1[l], x.theta1[l], e, failed),
        sizes.twoPi);
    lanes.omega1[l] =
        Combine(k1.dOmega1[l], k2.dOmega1[l], k3.dOmega1[l], k4.dOmega1[l], x.omega1[l], e, failed);
    lanes.theta2[l] = Wrapped(
        Combine(x.omega2[l], x2.omega2[l], x3.omega2[l], x4.omega2[l], x.theta2[l], e, failed),
        sizes.twoPi);
    lanes.omega2[l] =
        Combine(k1.dOmega2[l], k2.dOmega2[l], k3.dOmega2[l], k4.dOmega2[l], x.omega2[l], e, failed);
    lanes.failed[l] = failed;
  }
}

}  // namespace map
