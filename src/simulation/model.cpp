// The double pendulum: two point masses on massless rods, both angles absolute (from the
// downward vertical, positive to the right). With d = theta2 - theta1, s = sin d, c = cos d the
// Lagrange equations solved for the angular accelerations are
//
//   dOmega1 = [(m2 L1 L2 s w2^2 - (m1+m2) g L1 sin theta1) + c (m2 L1^2 s w1^2 + m2 g L1 sin
//   theta2)]
//             / [(m1+m2) L1^2 - m2 L1^2 c^2]
//   dOmega2 = [(-m2 L1 L2 s w1^2 - m2 g L2 sin theta2) + c (-m2^2/(m1+m2) L2^2 s w2^2
//             + m2 g L2 sin theta1)] / [m2 L2^2 - m2^2/(m1+m2) L2^2 c^2]
//
// (both denominators equal a positive factor times m1 + m2 s^2, so they vanish only for
// non-positive masses or lengths). The mass and length products are precomputed per restart.
//
// The arithmetic is part of the behaviour, not an implementation detail: every formula is
// evaluated in long double in the order written, and every named quantity (coefficient, stage
// input, rate, new state value) is rounded to a float when it is stored, through the checked
// store that raises the overflow error. Reordering a sum or dropping a store changes the
// trajectory after a few hundred steps, because the motion is chaotic.
#include "simulation/model.h"

#include <cmath>

#include "platform/arithmetic.h"
#include "platform/errors.h"

namespace simulation {
namespace {

using platform::Divide;
using platform::StoreSingle;

constexpr float kGravity = 9.8f;

// The quadruple in the order the integrator handles it.
struct StageState {
  float theta1;
  float omega1;
  float theta2;
  float omega2;
};

PendulumRates Rates(const StageState& x) {
  return ComputeDerivatives(x.theta1, x.omega1, x.theta2, x.omega2);
}

// x moved by `fraction` along k, each component stored as it is formed.
StageState Advance(const StageState& x, float fraction, const PendulumRates& k) {
  StageState moved{};
  moved.theta1 = StoreSingle(static_cast<long double>(fraction) * k.dTheta1 + x.theta1);
  moved.omega1 = StoreSingle(static_cast<long double>(fraction) * k.dOmega1 + x.omega1);
  moved.theta2 = StoreSingle(static_cast<long double>(fraction) * k.dTheta2 + x.theta2);
  moved.omega2 = StoreSingle(static_cast<long double>(fraction) * k.dOmega2 + x.omega2);
  return moved;
}

// The Runge-Kutta combination of one component.
float Combine(float k1, float k2, float k3, float k4, float x) {
  const long double sum = ((static_cast<long double>(k2) + k3) * 2 + k1) + k4;
  return StoreSingle(sum * state.sixthStep + x);
}

// One pass of the subtracting loop, a = a - twoPi in single arithmetic, repeated while
// a > twoPi. Within one binade every pass subtracts the same rounded amount, so the passes in
// the middle of a binade are taken in one exact jump; the passes that cross into the next lower
// binade, and the first pass of a binade (whose rounding may still depend on the parity of the
// starting value when twoPi falls exactly between two multiples of the ulp), are done one by
// one. Returns false when a pass leaves `a` unchanged: the loop would never end there.
bool ReduceMagnitude(float& a, float twoPi) {
  int passesInBinade = 0;  // consecutive single passes that stayed inside one binade
  long double binadeFloor = 0;
  while (a > twoPi) {
    const float next = a - twoPi;
    if (next == a) return false;
    // Exact in long double: progress needs an ulp of `a` of at most 2 twoPi, so `a` spans under
    // 50 bits above the last bit of twoPi.
    const long double floor = std::ldexp(1.0L, std::ilogb(a));
    const bool inside = static_cast<long double>(a) - twoPi >= floor;
    passesInBinade = inside && floor == binadeFloor ? passesInBinade + 1 : (inside ? 1 : 0);
    binadeFloor = floor;
    const long double decrement = static_cast<long double>(a) - next;
    a = next;
    if (passesInBinade < 2) continue;
    // Every further value y with y - twoPi >= floor is reduced by `decrement`, exactly.
    const long double room = static_cast<long double>(a) - twoPi - floor;
    if (room < 0) continue;
    // Both are whole multiples of the ulp, so rounding the quotient cannot cross an integer.
    const long double jumps = std::floor(room / decrement) + 1;
    a = static_cast<float>(a - jumps * decrement);
    passesInBinade = 0;
  }
  return true;
}

// The exact remainder of |angle| by twoPi; it is a multiple of twoPi's ulp below twoPi, so a
// float, and std::fmod computes it without rounding.
float RemainderOfMagnitude(float angle, float twoPi) {
  return std::fmod(std::fabs(angle), twoPi);
}

}  // namespace

void ComputeCoefficients() {
  FillCoefficients(state.parameters, state.coefficients);
}

void FillCoefficients(const SimParameters& p, ModelCoefficients& c) {
  const long double totalMass = static_cast<long double>(p.mass1) + p.mass2;
  c.m2gL1 = StoreSingle(static_cast<long double>(p.mass2) * kGravity * p.length1);
  c.m2gL2 = StoreSingle(static_cast<long double>(p.mass2) * kGravity * p.length2);
  c.mtgL1 = StoreSingle(totalMass * kGravity * p.length1);
  c.m2L1L1 = StoreSingle(static_cast<long double>(p.mass2) * p.length1 * p.length1);
  c.m2L1L2 = StoreSingle(static_cast<long double>(p.mass2) * p.length1 * p.length2);
  c.m2L2L2 = StoreSingle(static_cast<long double>(p.mass2) * p.length2 * p.length2);
  c.mtL1L1 = StoreSingle(totalMass * p.length1 * p.length1);
  c.reducedL2L2 = StoreSingle(Divide(p.mass2, totalMass) * p.mass2 * p.length2 * p.length2);
}

void ComputeStepFractions() {
  const float stepSize = state.parameters.stepSize;
  state.halfStep = StoreSingle(stepSize / 2.0L);
  state.sixthStep = StoreSingle(stepSize / 6.0L);
}

PendulumRates ComputeDerivatives(float theta1, float omega1, float theta2, float omega2) {
  const ModelCoefficients& k = state.coefficients;
  const long double delta = static_cast<long double>(theta2) - theta1;
  const platform::SineAndCosine ofDelta = platform::SineAndCosineInDouble(delta);
  const double sineOfTheta1 = platform::SineInDouble(theta1);
  const double sineOfTheta2 = platform::SineInDouble(theta2);
  const long double s = ofDelta.sine;
  const long double c = ofDelta.cosine;
  const long double sinTheta1 = sineOfTheta1;
  const long double sinTheta2 = sineOfTheta2;

  PendulumRates rates;
  rates.dTheta1 = StoreSingle(omega1);
  const long double n1 = (k.m2L1L2 * s * omega2 * omega2 - k.mtgL1 * sinTheta1) +
                         c * (k.m2L1L1 * s * omega1 * omega1 + k.m2gL1 * sinTheta2);
  const long double d1 = k.mtL1L1 - k.m2L1L1 * c * c;
  rates.dOmega1 = StoreSingle(Divide(n1, d1));
  rates.dTheta2 = StoreSingle(omega2);
  const long double n2 = (-k.m2L1L2 * s * omega1 * omega1 - k.m2gL2 * sinTheta2) +
                         c * (-k.reducedL2L2 * s * omega2 * omega2 + k.m2gL2 * sinTheta1);
  const long double d2 = k.m2L2L2 - k.reducedL2L2 * c * c;
  rates.dOmega2 = StoreSingle(Divide(n2, d2));
  return rates;
}

void IntegrateStep(PendulumState& pendulum) {
  const StageState x{pendulum.theta1, pendulum.omega1, pendulum.theta2, pendulum.omega2};
  const PendulumRates k1 = Rates(x);
  const PendulumRates k2 = Rates(Advance(x, state.halfStep, k1));
  const PendulumRates k3 = Rates(Advance(x, state.halfStep, k2));
  const PendulumRates k4 = Rates(Advance(x, state.parameters.stepSize, k3));
  // Each component is replaced as soon as it is formed: an overflow leaves the rest as it was.
  pendulum.theta1 = WrapAngle(Combine(k1.dTheta1, k2.dTheta1, k3.dTheta1, k4.dTheta1, x.theta1));
  pendulum.omega1 = Combine(k1.dOmega1, k2.dOmega1, k3.dOmega1, k4.dOmega1, x.omega1);
  pendulum.theta2 = WrapAngle(Combine(k1.dTheta2, k2.dTheta2, k3.dTheta2, k4.dTheta2, x.theta2));
  pendulum.omega2 = Combine(k1.dOmega2, k2.dOmega2, k3.dOmega2, k4.dOmega2, x.omega2);
}

// The result is what the loop "while x < 0: x = x + twoPi; while x > twoPi: x = x - twoPi",
// in single arithmetic, returns. A negative angle is the mirror image of a positive one as long
// as it stays below -twoPi (rounding to nearest is symmetric), and from (-twoPi, 0) one more
// addition lands in [0, twoPi].
//
// Where the loop never ends (above 2^27 in magnitude twoPi is less than half an ulp, so a pass
// leaves the angle as it is; 2^27 itself still gets down, the ulp below it being 8) the result is
// the exact angle modulo twoPi, in [0, twoPi): the point on the circle the angle stands for.
// Infinities cannot reach here (every stored value is checked first) and have no such point; they
// give 0. A NaN, which cannot reach here either, passes through unchanged, as through the loop.
// Nothing in here raises.
float WrapAngle(float angle) {
  return platform::RunAsSetupTools([angle]() -> float { return WrapAngleBy(angle, state.twoPi); });
}

float WrapAngleBy(float angle, float twoPi) {
  if (std::isinf(angle)) return 0.0f;
  if (angle > twoPi) {
    float a = angle;
    return ReduceMagnitude(a, twoPi) ? a : RemainderOfMagnitude(a, twoPi);
  }
  if (angle < 0) {
    float a = -angle;
    if (!ReduceMagnitude(a, twoPi)) {
      const float r = RemainderOfMagnitude(a, twoPi);
      return r == 0 ? 0.0f : twoPi - r;
    }
    return -a + twoPi;
  }
  return angle;
}

}  // namespace simulation
