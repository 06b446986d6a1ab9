// Where a pendulum's bobs stand, and how far apart two pendulums are: the normalised distance the
// separation chart shows, 0 when they coincide and 1 at the largest distance two pendulums of
// these lengths can have. Pure functions of their arguments, so any thread may call them.
#pragma once

#include "simulation/state.h"

namespace simulation {

// World coordinates of one pendulum's two bobs (pivot at the origin, y upward).
struct BobPositions {
  float x1 = 0;
  float y1 = 0;
  float x2 = 0;
  float y2 = 0;
};

// The bobs of `pendulum` for rods `length1` and `length2`. Raises 5 for an angle beyond 2^31
// (the lower rod's checked after the upper bob is stored), 6 for a coordinate beyond the single
// range.
BobPositions PositionsOf(const PendulumState& pendulum, float length1, float length2);

// The distance of the four bob coordinates of `a` and `b` over the largest it can be. Raises 6
// when it is beyond the single range.
float SeparationOf(const BobPositions& a, const BobPositions& b, float length1, float length2);

// Two pendulums have parted once their separation is above this, a tenth of the largest distance:
// from then on the one no longer predicts the other.
inline constexpr float kPartedSeparation = 0.1f;

}  // namespace simulation
