// Several pendulums advanced together by the program's step, each to the same bits as
// simulation::IntegrateStep would give it, and a failure a flag of its lane instead of an
// exception, so that one pendulum that blows up leaves the others running.
//
// The step works on all lanes at once in double and keeps a lane's result only where every value
// of it is sure to be the float the program stores; a lane where one is not it redoes the
// program's way, in long double (lanes.cpp says how it knows).
#pragma once

#include <array>
#include <cstdint>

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

// How many steps of running lanes were taken, and how many of them had to be redone in long
// double.
struct ExactRedos {
  std::int64_t steps = 0;
  std::int64_t redone = 0;
};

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
  ExactRedos redos;
};

// Advances every lane by one step, in the widest vectors the processor has.
void StepLanes(Lanes& lanes, const StepSizes& sizes);

// The builds of the step, by the doubles a register holds: two (SSE2, WebAssembly SIMD), four
// (AVX2) and eight (AVX-512), the last two on x86-64 only. Each runs where the next one down does.
enum class LaneCode { Plain, Avx2, Avx512 };

// Whether this processor runs `code`.
bool Supported(LaneCode code);

// StepLanes in the given build, which must be Supported.
void StepLanesWith(LaneCode code, Lanes& lanes, const StepSizes& sizes);

}  // namespace map
