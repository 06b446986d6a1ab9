// Several pendulums advanced together by the program's step, each to the same bits as
// simulation::IntegrateStep would give it.
//
// The step is the program's own arithmetic, formula for formula (long double intermediates,
// every named quantity stored as a float, the sines and cosines taken in double). What differs
// is the schedule: each stage first takes the sines and cosines of every lane, then does every
// lane's formulas, so that the lanes' long double chains overlap in the processor instead of
// waiting on each other and on the library calls; and a failure is a flag of its lane instead of
// an exception, so that one pendulum that blows up leaves the others running.
#pragma once

#include <array>

#include "simulation/state.h"

namespace map {

inline constexpr int kLanes = 8;

template <class T>
using PerLane = std::array<T, kLanes>;

// The step's sizes, shared by every lane (each a single as the program keeps them).
struct StepSizes {
  float stepSize = 0;
  float halfStep = 0;
  float sixthStep = 0;
  float twoPi = 0;
};

// The program's twoPi and the fractions of `stepSize`, computed as the program does.
StepSizes StepSizesFor(float stepSize);

// The pendulums, one a lane, each with the coefficients of its own parameters.
struct Lanes {
  PerLane<float> theta1{};
  PerLane<float> omega1{};
  PerLane<float> theta2{};
  PerLane<float> omega2{};
  PerLane<simulation::ModelCoefficients> coefficients{};
  // Set by a step in which the program would have raised (5, 6 or 11); the lane's values are
  // meaningless from then on.
  PerLane<bool> failed{};
};

// Advances every lane by one step.
void StepLanes(Lanes& lanes, const StepSizes& sizes);

}  // namespace map
