#include "simulation/separation.h"

#include "platform/arithmetic.h"

namespace simulation {
namespace {

long double Squared(float a, float b) {
  const long double difference = static_cast<long double>(a) - b;
  return difference * difference;
}

}  // namespace

BobPositions PositionsOf(const PendulumState& pendulum, float length1, float length2) {
  using platform::SineAndCosineInDouble;
  using platform::StoreSingle;
  BobPositions bobs;
  const platform::SineAndCosine upper = SineAndCosineInDouble(pendulum.theta1);
  bobs.x1 = StoreSingle(static_cast<long double>(upper.sine) * length1);
  bobs.y1 = StoreSingle(-static_cast<long double>(length1) * upper.cosine);
  const platform::SineAndCosine lower = SineAndCosineInDouble(pendulum.theta2);
  bobs.x2 = StoreSingle(static_cast<long double>(lower.sine) * length2 + bobs.x1);
  bobs.y2 = StoreSingle(bobs.y1 - static_cast<long double>(lower.cosine) * length2);
  return bobs;
}

// The divisor is the numerator's largest value: upper bobs at the two ends of a diameter of the
// upper rod's circle, lower bobs at the two ends of the full reach.
float SeparationOf(const BobPositions& a, const BobPositions& b, float length1, float length2) {
  using platform::SquareRoot;
  const long double distance = SquareRoot(Squared(a.x1, b.x1) + Squared(a.x2, b.x2) +
                                          Squared(a.y1, b.y1) + Squared(a.y2, b.y2));
  const long double upperReach = 2.0L * length1;
  const long double fullReach = 2.0L * (static_cast<long double>(length1) + length2);
  return platform::StoreSingle(
      platform::Divide(distance, SquareRoot(upperReach * upperReach + fullReach * fullReach)));
}

}  // namespace simulation
