// The drawing's program-wide state: where the bobs were last drawn and the chart row.
#pragma once

#include <cstdint>

#include "simulation/separation.h"

namespace display {

// World coordinates of one pendulum's bobs as last drawn (pivot at the origin, y upward).
using BobPositions = simulation::BobPositions;

struct DisplayState {
  BobPositions positionsA;
  BobPositions positionsB;
  std::int16_t plotRow = 0;  // the chart row drawn last
};

extern DisplayState state;

}  // namespace display
