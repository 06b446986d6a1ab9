/*
 * Evaluates the equations of motion once at a state and keeps the parts that their derivative
 * needs. The constructor forms numerators and reciprocal denominators, and from them the rates.
 * Along then reuses these for each direction it is given, with no further sine, cosine or
 * division.
 */
#include "simulation/model_linearization.h"

#include "platform/portable_math.h"

namespace simulation {

// With d = theta2 - theta1, s = sin d, c = cos d:
//   dOmega1 = [(m2L1L2 s w2^2 - mtgL1 sin theta1) + c (m2L1L1 s w1^2 + m2gL1 sin theta2)]
//             / (mtL1L1 - m2L1L1 c^2)
//   dOmega2 = [(-m2L1L2 s w1^2 - m2gL2 sin theta2) + c (-reducedL2L2 s w2^2 + m2gL2 sin theta1)]
//             / (m2L2L2 - reducedL2L2 c^2)
AngleTrig TrigOf(const State64& at) {
  const platform::PortableSineAndCosine of1 = platform::PortableSinCos(at.theta1);
  const platform::PortableSineAndCosine of2 = platform::PortableSinCos(at.theta2);
  return {of1.sine, of1.cosine, of2.sine, of2.cosine};
}

Linearization::Linearization(const ModelCoefficients& k, const State64& at)
    : Linearization(k, at, TrigOf(at)) {}

Linearization::Linearization(const ModelCoefficients& k, const State64& at, const AngleTrig& trig)
    : m2L1L2_(k.m2L1L2),
      mtgL1_(k.mtgL1),
      m2L1L1_(k.m2L1L1),
      m2gL1_(k.m2gL1),
      m2gL2_(k.m2gL2),
      reducedL2L2_(k.reducedL2L2),
      omega1_(at.omega1),
      omega2_(at.omega2),
      trig_(trig) {
  const auto [sin1, cos1, sin2, cos2] = trig;
  s_ = sin2 * cos1 - cos2 * sin1;
  c_ = cos2 * cos1 + sin2 * sin1;
  // Kept whole because the product rule in Along needs them: d(c * inner) = dc * inner + c *
  // d(inner).
  inner1_ = m2L1L1_ * s_ * omega1_ * omega1_ + m2gL1_ * sin2;
  inner2_ = -reducedL2L2_ * s_ * omega2_ * omega2_ + m2gL2_ * sin1;
  over1_ = 1 / (k.mtL1L1 - m2L1L1_ * c_ * c_);
  over2_ = 1 / (k.m2L2L2 - reducedL2L2_ * c_ * c_);
  const double n1 = (m2L1L2_ * s_ * omega2_ * omega2_ - mtgL1_ * sin1) + c_ * inner1_;
  const double n2 = (-m2L1L2_ * s_ * omega1_ * omega1_ - m2gL2_ * sin2) + c_ * inner2_;
  rates_ = {omega1_, n1 * over1_, omega2_, n2 * over2_};
}

State64 Linearization::Along(const State64& v) const {
  const double cos1 = trig_.cos1;
  const double cos2 = trig_.cos2;
  // The coupling depends on the angles only through their difference: a change that turns both
  // alike gives dDelta 0, and then only the gravity terms respond to the angles.
  const double dDelta = v.theta2 - v.theta1;
  const double ds = c_ * dDelta;
  const double dc = -s_ * dDelta;
  const double w1 = omega1_;
  const double w2 = omega2_;
  const double dn1 =
      m2L1L2_ * (ds * w2 * w2 + 2 * s_ * w2 * v.omega2) - mtgL1_ * cos1 * v.theta1 + dc * inner1_ +
      c_ * (m2L1L1_ * (ds * w1 * w1 + 2 * s_ * w1 * v.omega1) + m2gL1_ * cos2 * v.theta2);
  const double dn2 =
      -m2L1L2_ * (ds * w1 * w1 + 2 * s_ * w1 * v.omega1) - m2gL2_ * cos2 * v.theta2 + dc * inner2_ +
      c_ * (-reducedL2L2_ * (ds * w2 * w2 + 2 * s_ * w2 * v.omega2) + m2gL2_ * cos1 * v.theta1);
  const double dd1 = -2 * m2L1L1_ * c_ * dc;
  const double dd2 = -2 * reducedL2L2_ * c_ * dc;
  // Quotient rule: with rate = n / D, the change is (dn - rate * dD) / D, so the stored rate and
  // reciprocal suffice. An angle's rate is its velocity, so its change is just the velocity's
  // change.
  return {v.omega1, (dn1 - rates_.omega1 * dd1) * over1_, v.omega2,
          (dn2 - rates_.omega2 * dd2) * over2_};
}

}  // namespace simulation
